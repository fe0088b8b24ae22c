// What check warns of in a sound map: what loads but will bite in the game
// or the editor, in check's words.
#pragma once

#include <string>
#include <vector>

#include "level/level.h"

namespace grimlot::map_tool {

// One line each; the level's next scene, tile set and background are
// looked for in the working directory, so the caller makes the map's
// folder the working directory, as the editor has it.
std::vector<std::string> map_warnings(const Level& lvl);

}  // namespace grimlot::map_tool
