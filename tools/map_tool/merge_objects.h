// The merge of trigger points and things, each an object with an identity
// that survives a move or a change of what it is.
#pragma once

#include <string>
#include <vector>

#include "level/level.h"
#include "map_tool/map_merge.h"

namespace grimlot::map_tool {

// Which value a three-way merge takes; CONFLICT keeps OURS.
enum class Pick { OURS, THEIRS, CONFLICT };

template <typename T, typename Same>
Pick pick(const T& base, const T& ours, const T& theirs, Same same) {
  if (same(ours, theirs) || same(base, theirs)) return Pick::OURS;
  if (same(base, ours)) return Pick::THEIRS;
  return Pick::CONFLICT;
}

template <typename T>
Pick pick(const T& base, const T& ours, const T& theirs) {
  return pick(base, ours, theirs, [](const T& a, const T& b) { return a == b; });
}

// "base 5, ours 7, theirs 9"
std::string three(const std::string& base, const std::string& ours, const std::string& theirs);

// Each fills its part of `out` and adds its conflicts. `ours_placed_past`
// becomes true when OURS added or moved one past THEIRS's new end (the
// merge then keeps OURS's size); what THEIRS placed past OURS's new end is
// a conflict here, OURS kept.
void merge_trigger_points(const Level& base, const Level& ours, const Level& theirs, Level& out,
                          std::vector<MergeConflict>& conflicts, bool& ours_placed_past);
void merge_things(const Level& base, const Level& ours, const Level& theirs, Level& out,
                  std::vector<MergeConflict>& conflicts, bool& ours_placed_past);

}  // namespace grimlot::map_tool
