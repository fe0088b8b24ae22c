// Unsaved work: whether the level differs from the map last loaded or
// saved, and the recovery map that keeps it when the editor ends.
#pragma once

namespace grimlot {

constexpr const char* RECOVERY_MAP_NAME = "RECOVER.MAP";

// The level as it is now is what the map file holds (after a load, a save,
// and at start-up).
void note_level_saved();
// Works out again whether the level differs from that map; called after
// every change, undo and redo.
void note_level_changed();
// 1 while a save would write other bytes than the map last loaded or saved.
int level_modified();

// On the way out: with unsaved changes, writes the level to the recovery
// map through a temporary file and prints one line on standard output
// naming it, or saying that it could not be written. 1 when it was written.
int keep_unsaved_work();
// At start: a recovery map in the working folder is named on the status
// line. It is neither loaded nor deleted.
void announce_recovery_map();

}  // namespace grimlot
