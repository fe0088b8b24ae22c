#include "shell/recovery_timer.h"

#include <utility>
#include <vector>

#include "level/level.h"
#include "level/level_delta.h"
#include "level/map_file.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/recovery_map.h"
#include "shell/unsaved_work.h"

namespace grimlot {
namespace {

constexpr long long NO_CHANGE = -1;

// The level as the last poll found it, and when it first differed from
// what the recovery copy (or the map file) holds.
Level seen;
long long changed_at = NO_CHANGE;

// A failed write is told once, until a write succeeds again.
void tell_finished_write() {
  if (recovery_write_idle()) finish_recovery_write();
  if (const char* failure = recovery_failure_to_tell()) set_status("%s", failure);
}

}  // namespace

void keep_recovery_copy_on_time() {
  tell_finished_write();
  const long long now = platform->milliseconds();
  if (!same_level(level, seen)) {
    seen = level;
    if (changed_at == NO_CHANGE) changed_at = now;
  }
  if (changed_at == NO_CHANGE || now - changed_at < RECOVERY_DELAY_MS || !recovery_write_idle()) return;
  changed_at = NO_CHANGE;
  // The bytes are the level's copy: the write goes on without it.
  std::vector<uint8_t> bytes = encode_map(level);
  if (differs_from_saved(bytes))
    start_recovery_write(std::move(bytes));
  else
    remove_own_recovery_map();  // undone back to the map file
}

// A save leaves the level as the last poll saw it; a load brings another.
void note_level_in_file() {
  if (same_level(level, seen))
    remove_own_recovery_map();
  else
    let_go_of_own_recovery_map();
  seen = level;
  changed_at = NO_CHANGE;
}

void restart_recovery_timer() {
  seen = level;
  changed_at = NO_CHANGE;
}

}  // namespace grimlot
