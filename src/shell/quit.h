// The one place every waiting loop learns that the editor is to end: the
// window's close button, or SIGTERM, SIGHUP or SIGINT.
#pragma once

namespace grimlot {

// The poll of the main loop and of every waiting loop (the prompts and
// questions, the choosers, the key help, the pattern tool, thing placement
// and the modes), once per pass; it does two things. It keeps the work:
// the recovery copy is written on time and made ready for a lost window.
// And it is 1 when a quit request has come: the loop then leaves at once
// and changes nothing more, a prompt as cancelled, a question as answered
// no, a chooser as cancelled and a mode as Esc leaves it.
int keep_work_and_check_quit();

// Esc, the close button or a quit signal has ended the main loop. 1 when
// the editor ends now, with `*status` its exit status (0 when nothing was
// lost); 0 when it stays open because its unsaved changes could not be
// kept, which the status line says, and a second Esc ends it anyway.
int end_of_run(int* status);
// A new run: no close request answered yet.
void start_quit_requests();

}  // namespace grimlot
