// The window lost under the editor: destroyed by another program, or the X
// server gone.
#pragma once

namespace grimlot {

// From the window's opening on, an X error ends the program at once with
// one line on standard error and status 1. Xlib's own handlers call exit(),
// whose atexit handler then hangs for good in allegro_exit.
void end_on_lost_window();

// Run before a lost window ends the program: it keeps the editor's work
// and returns the name of the file that holds it, or nullptr when nothing
// was kept. Xlib runs its error handlers as ordinary code, so the keeper
// may write files.
using LostWindowKeeper = const char* (*)();
void on_lost_window(LostWindowKeeper keeper);

}  // namespace grimlot
