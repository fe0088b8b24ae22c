// The recovery map: where this run keeps the level with unsaved changes.
// Each run writes under a name of its own, the first of RECOVER.MAP,
// RECOVER2.MAP ... RECOVER9.MAP that no file had when it first wrote, so
// no run overwrites another's copy; only its own copy is ever removed. An
// empty file under one of the names was left by a run killed before its
// first write, and counts as free.
//
// Threads: only unsaved_work calls these, always under its lock, from the
// editing thread or the thread that noticed a lost window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/level.h"

namespace grimlot {

constexpr int RECOVERY_MAP_NAMES = 9;
// In the order a run tries them.
constexpr const char* recovery_map_names[RECOVERY_MAP_NAMES] = {
    "RECOVER.MAP",  "RECOVER2.MAP", "RECOVER3.MAP", "RECOVER4.MAP", "RECOVER5.MAP",
    "RECOVER6.MAP", "RECOVER7.MAP", "RECOVER8.MAP", "RECOVER9.MAP",
};
// Beside each copy, a note of a few text lines (never inside the map,
// whose format is the game's): "map NAME" (or "map" for an untitled
// level), "written SECONDS" since the epoch, "pid N" of the run that owns it.
constexpr const char* recovery_note_names[RECOVERY_MAP_NAMES] = {
    "RECOVER.TXT",  "RECOVER2.TXT", "RECOVER3.TXT", "RECOVER4.TXT", "RECOVER5.TXT",
    "RECOVER6.TXT", "RECOVER7.TXT", "RECOVER8.TXT", "RECOVER9.TXT",
};
constexpr const char* NO_NAME_FREE = "NO RECOVERY NAME FREE: DEL IN F3 FREES.";

// What a recovery copy on disk holds, as the restore list shows it.
enum class CopyState { HOLDS_WORK, IN_USE, EMPTY, DAMAGED };
struct RecoveryCopy {
  const char* name;         // one of recovery_map_names
  char origin[NAME_BYTES];  // the map it came from, "" when untitled
  long long written;        // seconds since the epoch; 0 when no note says
  int pid;                  // the run that owns it; 0 when no note says
  CopyState state;
};
// The copies present, in name order; this run's own copy is in use.
std::vector<RecoveryCopy> list_recovery_copies();
// "18:33" of today, else "12-16 18:33": when a copy was written, or "?".
std::string written_at(long long seconds);
// Removes a copy and its note; 1 when the copy is gone.
int discard_recovery_copy(const char* name);
// A restored copy becomes this run's own: a save removes it.
void adopt_recovery_map(const char* name);

// A crash (SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGQUIT) writes one
// line naming the copy last kept, and ends the program as the signal
// would, without calling into Allegro. Set up again after Allegro's start,
// which puts handlers of its own on these signals.
void install_crash_line();
// At start: the recovery maps present are named on the status line and
// on standard output; the crash line is set up; no name is this run's yet.
void start_recovery_map();

// The name this run writes under, or "" before its first write.
const char* own_recovery_map();
// Writes `bytes` to this run's recovery map now, after any write under
// way, through the safe save path, and its note naming `origin` (the map
// name, "" when untitled). 1 when written.
int write_recovery_map(const std::vector<uint8_t>& bytes, const char* origin);
// The same on a thread of its own, so a slow sync does not stall the
// editor; at most one write is under way.
void start_recovery_write(std::vector<uint8_t> bytes, const char* origin);
// 1 when no write is under way (a finished one may wait to be collected).
int recovery_write_idle();
// Waits for the write under way: 1 written, 0 failed, -1 none was started
// since the last call.
int finish_recovery_write();
// The status line text of the last failure (e.g. "CAN'T WRITE
// RECOVER.MAP."), once for a run of failures, after which nullptr until a
// write succeeds and another fails.
const char* recovery_failure_to_tell();
// The name the last failed write tried, or "" when no name was free.
const char* recovery_name_tried();

// The level this run's copy holds has been saved: the copy goes.
void remove_own_recovery_map();
// Another level was loaded: the copy stays, for the designer to look at,
// and the next write takes a new name.
void let_go_of_own_recovery_map();

}  // namespace grimlot
