#include "shell/unsaved_work.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <utility>

#include "level/level.h"
#include "level/level_delta.h"
#include "level/map_file.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/recovery_map.h"

namespace grimlot {
namespace {

constexpr long long NO_CHANGE = -1;
// Waiting loops poll once a frame, but compare the whole level with the
// one last seen only this often, or at the next poll after an event said
// it changed: a designer who waits costs four comparisons a second, not
// seventy.
constexpr long long LEVEL_COMPARE_INTERVAL_MS = 250;

// Everything known about the work and its copy. The editing thread owns
// it; the fields under `lock` are also read by the lost-window keeper,
// and every call into the recovery copies is made under it, so the two
// threads never list, claim or write at once.
struct UnsavedWork {
  // The bytes the map file held when last loaded or saved, as the writer
  // produces them; a restored level has none, and is unsaved whatever it holds.
  std::vector<uint8_t> saved_map;
  int map_holds_level = 1;
  // The map file as this run last read or saved it, by its absolute path.
  std::string map_path;
  MapFileSeen map_seen;
  // A prompt cancelled by a quit request: the level before its caller acted.
  std::vector<uint8_t> held_level;
  int holding = 0;
  // The level as the last poll found it, and when it first differed from
  // what the copy (or the map file) holds.
  Level seen;
  long long changed_at = NO_CHANGE;
  // When the level was last compared with `seen`, the first poll since
  // that left it uncompared, and whether an event said it changed since.
  long long compared_at = NO_CHANGE;
  long long uncompared_since = NO_CHANGE;
  int change_noted = 0;

