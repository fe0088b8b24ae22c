// The three-way merge of maps: each change that only one side made is
// taken, a change both sides made alike is taken once, and where the sides
// changed the same thing differently OURS is kept and the conflict is said.
#pragma once

#include <string>
#include <vector>

#include "level/level.h"
#include "map_tool/map_json.h"

namespace grimlot::map_tool {

struct MergeConflict {
  std::string text;  // "cell column 12, row 3: base 5, ours 7, theirs 9"
  Json json;         // the same, for --json
  int column;        // the conflicting cell's place, or -1
  int row;
};

// Fills `out` with the merge of `ours` and `theirs` from `base`: the tile
// cells (in the columns and rows all three share; a size changed on one
// side only is taken, with the other side's cell changes inside it), the
// names, the music and each attribute, the trigger points matched by
// their x (the list kept in order of x, as the editor keeps it) and the
// things as a collection (a changed thing is its old record removed and
// its new one added). At most 100 trigger points and 100 things: a merge
// that would hold more keeps OURS's and says so. `out` must not be one of
// the inputs.
std::vector<MergeConflict> merge_levels(const Level& base, const Level& ours, const Level& theirs, Level& out);

}  // namespace grimlot::map_tool
