// The editor's tables the map tool reads: the roster, entrance, difficulty
// and music names come from the level's game tables; here only the bounds
// that no table spells out.
#pragma once

#include "level/game_tables.h"
#include "level/level.h"
#include "level/sprite_frames.h"

namespace grimlot::map_tool {

constexpr int TRANSPARENCY_MAX = 1;  // off or on
constexpr int THING_PALETTES = REMAP_PALETTES;

}  // namespace grimlot::map_tool
