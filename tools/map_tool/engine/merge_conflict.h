// What the merges of a map's parts share: a conflict as it is reported,
// and the three-way choice of one value, so that the parts' merges and
// the map's merge need not include one another.
#pragma once

#include <string>

#include "map_tool/engine/map_json.h"

namespace grimlot::map_tool {

struct MergeConflict {
  std::string text;  // "cell column 12, row 3: base 5, ours 7, theirs 9"
  Json json;         // the same, for --json
  // The block of cells it covers, for --mark; width 0 for none.
  int column = 0;
  int row = 0;
  int width = 0;
  int height = 0;
};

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
inline std::string three(const std::string& base, const std::string& ours, const std::string& theirs) {
  return "base " + base + ", ours " + ours + ", theirs " + theirs;
}

}  // namespace grimlot::map_tool
