#include "shell/quit.h"

#include <cstdio>

#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/recovery_map.h"
#include "shell/recovery_timer.h"
#include "shell/unsaved_work.h"

namespace grimlot {
namespace {

constexpr int WORK_LOST_STATUS = 1;

// Close button uses the editor has already answered by staying open.
int close_uses_answered = 0;
int refusal_shown = 0;

int request_pending() { return platform->quit_signal() != 0 || platform->close_requested() > close_uses_answered; }

}  // namespace

int quit_requested() {
  if (request_pending()) return 1;
  keep_recovery_copy_on_time();
  return 0;
}

int end_of_run(int* status) {
  *status = 0;
  if (keep_unsaved_work() != KeptAtEnd::NOT_KEPT) return 1;
  if (platform->quit_signal() || refusal_shown) {
    if (recovery_name_tried()[0])
      std::fprintf(stderr, "Error: Could not write %s; the unsaved changes are lost.\n", recovery_name_tried());
    else
      std::fprintf(stderr, "Error: No recovery map name is free; the unsaved changes are lost.\n");
    *status = WORK_LOST_STATUS;
    return 1;
  }
  recovery_failure_to_tell();  // the line below tells it
  status_message = "CAN'T KEEP CHANGES. ESC AGAIN QUITS.";
  refusal_shown = 1;
  close_uses_answered = platform->close_requested();
  let_go_of_held_level();
  return 0;
}

void start_quit_requests() {
  close_uses_answered = 0;
  refusal_shown = 0;
}

}  // namespace grimlot
