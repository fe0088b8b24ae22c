#include "shell/unsaved_work.h"

#include <cstdio>
#include <cstring>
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
constexpr int WORK_LOST_STATUS = 1;
// Waiting loops poll once a frame, but compare the whole level with the
// one last seen only this often, or at the next poll after an event said
// it changed: a designer who waits costs four comparisons a second, not
// seventy.
constexpr long long LEVEL_COMPARE_INTERVAL_MS = 250;

// Everything known about the work and its copy. The editing thread owns
// it; the fields under `lock` are also read by the lost-window keeper,
// and every call into the recovery map is made under it, so the two
// threads never claim a name or write at once.
struct UnsavedWork {
  // The bytes of the map last loaded or saved, as the writer produces them.
  std::vector<uint8_t> saved_map;
  int modified = 0;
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
  char origin[NAME_BYTES] = "";  // the map they came from, "" when untitled
  int unsaved = 0;               // to_keep differs from saved_map
  int ended = 0;                 // the editing thread has kept the work on its way out, status 0
  // The keeper has kept the work and ends the program on its thread: this
  // one writes, removes and says nothing more.
  int lost = 0;
};

UnsavedWork work;

// After any event: what a lost window would keep, as the level stands.
void put_ready_to_keep() {
  std::vector<uint8_t> bytes = level_to_keep();
  const int unsaved = bytes != work.saved_map;
  std::lock_guard<std::mutex> hold(work.lock);
  work.to_keep = std::move(bytes);
  work.unsaved = unsaved;
  std::memcpy(work.origin, map_name, NAME_BYTES);
}

// The level as it is now is what the map file holds.
void measure_from_here() {
  work.saved_map = encode_map(level);
  work.modified = 0;
  work.holding = 0;
  work.seen = level;
  work.changed_at = NO_CHANGE;
  work.compared_at = NO_CHANGE;
  work.uncompared_since = NO_CHANGE;
  work.change_noted = 0;
  put_ready_to_keep();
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
  measure_from_here();
  on_lost_window(keep_for_lost_window);
}

void note_level_changed() {
  work.modified = encode_map(level) != work.saved_map;
  work.change_noted = 1;
  put_ready_to_keep();
}

void note_level_saved_as(const char* name) {
  {
    std::lock_guard<std::mutex> hold(work.lock);
    if (work.lost) return;
    if (std::strcmp(own_recovery_map(), name) == 0)
      let_go_of_own_recovery_map();
    else
      remove_own_recovery_map();
  }
  measure_from_here();
}

Replacing keep_level_before_replacing(const char* by_file) {
  std::vector<uint8_t> bytes = level_to_keep();
  std::lock_guard<std::mutex> hold(work.lock);
  if (work.lost) return Replacing::REFUSED;
  if (bytes == work.saved_map) {
    if (std::strcmp(own_recovery_map(), by_file) == 0)
      let_go_of_own_recovery_map();
    else
      remove_own_recovery_map();
    return Replacing::NOTHING_TO_KEEP;
  }
  if (!write_recovery_map(bytes, work.origin)) {
    recovery_failure_to_tell();  // the line below tells it
    status_message = "CAN'T KEEP CHANGES. LEVEL NOT REPLACED.";
    return Replacing::REFUSED;
  }
  set_status("EARLIER WORK KEPT IN %s.", own_recovery_map());
  let_go_of_own_recovery_map();
  return Replacing::WORK_KEPT;
}

void note_level_replaced() { measure_from_here(); }

void note_level_restored(const char* copy) {
  measure_from_here();
  work.saved_map.clear();  // no file holds it: all of it is unsaved
  work.modified = 1;
  put_ready_to_keep();
  std::lock_guard<std::mutex> hold(work.lock);
  if (!work.lost) adopt_recovery_map(copy);
}

int level_modified() { return work.modified; }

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
  std::vector<uint8_t> bytes = encode_map(level);
  std::lock_guard<std::mutex> hold(work.lock);
  if (work.lost) return;
  if (bytes != work.saved_map)
    start_recovery_write(std::move(bytes), work.origin);
  else
    remove_own_recovery_map();  // undone back to the map file
}

KeptAtEnd keep_unsaved_work() {
  const std::vector<uint8_t> bytes = level_to_keep();
  std::lock_guard<std::mutex> hold(work.lock);
  if (work.lost) return KeptAtEnd::KEPT;
  KeptAtEnd kept = KeptAtEnd::NOTHING_UNSAVED;
  if (bytes == work.saved_map) {
    remove_own_recovery_map();
  } else if (write_recovery_map(bytes, work.origin)) {
    std::printf("Unsaved changes kept in %s.\n", own_recovery_map());
    std::fflush(stdout);
    kept = KeptAtEnd::KEPT;
  } else {
    return KeptAtEnd::NOT_KEPT;
  }
  work.ended = 1;
  return kept;
}

void tell_work_lost() {
  std::lock_guard<std::mutex> hold(work.lock);
  if (recovery_name_tried()[0])
    std::fprintf(stderr, "Error: Could not write %s; the unsaved changes are lost.\n", recovery_name_tried());
  else
    std::fprintf(stderr, "Error: No recovery map name is free; the unsaved changes are lost.\n");
}

void forget_recovery_failure() {
  std::lock_guard<std::mutex> hold(work.lock);
  recovery_failure_to_tell();
}

KeptOnLostWindow keep_for_lost_window() {
  std::lock_guard<std::mutex> hold(work.lock);
  if (work.ended) return {nullptr, 1, 0};
  if (!work.unsaved) return {nullptr, 0, WORK_LOST_STATUS};
  work.lost = 1;
  if (!write_recovery_map(work.to_keep, work.origin)) return {nullptr, 0, WORK_LOST_STATUS};
  return {own_recovery_map(), 0, WORK_LOST_STATUS};
}

}  // namespace grimlot
