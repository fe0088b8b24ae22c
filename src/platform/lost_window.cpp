#include "platform/lost_window.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace grimlot {
namespace {

constexpr int LOST_WINDOW_STATUS = 1;

LostWindowKeeper keeper = nullptr;
// Xlib calls the error handler on one thread at a time, under its lock.
int other_error_told = 0;

constexpr int LINE_BYTES = 240;

// One line on standard error, written at once (no stdio buffer to flush
// on the way out).
void say(const char* line, int n) {
  const size_t length = n < 0 ? 0 : std::min(static_cast<size_t>(n), static_cast<size_t>(LINE_BYTES - 1));
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, length);
}

// Xlib may call these from Allegro's own thread while it holds the display
// lock, so they only name the error from Xlib's own table, let the keeper
// keep the work, write one line and leave with _exit: no exit handlers, no
// more requests to the server. When the editor is ending already and has
// said so, it ends with its own status and nothing more is said.
void leave(const char* what) {
  const KeptOnLostWindow k = keeper ? keeper() : KeptOnLostWindow{nullptr, 0, 0};
  if (k.ended_already) _exit(k.status);
  char line[LINE_BYTES];
  say(line, k.kept_in ? std::snprintf(line, sizeof line,
                                      "grimlot-editor: the window was lost (%s), ending; the level is kept in %s.\n",
                                      what, k.kept_in)
                      : std::snprintf(line, sizeof line, "grimlot-editor: the window was lost (%s), ending.\n", what));
  _exit(LOST_WINDOW_STATUS);
}

// Drawing into a window another program destroyed fails with one of
// these; any other error leaves the window as it was.
int window_gone(const XErrorEvent& error) { return error.error_code == BadWindow || error.error_code == BadDrawable; }

int on_x_error(Display* display, XErrorEvent* error) {
  char text[80];
  XGetErrorText(display, error->error_code, text, sizeof text);
  if (window_gone(*error)) leave(text);
  if (!other_error_told) {
    other_error_told = 1;
    char line[LINE_BYTES];
    say(line, std::snprintf(line, sizeof line, "grimlot-editor: X error (%s), going on.\n", text));
  }
  return 0;
}

int on_x_io_error(Display*) {
  leave("the X server connection broke");
  return 0;
}

}  // namespace

void on_lost_window(LostWindowKeeper k) { keeper = k; }

void end_on_lost_window() {
  XSetErrorHandler(on_x_error);
  XSetIOErrorHandler(on_x_io_error);
}

}  // namespace grimlot
