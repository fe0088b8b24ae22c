// Recovery copies: the files where runs keep levels with unsaved changes.
// They live in the user's state folder (recovery/), never beside the maps,
// so a folder of maps holds only what the designer made. A copy's name says
// the map it holds, a hash of the map's absolute path (or the folder's, for
// an untitled level), the run that owns it (its pid and the process's start
// time) and a number the run counts up:
//   DEMO1.MAP-1f0c3a9e2b7d4c65-4242-1234567-1.map
// so two runs never share a name, and a copy is in use exactly while the
// run its name says is alive. Beside each copy, a note of the same stem
// ending ".txt" says the map's path, the map file as the run read it, when
// the copy was written and the run, as text lines (never inside the map,
// whose format is the game's).
//
// Threads: only unsaved_work calls these, always under its lock, from the
// editing thread or the thread that noticed a lost window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/level.h"
#include "level/level_delta.h"

namespace grimlot {

// A process as the system knows it: a pid is reused, a pid with the start
// time (clock ticks after boot) and the boot is not.
struct RunId {
  long long pid = 0;
  unsigned long long start = 0;
  std::string boot;  // the kernel's boot id; "" when unknown
};
RunId this_run();
// The run is alive: the process exists, has not ended (a killed run stays a
// zombie until reaped) and started when the run did.
int run_alive(const RunId& run);

// A map file as it was when read or saved, to know whether another writer
// changed it since.
struct MapFileSeen {
  int present = 0;
  long long size = 0;
  long long modified = 0;  // seconds since the epoch
  uint64_t hash = 0;       // of its bytes
};
MapFileSeen see_map_file(const std::string& path);
// The same bytes (the time alone, touched without a change, does not count).
int same_map_file(const MapFileSeen& a, const MapFileSeen& b);

// The absolute path of the file `name` in the working folder ("" for an
// untitled level), and of the working folder itself.
std::string absolute_map_path(const char* name);
std::string working_folder();

struct CopyNote {
  std::string map_path;  // the map's absolute path, "" for an untitled level
  std::string folder;    // the folder the level was edited in
  MapFileSeen map_as_read;
  long long written = 0;  // seconds since the epoch, 0 when unknown
  RunId run;
};

enum class CopyState {
  HOLDS_WORK,  // unsaved work a run left: restore or discard
  SAVED,       // what it holds is what the map holds now
  IN_USE,      // its run is alive (this run's own included)
  UNREADABLE,  // the file cannot be read (its mode, its owner)
  DAMAGED,     // read, and not a map
};
struct RecoveryCopy {
  std::string path;       // the copy's file
  int earlier_version;    // a RECOVERn.MAP beside the maps, kept by an earlier version of the editor
  CopyNote note;
  CopyState state;
  int map_on_disk;        // the map it came from is there to compare with
  LevelChanges changes;   // what the copy changes against that map
};
// The copies of every map in the state folder, and the earlier version's
// beside the maps of the working folder; those of this folder's maps first,
// then the newest first.
std::vector<RecoveryCopy> list_recovery_copies();
// A name an earlier version of the editor kept its copies under, beside the
// maps (RECOVER.MAP, RECOVER2.MAP ... RECOVER9.MAP): no map of the designer's.
int is_earlier_recovery_copy(const char* name);
// "18:33" of today, else "12-16 18:33": when a copy was written, or "?".
std::string written_at(long long seconds);
// The map's name as a row shows it: the last part of its path, "UNTITLED".
std::string shown_map_name(const CopyNote& note);

// The folder copies are kept in, made when missing; "" when it cannot be.
const std::string& recovery_folder();
// Why the folder cannot be used, from the last attempt; "" when it can.
const char* recovery_folder_problem();

// Removes a copy and its note; 1 when the copy is gone.
int discard_recovery_copy(const RecoveryCopy& copy);
enum class Adopted { YES, TAKEN_ELSEWHERE, FAILED };
// Claims a copy for this run in one step (a rename to a name of this
// run's, so of two runs restoring it only one wins) and reads its level
// into `out`; its note then names this run, and `claimed` its new path.
// The copy is not yet the one this run writes to: own_recovery_copy makes
// it so once the level is in place, give_back_recovery_copy undoes the claim.
Adopted adopt_recovery_copy(const RecoveryCopy& copy, Level& out, std::string* claimed);
void own_recovery_copy(const std::string& claimed);
void give_back_recovery_copy(const RecoveryCopy& copy, const std::string& claimed);

// Another live run has the map at `map_path` open: its pid, else 0. The
// run files of runs that ended without a word go on the way ("" finds no
// map, and only clears them).
long long map_held_elsewhere(const std::string& map_path);
// This run now holds the map at `map_path` ("" for an untitled level), for
// other runs to see; nothing when the run ends.
void note_map_held(const std::string& map_path);
void let_go_of_held_map();

// A crash (SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGQUIT) writes one
// line naming the copy last kept, and ends the program as the signal
// would, without calling into Allegro. Set up again after Allegro's start,
// which puts handlers of its own on these signals.
void install_crash_line();
// At start: no copy is this run's yet, the crash line is set up, and the
// copies other runs left are named on the status line and standard output.
void start_recovery_map();

// The copy this run writes to, or "" before its first write.
const std::string& own_recovery_map();
// Writes `bytes` to this run's copy now, after any write under way, with
// its note. 1 when written.
int write_recovery_map(const std::vector<uint8_t>& bytes, const CopyNote& note);
// The same on a thread of its own, so a slow sync does not stall the
// editor; at most one write is under way.
void start_recovery_write(std::vector<uint8_t> bytes, CopyNote note);
// 1 when no write is under way (a finished one may wait to be collected).
int recovery_write_idle();
// Waits for the write under way: 1 written, 0 failed, -1 none was started
// since the last call.
int finish_recovery_write();
// The status line text of the last failure, once for a run of failures,
// after which nullptr until a write succeeds and another fails.
const char* recovery_failure_to_tell();
// What the last failed write could not do, for standard error.
const char* recovery_failure_detail();

// The level this run's copy holds has been saved: the copy goes.
void remove_own_recovery_map();
// The work in this run's copy stays there for the designer, and the next
// write makes a new copy.
void let_go_of_own_recovery_map();

}  // namespace grimlot
