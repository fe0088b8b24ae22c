// The demo tile set "KVBLOX1.PCX": 254 tiles of a night-lit city street,
// and the draw mode that fits each.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "level/level.h"

namespace grimlot::demo {

// Tile numbers the demo maps are built from; every family fills one or two
// rows of the image.
namespace tile {
constexpr int SKY = 0;  // plain sky, see-through
constexpr int SKY_HIGH = 1;
constexpr int CLOUD_TL = 5, CLOUD_TR = 6, CLOUD_BL = 7, CLOUD_BR = 8, CLOUD_SMALL = 9;
constexpr int MOON = 12;
constexpr int BRICK = 16, BRICK_WEATHERED = 17, BRICK_CRACKED = 18, BRICK_MOSS = 19;
constexpr int BRICK_VENT = 20, BRICK_POSTER = 21, GRAFFITI_A = 22, GRAFFITI_B = 23;
constexpr int BRICK_DARK = 24, BRICK_SILL = 25, BRICK_PLINTH = 26, BRICK_BROWN = 27;
constexpr int BRICK_YELLOW = 28, BRICK_DRAINPIPE = 29, BRICK_LAMP = 30, BRICK_ARCH = 31;
constexpr int STONE = 32, STONE_B = 33, CONCRETE = 34, CONCRETE_STAINED = 35;
constexpr int CORNICE = 36, STONE_PLINTH = 37, STUCCO_PINK = 44, STUCCO_TEAL = 45;
constexpr int CORRUGATED = 47;
constexpr int PAVEMENT = 48, PAVEMENT_B = 49, PAVEMENT_CRACKED = 50, KERB_TOP = 51;
constexpr int KERB_FACE = 52, ROAD = 53, ROAD_LINE = 54, ROAD_CROSSING = 55;
constexpr int MANHOLE = 56, DRAIN = 57, COBBLES = 58, PUDDLE = 59, GUTTER = 63;
constexpr int WINDOW_LIT = 64;   // 2 x 2: 64, 65 over 66, 67
constexpr int WINDOW_DARK = 68;  // 2 x 2: 68, 69 over 70, 71
constexpr int SMALL_WINDOW_LIT = 72, SMALL_WINDOW_DARK = 73, WINDOW_BLINDS = 74;
constexpr int SHOP_LEFT = 75, SHOP_MID = 76, SHOP_RIGHT = 77, BROKEN_WINDOW = 78;
constexpr int BARRED_WINDOW = 79;
constexpr int DOOR_TOP = 80, DOOR_BOTTOM = 81, METAL_DOOR_TOP = 82, METAL_DOOR_BOTTOM = 83;
constexpr int SHUTTER = 84;  // 2 x 2: 84, 85 over 86, 87
constexpr int STEPS = 91;
constexpr int PILLAR_TOP = 96, PILLAR = 97, PILLAR_BASE = 98, PIPE_V = 99, PIPE_H = 100;
constexpr int LAMP_HEAD = 104, LAMP_POLE = 105, LAMP_BASE = 106;
constexpr int CRATE = 112, CRATE_MARKED = 113, BIG_CRATE = 114;  // 2 x 2: 114, 115 over 116, 117
constexpr int BARREL_TOP = 118, BARREL_BOTTOM = 119, DRUM_TOP = 120, DRUM_BOTTOM = 121;
constexpr int BIN_TOP = 122, BIN_BOTTOM = 123, BOXES = 124, TYRES = 125;
constexpr int CHAIN_FENCE = 128, CHAIN_FENCE_TOP = 129, CHAIN_FENCE_POST = 130;
constexpr int RAILING = 131, RAILING_TOP = 132, RAILING_POST = 133;
constexpr int PLANK_FENCE = 134, PLANK_FENCE_TOP = 135;
constexpr int SIGN_HOTEL = 144;  // 3 tiles
constexpr int SIGN_BAR = 147;    // 2 tiles
constexpr int SIGN_PIZZA = 149;  // 3 tiles
constexpr int STREET_SIGN = 152, NO_ENTRY = 153, POSTER_A = 155, POSTER_B = 156;
constexpr int TRAFFIC_LIGHT = 157;
constexpr int BUSH_LEFT = 160, BUSH = 161, BUSH_RIGHT = 162;
constexpr int TREE = 163;  // crown 2 x 2: 163, 164 over 165, 166
constexpr int TREE_TRUNK = 167, GRASS = 168, FLOWER_BOX = 170, IVY = 172, HEDGE = 174;
constexpr int PARAPET = 176, CORNICE_EDGE = 177, WALL_LEFT_EDGE = 178, WALL_RIGHT_EDGE = 179;
constexpr int ROOF_LEFT = 180, ROOF_RIGHT = 181, AWNING_LEFT = 182, AWNING = 183;
constexpr int AWNING_RIGHT = 184, CHIMNEY = 185, WATER_TANK = 186, ANTENNA = 187;
constexpr int RAGGED_EDGE = 188, FIRE_ESCAPE = 190, FIRE_ESCAPE_DECK = 191;
constexpr int VIOLET_BRICK = 192, BLUE_BRICK = 193, TEAL_TILES = 194;
constexpr int VENDING = 208;  // 2 x 2: 208, 209 over 210, 211
constexpr int PHONE_TOP = 212, PHONE_BOTTOM = 213, HYDRANT = 215, BENCH_LEFT = 217;
constexpr int BENCH_RIGHT = 218, NEON_ARROW = 220, AC_UNIT = 222;
constexpr int LADDER = 224, CONE = 231;
constexpr int CAR = 232;  // 4 x 2: 232..235 over 236..239
constexpr int METAL_PANEL = 240, GRATE = 242, HAZARD = 243, CATWALK = 250;
}  // namespace tile

// Paints the 256 x 256 tile set image (blocks 254 and 255 left black) and
// fills `modes` with the draw mode of each tile. nullptr if no bitmap.
BITMAP* paint_tile_set(uint8_t modes[TILE_COUNT]);

}  // namespace grimlot::demo
