// The editor's tables the map tool reads: the roster, entrance, difficulty
// and music names and the items come from the level's game tables, the
// palettes from the sprite frames.
#pragma once

#include "level/game_tables.h"
#include "level/level.h"
#include "level/sprite_frames.h"
