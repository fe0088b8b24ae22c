#include "shell/unsaved_work.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "level/file_names.h"
#include "level/level.h"
#include "level/map_file.h"
#include "shell/editor_state.h"

namespace grimlot {
namespace {

// The bytes of the map last loaded or saved, as the writer produces them.
std::vector<uint8_t> saved_map;
int modified = 0;

}  // namespace

void note_level_saved() {
  saved_map = encode_map(level);
  modified = 0;
}

void note_level_changed() { modified = encode_map(level) != saved_map; }

int level_modified() { return modified; }

int keep_unsaved_work() {
  const std::vector<uint8_t> bytes = encode_map(level);
  if (bytes == saved_map) return 0;
  // One attempt, with no question: the editor is ending either way.
  const int written = replace_file(RECOVERY_MAP_NAME, bytes);
  if (written)
    std::printf("Unsaved changes kept in %s.\n", RECOVERY_MAP_NAME);
  else
    std::printf("Error: Could not write %s; the unsaved changes are lost.\n", RECOVERY_MAP_NAME);
  std::fflush(stdout);
  return written;
}

void announce_recovery_map() {
  if (file_exists(RECOVERY_MAP_NAME)) set_status("%s HOLDS UNSAVED WORK.", RECOVERY_MAP_NAME);
}

}  // namespace grimlot
