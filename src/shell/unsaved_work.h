// Unsaved work: whether the level differs from the map last loaded or
// saved, and keeping it in this run's recovery map when the editor ends.
#pragma once

#include <cstdint>
#include <vector>

namespace grimlot {

// The level as it is now is what the map file holds (after a load, a save,
// and at start-up).
void note_level_saved();
// Works out again whether the level differs from that map; called after
// every change, undo and redo.
void note_level_changed();
// 1 while a save would write other bytes than the map last loaded or saved.
int level_modified();
// 1 when these map bytes differ from the map last loaded or saved.
int differs_from_saved(const std::vector<uint8_t>& bytes);

// A prompt left on a quit request holds the level as it is then, so that
// whatever its caller makes of the cancelled answer is not what is kept.
void hold_level_for_quit();
// The editor stays open after all: the level held is the level again.
void let_go_of_held_level();
// The map bytes to keep: the level held, or the level as it is.
std::vector<uint8_t> level_to_keep();

// At start: the recovery maps present are named, and a lost window keeps
// the level in this run's recovery map before the editor ends.
void start_keeping_unsaved_work();
// Called on every poll of the main loop and the waiting loops: starts the
// write of the recovery copy when its time has come, and says once on the
// status line when a write failed.
void keep_recovery_copy_on_time();

enum class KeptAtEnd { NOTHING_UNSAVED, KEPT, NOT_KEPT };
// On the way out: with unsaved changes, writes the level to this run's
// recovery map and prints one line on standard output naming it; without,
// this run's recovery map is removed.
KeptAtEnd keep_unsaved_work();

}  // namespace grimlot
