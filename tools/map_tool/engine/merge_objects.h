// The merge of trigger points and things, each an object with an identity
// that survives a move or a change of what it is.
#pragma once

#include <string>
#include <vector>

#include "level/level.h"
#include "map_tool/engine/merge_conflict.h"

namespace grimlot::map_tool {

// Each fills its part of `out` and adds its conflicts. `ours_placed_past`
// becomes true when OURS added or moved one past THEIRS's new end (the
// merge then keeps OURS's size); what THEIRS placed past OURS's new end is
// a conflict here, OURS kept.
void merge_trigger_points(const Level& base, const Level& ours, const Level& theirs, Level& out,
                          std::vector<MergeConflict>& conflicts, bool& ours_placed_past);
void merge_things(const Level& base, const Level& ours, const Level& theirs, Level& out,
                  std::vector<MergeConflict>& conflicts, bool& ours_placed_past);

}  // namespace grimlot::map_tool
