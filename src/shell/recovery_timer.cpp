#include "shell/recovery_timer.h"

#include "level/level.h"
#include "level/level_delta.h"
#include "platform/platform.h"
#include "shell/recovery_map.h"

namespace grimlot {
namespace {

constexpr long long NO_CHANGE = -1;

// The level as the last poll found it, and when it first differed from
// what the recovery copy (or the map file) holds.
Level seen;
long long changed_at = NO_CHANGE;

}  // namespace

int recovery_copy_due() {
  const long long now = platform->milliseconds();
  if (!same_level(level, seen)) {
    seen = level;
    if (changed_at == NO_CHANGE) changed_at = now;
  }
  if (changed_at == NO_CHANGE || now - changed_at < RECOVERY_DELAY_MS || !recovery_write_idle()) return 0;
  changed_at = NO_CHANGE;
  return 1;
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
