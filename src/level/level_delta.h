// The difference between two states of the level, kept small: only the runs
// of bytes that differ, with their contents before and after. The undo
// history is made of these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/level.h"

namespace grimlot {

struct LevelDelta {
  struct Run {
    uint32_t offset;  // into the Level record
    uint32_t length;
  };
  std::vector<Run> runs;
  std::vector<uint8_t> before;  // the runs' bytes one after the other
  std::vector<uint8_t> after;
};

// 1 when every field of the two levels, and every byte of the tile store
// beyond the cells in use, is the same.
int same_level(const Level& a, const Level& b);

// How far one level lies from another, in the designer's words: cells
// whose tiles differ (a cell that only one level has counts too), trigger
// point and thing slots that differ, and the attributes with the three
// names and the music that differ.
struct LevelChanges {
  int cells = 0;
  int trigger_points = 0;
  int things = 0;
  int attributes = 0;
};
LevelChanges count_level_changes(const Level& a, const Level& b);

LevelDelta make_level_delta(const Level& before, const Level& after);
// Writes the delta's bytes of one side (`to_after` 1: the later state, 0:
// the earlier) into `lvl`.
void apply_level_delta(Level& lvl, const LevelDelta& delta, int to_after);
// The memory a delta holds.
size_t level_delta_bytes(const LevelDelta& delta);

}  // namespace grimlot
