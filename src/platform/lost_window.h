// The window lost under the editor: destroyed by another program, or the X
// server gone.
#pragma once

namespace grimlot {

// From the window's opening on, an X error ends the program at once with
// one line on standard error and status 1. Xlib's own handlers call exit(),
// whose atexit handler then hangs for good in allegro_exit.
void end_on_lost_window();

}  // namespace grimlot
