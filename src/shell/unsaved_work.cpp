#include "shell/unsaved_work.h"

#include <cstdio>
#include <utility>

#include "level/level.h"
#include "level/map_file.h"
#include "platform/lost_window.h"
#include "shell/editor_state.h"
#include "shell/recovery_map.h"
#include "shell/recovery_timer.h"

namespace grimlot {
namespace {

// The bytes of the map last loaded or saved, as the writer produces them.
std::vector<uint8_t> saved_map;
int modified = 0;
std::vector<uint8_t> held_level;
int holding = 0;

// A failed write is told once, until a write succeeds again.
void tell_finished_write() {
  if (recovery_write_idle()) finish_recovery_write();
  if (const char* failure = recovery_failure_to_tell()) set_status("%s", failure);
}

// Xlib's handlers end the program right after this: one write, on the
// thread they run on.
const char* keep_on_lost_window() {
  const std::vector<uint8_t> bytes = level_to_keep();
  if (!differs_from_saved(bytes) || !write_recovery_map(bytes)) return nullptr;
  return own_recovery_map();
}

}  // namespace

void start_keeping_unsaved_work() {
  start_recovery_map();
  on_lost_window(keep_on_lost_window);
}

void keep_recovery_copy_on_time() {
  tell_finished_write();
  if (!recovery_copy_due()) return;
  // The bytes are the level's copy: the write goes on without it.
  std::vector<uint8_t> bytes = encode_map(level);
  if (differs_from_saved(bytes))
    start_recovery_write(std::move(bytes));
  else
    remove_own_recovery_map();  // undone back to the map file
}

void note_level_saved() {
  saved_map = encode_map(level);
  modified = 0;
  holding = 0;
  note_level_in_file();
}

void note_level_changed() { modified = encode_map(level) != saved_map; }

int level_modified() { return modified; }

int differs_from_saved(const std::vector<uint8_t>& bytes) { return bytes != saved_map; }

void hold_level_for_quit() {
  if (holding) return;
  held_level = encode_map(level);
  holding = 1;
}

void let_go_of_held_level() {
  if (holding) parse_map(held_level.data(), held_level.size(), level);
  holding = 0;
}

std::vector<uint8_t> level_to_keep() { return holding ? held_level : encode_map(level); }

KeptAtEnd keep_unsaved_work() {
  const std::vector<uint8_t> bytes = level_to_keep();
  if (!differs_from_saved(bytes)) {
    remove_own_recovery_map();
    return KeptAtEnd::NOTHING_UNSAVED;
  }
  if (!write_recovery_map(bytes)) return KeptAtEnd::NOT_KEPT;
  std::printf("Unsaved changes kept in %s.\n", own_recovery_map());
  std::fflush(stdout);
  return KeptAtEnd::KEPT;
}

}  // namespace grimlot
