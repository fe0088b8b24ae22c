// When the recovery copy is written while the designer works: no later
// than RECOVERY_DELAY_MS after a change, by the platform's clock, and not
// again until something changes.
#pragma once

namespace grimlot {

constexpr long long RECOVERY_DELAY_MS = 10000;

// Polled by the main loop and the waiting loops: 1 once a change has
// stood RECOVERY_DELAY_MS without a copy and no write is under way; the
// clock then waits for the next change.
int recovery_copy_due();
void note_level_in_file();
// A new run: the level as it is now is the one last seen.
void restart_recovery_timer();

}  // namespace grimlot