  std::mutex lock;
  std::vector<uint8_t> to_keep;  // the bytes a lost window keeps
  CopyNote note;                 // what the copy's note says of them
  int unsaved = 0;               // to_keep is not what the map file holds
  int ended = 0;                 // the editing thread has kept the work on its way out, status 0
  // The keeper has kept the work and ends the program on its thread: this
  // one writes, removes and says nothing more.
  int lost = 0;
};

UnsavedWork work;

// After any event: what a lost window would keep, as the level stands.
void put_ready_to_keep() {
  std::vector<uint8_t> bytes = level_to_keep();
  const int unsaved = !work.map_holds_level || bytes != work.saved_map;
  std::lock_guard<std::mutex> hold(work.lock);
  work.to_keep = std::move(bytes);
  work.unsaved = unsaved;
  work.note.map_path = work.map_path;
  work.note.folder = working_folder();
  work.note.map_as_read = work.map_seen;
  work.note.run = this_run();
  work.note.written = std::time(nullptr);
}

// The level as it is now is what the map file `name` holds ("" untitled).
void measure_from_here(const char* name) {
  work.saved_map = encode_map(level);
  work.map_holds_level = 1;
  work.map_path = absolute_map_path(name);
  work.map_seen = see_map_file(work.map_path);
  work.holding = 0;
  work.seen = level;
  work.changed_at = NO_CHANGE;
  work.compared_at = NO_CHANGE;
  work.uncompared_since = NO_CHANGE;
  work.change_noted = 0;
  put_ready_to_keep();
  std::lock_guard<std::mutex> hold(work.lock);
  note_map_held(work.map_path);
}

// A failed write is told once, until a write succeeds again.
void tell_finished_write() {
  std::lock_guard<std::mutex> hold(work.lock);
  if (recovery_write_idle()) finish_recovery_write();
  if (const char* failure = recovery_failure_to_tell()) set_status("%s", failure);
}

int write_idle() {
  std::lock_guard<std::mutex> hold(work.lock);
  return recovery_write_idle();
}

// 1 when the level differs from the one last seen, compared when it is
// time to (LEVEL_COMPARE_INTERVAL_MS); `*since` is then the first poll
// that left it uncompared, the earliest a comparison at every poll would
// have found the change, so the copy is never written later than that.
int level_changed_since_seen(long long now, long long* since) {
  if (!work.change_noted && work.compared_at != NO_CHANGE && now - work.compared_at < LEVEL_COMPARE_INTERVAL_MS) {
    if (work.uncompared_since == NO_CHANGE) work.uncompared_since = now;
    return 0;
  }
  *since = work.uncompared_since == NO_CHANGE ? now : work.uncompared_since;
  work.compared_at = now;
  work.uncompared_since = NO_CHANGE;
  work.change_noted = 0;
  return !same_level(level, work.seen);
}

// 1 once a change has stood RECOVERY_DELAY_MS without a copy and no write
// is under way; the clock then waits for the next change.
int copy_due() {
  const long long now = platform->milliseconds();
  long long since = now;
  if (level_changed_since_seen(now, &since)) {
    work.seen = level;
    if (work.changed_at == NO_CHANGE) work.changed_at = since;
    put_ready_to_keep();
  }
  if (work.changed_at == NO_CHANGE || now - work.changed_at < RECOVERY_DELAY_MS || !write_idle()) return 0;
  work.changed_at = NO_CHANGE;
  return 1;
}

}  // namespace

void start_keeping_unsaved_work() {
  {
    std::lock_guard<std::mutex> hold(work.lock);
    start_recovery_map();
    work.ended = 0;
    work.lost = 0;
  }
  measure_from_here(map_name);
  on_lost_window(keep_for_lost_window);
}

void note_level_changed() {
  work.change_noted = 1;
  put_ready_to_keep();
}

void note_level_saved_as(const char* name) {
  {
    std::lock_guard<std::mutex> hold(work.lock);
    if (work.lost) return;
    remove_own_recovery_map();
  }
  measure_from_here(name);
}

Replacing keep_level_before_replacing() {
  put_ready_to_keep();
  std::lock_guard<std::mutex> hold(work.lock);
  if (work.lost) return Replacing::REFUSED;
  if (!work.unsaved) {
    remove_own_recovery_map();
    return Replacing::NOTHING_TO_KEEP;
  }
  if (!write_recovery_map(work.to_keep, work.note)) {
    recovery_failure_to_tell();  // the line below tells it
    status_message = "CAN'T KEEP CHANGES. LEVEL NOT REPLACED.";
    return Replacing::REFUSED;
  }
  status_message = "EARLIER WORK KEPT: F3 RESTORES IT.";
  let_go_of_own_recovery_map();
  return Replacing::WORK_KEPT;
}

void note_level_replaced(const char* name) { measure_from_here(name); }

long long map_open_elsewhere(const char* name) {
  const std::string path = absolute_map_path(name);
  std::lock_guard<std::mutex> hold(work.lock);
  return map_held_elsewhere(path);
}

int map_changed_on_disk(const char* name) {
  const std::string path = absolute_map_path(name);
  if (path != work.map_path) return 0;  // a file this run never read: the overwrite question asks
  return !same_map_file(see_map_file(path), work.map_seen);
}

std::vector<RecoveryCopy> list_unsaved_work() {
  std::lock_guard<std::mutex> hold(work.lock);
  return list_recovery_copies();
}

int discard_unsaved_work(const RecoveryCopy& copy) {
  std::lock_guard<std::mutex> hold(work.lock);
  return discard_recovery_copy(copy);
}

long long map_saved_after_copy(const RecoveryCopy& copy) {
  const MapFileSeen now = see_map_file(copy.note.map_path);
  if (!now.present) return 0;
  // An earlier version's copy says nothing of the map it read: a map saved
  // after the copy was written is newer.
  const int newer = copy.note.map_as_read.present ? !same_map_file(now, copy.note.map_as_read)
                                                  : now.modified > copy.note.written;
  return newer ? now.modified : 0;
}

// The copy is claimed before the level's own work is kept, so that work
// never goes into the copy; a level that cannot be kept gives the copy back.
Restored take_unsaved_copy(const RecoveryCopy& copy, Level& out) {
  std::string claimed;
  {
    std::lock_guard<std::mutex> hold(work.lock);
    if (work.lost) return Restored::REFUSED;
    switch (adopt_recovery_copy(copy, out, &claimed)) {
      case Adopted::YES: break;
      case Adopted::TAKEN_ELSEWHERE: return Restored::TAKEN_ELSEWHERE;
      case Adopted::FAILED: return Restored::FAILED;
    }
  }
  const Replacing kept = keep_level_before_replacing();
  std::lock_guard<std::mutex> hold(work.lock);
  if (kept == Replacing::REFUSED) {
    give_back_recovery_copy(copy, claimed);
    return Restored::REFUSED;
  }
  own_recovery_copy(claimed);
  return Restored::YES;
}

void note_level_restored(const RecoveryCopy& copy) {
  measure_from_here("");
  work.saved_map.clear();
  work.map_holds_level = 0;
  work.map_path = copy.note.map_path;
  work.map_seen = copy.note.map_as_read;
  put_ready_to_keep();
  std::lock_guard<std::mutex> hold(work.lock);
  note_map_held(work.map_path);
}

int level_modified() {
  std::lock_guard<std::mutex> hold(work.lock);
  return work.unsaved;
}

void hold_level_for_quit() {
  if (work.holding) return;
  work.held_level = encode_map(level);
  work.holding = 1;
  put_ready_to_keep();
}

void let_go_of_held_level() {
  if (work.holding) parse_map(work.held_level.data(), work.held_level.size(), level);
  work.holding = 0;
  work.change_noted = 1;
  put_ready_to_keep();
}

std::vector<uint8_t> level_to_keep() { return work.holding ? work.held_level : encode_map(level); }

void keep_recovery_copy_on_time() {
  tell_finished_write();
  if (!copy_due()) return;
  std::lock_guard<std::mutex> hold(work.lock);
  if (work.lost) return;
  if (work.unsaved)
    start_recovery_write(work.to_keep, work.note);
  else
    remove_own_recovery_map();  // undone back to the map file
}

KeptAtEnd keep_unsaved_work() {
  put_ready_to_keep();
  std::lock_guard<std::mutex> hold(work.lock);
  if (work.lost) return KeptAtEnd::KEPT;
  KeptAtEnd kept = KeptAtEnd::NOTHING_UNSAVED;
  if (!work.unsaved) {
    remove_own_recovery_map();
  } else if (write_recovery_map(work.to_keep, work.note)) {
    std::printf("Unsaved changes kept in %s.\n", own_recovery_map().c_str());
    std::fflush(stdout);
    kept = KeptAtEnd::KEPT;
  } else {
    return KeptAtEnd::NOT_KEPT;
  }
  let_go_of_held_map();
  work.ended = 1;
  return kept;
}

void tell_work_lost() {
  std::lock_guard<std::mutex> hold(work.lock);
  std::fprintf(stderr, "Error: %s; the unsaved changes are lost.\n", recovery_failure_detail());
}

void forget_recovery_failure() {
  std::lock_guard<std::mutex> hold(work.lock);
  recovery_failure_to_tell();
}

KeptOnLostWindow keep_for_lost_window() {
  std::lock_guard<std::mutex> hold(work.lock);
  if (work.ended) return {nullptr, 1, WORK_KEPT_STATUS};
  if (!work.unsaved) return {nullptr, 0, WORK_LOST_STATUS};
  work.lost = 1;
  if (!write_recovery_map(work.to_keep, work.note)) return {nullptr, 0, WORK_LOST_STATUS};
  return {own_recovery_map().c_str(), 0, WORK_LOST_STATUS};
}

}  // namespace grimlot
