/*
 * Decides whether a request to quit ends the editor or is turned down because unsaved work could
 * not be kept. Waiting loops poll for requests, and end_of_run settles the outcome and the exit
 * status.
 */
#include "shell/quit.h"

#include <cstdio>

#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/unsaved_work.h"

namespace grimlot {
namespace {

// Close button uses the editor has already answered by staying open.
int close_uses_answered = 0;
int refusal_shown = 0;

int request_pending() { return platform->quit_signal() != 0 || platform->close_requested() > close_uses_answered; }

}  // namespace

int keep_work_and_check_quit() {
  if (request_pending()) return 1;
  keep_recovery_copy_on_time();
  return 0;
}

int end_of_run(int* status) {
  *status = WORK_KEPT_STATUS;
  if (keep_unsaved_work() != KeptAtEnd::NOT_KEPT) return 1;
  if (platform->quit_signal() || refusal_shown) {
    tell_work_lost();
    *status = WORK_LOST_STATUS;
    return 1;
  }
  forget_recovery_failure();  // the line below tells it
  status_message = "CAN'T KEEP CHANGES. ESC AGAIN QUITS.";
  refusal_shown = 1;
  // Without this the same close request would still be pending on the next poll. With 1 use
  // answered, the next one makes 2 > 1 and counts again.
  close_uses_answered = platform->close_requested();
  let_go_of_held_level();
  return 0;
}

void start_quit_requests() {
  close_uses_answered = 0;
  refusal_shown = 0;
}

}  // namespace grimlot
