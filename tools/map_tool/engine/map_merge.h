// The three-way merge of maps: each change that only one side made is
// taken, a change both sides made alike is taken once, and anything else
// keeps OURS and is said as a conflict. Nothing either side changed is
// dropped without a conflict saying so.
#pragma once

#include <string>
#include <vector>

#include "level/level.h"
#include "map_tool/engine/merge_conflict.h"

namespace grimlot::map_tool {

// The tile a cell holds where a level has none: what the editor puts in
// the columns it adds, and the base of the cells past the base's end.
constexpr uint8_t EMPTY_TILE = 0;

// Fills `out` with the merge of `ours` and `theirs` from `base`:
// - the size: one side's new size is taken, unless the other side changed
//   cells, or placed trigger points or things, past that new end (then the
//   size is a conflict and OURS's is kept);
// - each tile cell, those past the base's end against an empty cell; a
//   cell THEIRS changed past OURS's new end is a conflict;
// - the names, the music and each attribute;
// - trigger points and things as objects: a side's removed object and its
//   added one are one object changed when they keep something (a trigger
//   point its x or its wave; a thing its place, or its type, palette and
//   contents), the nearest by x first. An object changed by both sides is
//   merged field by field; removed on one side and changed on the other is
//   a conflict. Trigger points stay in order of x, things in the base's
//   order with the added ones after (OURS's, then THEIRS's).
// At most 100 trigger points and 100 things: a merge that would hold more
// keeps OURS's and says so. `out` must not be one of the inputs.
std::vector<MergeConflict> merge_levels(const Level& base, const Level& ours, const Level& theirs, Level& out);

// The level a map added on both sides is merged from: no cells, no names,
// no trigger points, no things.
void make_empty_level(Level& out);

}  // namespace grimlot::map_tool
