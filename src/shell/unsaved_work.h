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
#include <string>
#include <vector>

#include "platform/lost_window.h"
#include "shell/recovery_map.h"

namespace grimlot {

// The editor's exit statuses: 0 when nothing was lost.
constexpr int WORK_KEPT_STATUS = 0;
constexpr int WORK_LOST_STATUS = 1;

// No later than this after a change the copy is written, by the
// platform's clock, and not again until something changes.
constexpr long long RECOVERY_DELAY_MS = 10000;

// At start: the copies other runs left are named, the level as it is now
// is what the map file holds, and a lost window keeps the work.
void start_keeping_unsaved_work();

// Events, as they happen.
// The level changed (a change, an undo, a redo).
void note_level_changed();
// The level was written to the map file `name`: this run's copy goes, and
// the file as written is what a later save compares with.
void note_level_saved_as(const char* name);
// Before a load or a new level: unsaved work is written to this run's copy
// at once and kept there, and the next change goes to a new copy. The
// status line says the work is kept, or that it could not be and the
// level stays.
enum class Replacing { REFUSED, NOTHING_TO_KEEP, WORK_KEPT };
Replacing keep_level_before_replacing();
// The level was replaced by the map file `name` ("" for a new, untitled
// level): the new one is what "unsaved" is measured against, and the run
// holds that map.
void note_level_replaced(const char* name);

// The other runs and writers a command asks about first.
// Another live run has the map `name` open: its pid, else 0.
long long map_open_elsewhere(const char* name);
// The map file `name` is no longer what this run last read or saved of it
// (another writer saved over it).
int map_changed_on_disk(const char* name);

// The copies, as the restore list shows them, and what it does with one.
std::vector<RecoveryCopy> list_unsaved_work();
int discard_unsaved_work(const RecoveryCopy& copy);
// The map file was saved after the copy's map was read: restoring would
// put older work over newer; its time, else 0.
long long map_saved_after_copy(const RecoveryCopy& copy);
// Keeps the work the level holds, then makes the copy this run's own and
// reads its level into `out`, for the caller to put in place.
enum class Restored { YES, REFUSED, TAKEN_ELSEWHERE, FAILED };
Restored take_unsaved_copy(const RecoveryCopy& copy, Level& out);
// The copy's level is in place, under the map it came from: all of it is
// unsaved against that map as the copy's run read it.
void note_level_restored(const RecoveryCopy& copy);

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
// recovery copy and prints one line on standard output naming it; without,
// this run's recovery copy is removed.
KeptAtEnd keep_unsaved_work();

// A quit that could not keep the work: one line on standard error says
// what could not be written.
void tell_work_lost();
// The editor stays open with the work not kept and says so itself: the
// failed write is not told again.
void forget_recovery_failure();

// Any thread: the work as last put ready is kept in this run's copy,
// unless the editing thread has kept it already on its way out.
KeptOnLostWindow keep_for_lost_window();

}  // namespace grimlot
