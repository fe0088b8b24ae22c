// What loads but will bite in the game or the editor: values outside the
// editor's tables, places the game never shows or where nobody can stand,
// files that are missing or cannot be used. One finder, so that the map
// tool's `check` and the editor's problem list say the same.
#pragma once

#include <string>
#include <vector>

#include "level/level.h"

namespace grimlot {

// Where a problem lies: the whole level (its attributes, music and
// files), a trigger point (and maybe one enemy of its wave) or a thing.
enum class ProblemPlace { LEVEL, TRIGGER_POINT, THING };

struct LevelProblem {
  std::string text;  // as check prints it after "MAP: warning: "
  ProblemPlace place;
  int index;  // the trigger point's slot or the thing's index; -1 for LEVEL
  int enemy;  // the wave entry the problem is about, or -1
  int x;      // the level x it lies at; 0 for LEVEL
};

// How a name buffer of the level is shown in a problem's text.
using NameWords = std::string (*)(const char* name);

// The problems of `lvl`, whose next scene, tile set and background are
// looked for in the working directory, in the order check prints them.
std::vector<LevelProblem> level_problems(const Level& lvl, NameWords name_words);

// Whether an enemy of this entrance standing at depth z outside the
// walkable band is brought in from there by its entrance: the walk-down
// from the upper screen (a smaller z), the walk-up from the bottom of the
// screen (a larger z). Every other entrance starts the enemy where it
// stands, so out of the band it stands in the wall.
bool enters_from_depth(int entrance, int z, const Level& lvl);

}  // namespace grimlot
