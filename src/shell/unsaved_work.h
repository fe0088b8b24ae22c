// Unsaved work and its recovery copy: the one owner of what the map file
// holds, what the level holds beyond it, and when and where the copy of
// that work is written. The editing thread tells it each event by name;
// it never guesses a save or a load from the level.
//
// Threads: every function here is for the editing thread, except
// keep_for_lost_window, which any thread may call (the lost window is
// noticed on Allegro's X thread). That one reads only the record's kept
// bytes, which the editing thread puts ready under the record's lock on
// each poll; the level itself is read on the editing thread alone.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/lost_window.h"

namespace grimlot {

// No later than this after a change the copy is written, by the
// platform's clock, and not again until something changes.
constexpr long long RECOVERY_DELAY_MS = 10000;

// At start: the recovery maps present are named, the level as it is now
// is what the map file holds, and a lost window keeps the work.
void start_keeping_unsaved_work();

// Events, as they happen.
// The level changed (a change, an undo, a redo).
void note_level_changed();
// The level was written to the map file `name`: this run's copy goes,
// unless `name` is the copy itself, which is then the designer's map.
void note_level_saved_as(const char* name);
// Before a load (`by_file` the map to be read) or a new level (`by_file`
// ""): unsaved work is written to this run's copy at once and kept there,
// and the next change goes under a new name. The status line says where
// the work is kept, or that it could not be and the level stays.
enum class Replacing { REFUSED, NOTHING_TO_KEEP, WORK_KEPT };
Replacing keep_level_before_replacing(const char* by_file);
// The level was replaced: the new one is what "unsaved" is measured against.
void note_level_replaced();
// The level was restored from the recovery copy `copy`: all of it is
// unsaved, and the copy is this run's own, which a save removes.
void note_level_restored(const char* copy);

// 1 while a save would write other bytes than the map last loaded or saved.
int level_modified();

// A prompt left on a quit request holds the level as it is then, so that
// whatever its caller makes of the cancelled answer is not what is kept.
void hold_level_for_quit();
// The editor stays open after all: the level held is the level again.
void let_go_of_held_level();
// The map bytes to keep: the level held, or the level as it is.
std::vector<uint8_t> level_to_keep();

// Polled by the main loop and every waiting loop (through
// keep_work_and_check_quit): starts the write of the copy once a change has
// stood RECOVERY_DELAY_MS, says once on the status line when a write
// failed, and puts the bytes to keep ready for a lost window.
void keep_recovery_copy_on_time();

enum class KeptAtEnd { NOTHING_UNSAVED, KEPT, NOT_KEPT };
// On the way out: with unsaved changes, writes the level to this run's
// recovery map and prints one line on standard output naming it; without,
// this run's recovery map is removed.
KeptAtEnd keep_unsaved_work();

// A quit that could not keep the work: one line on standard error names
// the file that could not be written, or says no name was free.
void tell_work_lost();
// The editor stays open with the work not kept and says so itself: the
// failed write is not told again.
void forget_recovery_failure();

// Any thread: the work as last put ready is kept in this run's copy,
// unless the editing thread has kept it already on its way out.
KeptOnLostWindow keep_for_lost_window();

}  // namespace grimlot
