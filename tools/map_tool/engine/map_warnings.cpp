// check's warnings: the level's problems as the editor finds them, with
// names shown as the map tool shows them.
#include "map_tool/engine/map_warnings.h"

#include "level/level_problems.h"
#include "map_tool/engine/map_words.h"

namespace grimlot::map_tool {

std::vector<std::string> map_warnings(const Level& lvl) {
  std::vector<std::string> out;
  for (const LevelProblem& p : level_problems(lvl, file_name_shown)) out.push_back(p.text);
  return out;
}

}  // namespace grimlot::map_tool
