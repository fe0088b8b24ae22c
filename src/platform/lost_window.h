// The window lost under the editor: destroyed by another program, or the X
// server gone.
#pragma once

namespace grimlot {

// From the window's opening on, a lost connection to the X server, or an
// error that says the editor's window or its drawable is gone, ends the
// program at once with one line on standard error and status 1. Any other X
// error is told once on standard error and the editor goes on. Xlib's own
// handlers call exit(), whose atexit handler then hangs for good in
// allegro_exit.
void end_on_lost_window();

// What the keeper did: the file that holds the work (nullptr when nothing
// was kept), or that the editor is ending already and has said so itself,
// with the status it ends with.
struct KeptOnLostWindow {
  const char* kept_in;
  int ended_already;
  int status;
};
// Run before a lost window ends the program, on the thread that noticed
// it. Xlib runs its error handlers as ordinary code, so the keeper may
// write files.
using LostWindowKeeper = KeptOnLostWindow (*)();
void on_lost_window(LostWindowKeeper keeper);

// A second quit signal ends the editor at once, from the signal handler:
// `say` writes its last line (it may call only what a signal handler may)
// before the signal ends the program.
using LastWords = void (*)();
void on_second_quit_signal(LastWords say);

}  // namespace grimlot
