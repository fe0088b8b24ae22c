// When the recovery copy is written while the designer works: no later
// than RECOVERY_DELAY_MS after a change, by the platform's clock, and not
// again until something changes.
#pragma once

namespace grimlot {

constexpr long long RECOVERY_DELAY_MS = 10000;

// Called on every poll of the main loop and the waiting loops: notes a
// change, starts the write when its time has come, and says once on the
// status line when a write failed.
void keep_recovery_copy_on_time();
// The level as it is now is in a map file (a load or a save): a copy of
// this level's work is no longer needed, a copy of another level's stays.
void note_level_in_file();
// A new run: the level as it is now is the one last seen.
void restart_recovery_timer();

}  // namespace grimlot
