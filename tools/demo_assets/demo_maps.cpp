/*
 * Builds the demo maps from constant tables and returns them as encoded map bytes. Each map is a
 * list of lots, painted left to right into the shared `level` by one painter per kind of lot,
 * followed by the ground rows, the enemy waves and the things. Tile writes in the painters go
 * through set(), which clips to the level's size, so build_demo_map fixes rows and length before
 * it paints. The random choices come from one generator passed by reference, so one more or one
 * fewer draw changes the picks after it.
 */
#include "demo_assets/demo_maps.h"

#include <cstdio>

#include "demo_assets/art.h"
#include "demo_assets/tiles.h"
#include "level/map_file.h"

namespace grimlot::demo {

namespace {

// Tile rows of the street: sky above the roofs, walls, the building base
// that the fighters stand in front of, pavement, kerb and road.
constexpr int BASE_ROW = 8;
// Pavement fills this row and the next, 9 and 10, up to the kerb at 11.
constexpr int PAVEMENT_ROW = 9;
constexpr int KERB_ROW = 11;
constexpr int ROAD_ROW = 12;

enum class Lot { BRICK_HOUSE, STONE_HOUSE, SHOP, ALLEY, PARK, CAR_PARK, WAREHOUSE, YARD };

struct Segment {
  Lot lot;
  int width;  // blocks
  // Rows count downwards, so a smaller number is a taller building. Only the houses, shops and
  // warehouses read it; for an open lot the value has no effect.
  int roof;   // top row of the building
};

struct Wave {
  int x;  // trigger point x, a multiple of 16
  int stop_scroll;
  int max_at_once;
  int count;
  // With fewer than four enemies the tail is not used; with more the list starts over. A count of
  // 5 with {0, 4, 11, 1} gives kinds 0, 4, 11, 1, 0.
  int kinds[4];  // enemy kinds, used in turn
};

// The table rows are filled by position, so this order must match theirs. In both tables only
// things of type 3 have contents other than 0.
struct ThingSpec {
  int x, z, type, palette, contents;
};

struct DemoMap {
  const Segment* segments;
  int segment_count;
  const Wave* waves;
  int wave_count;
  const ThingSpec* things;
  int thing_count;
  const char* next_scene;
  int scroll_rate;
  int music;
};

// The widths add up to the length of the map: 128 blocks here, 134 in `warehouses`. A lot's place
// in the list also picks a shop's colour and signs, so inserting one can change the shops after
// it.
constexpr Segment street[] = {
    {Lot::ALLEY, 3, 6},        {Lot::BRICK_HOUSE, 10, 3}, {Lot::SHOP, 8, 4},         {Lot::ALLEY, 4, 6},
    {Lot::STONE_HOUSE, 12, 2}, {Lot::PARK, 9, 5},         {Lot::SHOP, 10, 3},        {Lot::BRICK_HOUSE, 8, 4},
    {Lot::CAR_PARK, 8, 6},     {Lot::STONE_HOUSE, 10, 3}, {Lot::ALLEY, 3, 6},        {Lot::SHOP, 9, 4},
    {Lot::BRICK_HOUSE, 12, 2}, {Lot::PARK, 8, 5},         {Lot::BRICK_HOUSE, 14, 3},
};

constexpr Segment warehouses[] = {
    {Lot::YARD, 6, 6},  {Lot::WAREHOUSE, 14, 3}, {Lot::ALLEY, 4, 6},    {Lot::STONE_HOUSE, 10, 2},
    {Lot::YARD, 8, 6},  {Lot::WAREHOUSE, 16, 2}, {Lot::CAR_PARK, 8, 6}, {Lot::BRICK_HOUSE, 10, 3},
    {Lot::ALLEY, 3, 6}, {Lot::WAREHOUSE, 12, 3}, {Lot::YARD, 7, 6},     {Lot::SHOP, 10, 4},
    {Lot::PARK, 8, 5},  {Lot::WAREHOUSE, 14, 2}, {Lot::ALLEY, 4, 6},
};

constexpr Wave street_waves[] = {
    {128, 0, 2, 3, {0, 1, 0, 0}},    {480, 1, 3, 5, {0, 4, 11, 1}},    {864, 0, 3, 6, {2, 5, 12, 20}},
    {1232, 1, 4, 7, {3, 6, 13, 21}}, {1568, 1, 4, 8, {15, 7, 14, 22}}, {1712, 1, 3, 5, {8, 9, 10, 2}},
};

constexpr Wave warehouse_waves[] = {
    {96, 0, 2, 4, {20, 21, 0, 1}},    {512, 1, 4, 6, {15, 16, 4, 11}}, {944, 0, 4, 8, {17, 5, 22, 12}},
    {1376, 1, 5, 9, {19, 6, 13, 23}}, {1648, 1, 4, 6, {16, 7, 14, 3}}, {1808, 1, 3, 4, {18, 19, 17, 2}},
};

constexpr ThingSpec street_things[] = {
    {200, 150, 3, 0, 4},   {330, 180, 5, 0, 0},  {520, 140, 2, 12, 0}, {700, 170, 3, 4, 6},
    {900, 160, 1, 0, 0},   {1080, 185, 4, 0, 0}, {1250, 145, 3, 9, 5}, {1400, 175, 6, 0, 0},
    {1530, 150, 5, 23, 0}, {1700, 190, 2, 0, 0}, {1850, 160, 3, 2, 1}, {1990, 140, 6, 31, 0},
};

constexpr ThingSpec warehouse_things[] = {
    {150, 160, 3, 5, 5},   {400, 185, 1, 0, 0},   {620, 140, 3, 0, 4},  {780, 170, 5, 40, 0},
    {1010, 150, 4, 0, 0},  {1180, 190, 3, 7, 6},  {1350, 160, 2, 0, 0}, {1560, 145, 6, 0, 0},
    {1720, 180, 3, 11, 2}, {1900, 150, 1, 77, 0}, {2100, 170, 5, 0, 0},
};

// The segment counts follow their tables, but the wave and thing counts are typed in: adding a row
// to one of those tables needs the number here raised as well.
constexpr DemoMap demo_maps[DEMO_MAPS] = {
    {street, sizeof street / sizeof street[0], street_waves, 6, street_things, 12, "DEMO2.MAP", 2, 1},
    {warehouses, sizeof warehouses / sizeof warehouses[0], warehouse_waves, 6, warehouse_things, 11, "END", 3, 4},
};

void set(int row, int column, int tile) {
  // Lets the painters reach past an edge without a check of their own, such as a chimney above a
  // roof in row 0. It relies on `level.rows` and `level.length` being set already.
  if (row < 0 || row >= level.rows || column < 0 || column >= level.length) return;
  cell(row, column) = static_cast<uint8_t>(tile);
}

void windows(int x0, int width, int top_row, int bottom_row, Rng& rng) {
  // A window is 2 by 2 blocks with a block between neighbours, and the outer columns stay wall. A
  // building 10 wide from column 0 gets windows at columns 1, 4 and 7. If fewer than two rows fit,
  // nothing is painted and no random number is drawn.
  for (int row = top_row; row + 1 <= bottom_row; row += 3) {
    for (int c = x0 + 1; c + 1 < x0 + width - 1; c += 3) {
      // One window in three is dark. The four tiles of a window are consecutive: top left, top
      // right, bottom left, bottom right.
      int first = random_below(rng, 3) == 0 ? tile::WINDOW_DARK : tile::WINDOW_LIT;
      set(row, c, first);
      set(row, c + 1, first + 1);
      set(row + 1, c, first + 2);
      set(row + 1, c + 1, first + 3);
    }
  }
}

// The edge runs the full width first and the two end tiles then replace its ends. At width 10 the
// chimney stands over column 2 and the antenna over column 7; at width 7 there is only the
// chimney.
void roof(int x0, int width, int row, int edge_tile) {
  for (int c = x0; c < x0 + width; ++c) set(row, c, edge_tile);
  set(row, x0, tile::ROOF_LEFT);
  set(row, x0 + width - 1, tile::ROOF_RIGHT);
  if (width > 6) set(row - 1, x0 + 2, tile::CHIMNEY);
  if (width > 9) set(row - 1, x0 + width - 3, tile::ANTENNA);
}

void house(const Segment& s, int x0, int wall, Rng& rng) {
  roof(x0, s.width, s.roof, s.lot == Lot::STONE_HOUSE ? tile::CORNICE_EDGE : tile::PARAPET);
  for (int row = s.roof + 1; row < BASE_ROW; ++row) {
    for (int c = x0; c < x0 + s.width; ++c) {
      int t = wall;
      // Drawn for stone and brick alike. On brick 0 and 1 each swap the tile, about one block in
      // 14 for either; on stone only 0 does.
      int pick = random_below(rng, 14);
      if (wall == tile::BRICK && pick == 0) t = tile::BRICK_WEATHERED;
      if (wall == tile::BRICK && pick == 1) t = tile::BRICK_CRACKED;
      if (wall == tile::STONE && pick == 0) t = tile::STONE_B;
      set(row, c, t);
    }
  }
  // Windows replace wall blocks, so they come after the wall. The lowest row allowed is 5, which
  // keeps them above the door at rows 7 and 8. With the roof at row 4 no window fits.
  windows(x0, s.width, s.roof + 1, BASE_ROW - 3, rng);
  for (int c = x0; c < x0 + s.width; ++c) {
    set(BASE_ROW, c, wall == tile::STONE ? tile::STONE_PLINTH : tile::BRICK_PLINTH);
  }
  int door = x0 + s.width / 2;
  set(BASE_ROW - 1, door, tile::DOOR_TOP);
  set(BASE_ROW, door, tile::DOOR_BOTTOM);
  // The positions below count from the door and the right end, so a brick house needs a width of
  // at least 7: at 6 the barrel, at column 3, would land on the door.
  if (wall != tile::BRICK) return;
  // Pipes, graffiti, crates and barrels are painted over brick.
  set(BASE_ROW - 1, x0, tile::BRICK_DRAINPIPE);
  set(BASE_ROW, x0, tile::BRICK_DRAINPIPE);
  set(BASE_ROW - 1, door - 2, tile::GRAFFITI_A);
  set(BASE_ROW - 1, door - 1, tile::GRAFFITI_B);
  set(BASE_ROW - 1, x0 + s.width - 2, tile::BRICK_LAMP);
  set(BASE_ROW, x0 + s.width - 2, tile::CRATE);
  set(BASE_ROW, x0 + s.width - 3, tile::BARREL_BOTTOM);
  set(BASE_ROW - 1, x0 + s.width - 3, tile::BARREL_TOP);
}

void shop(const Segment& s, int x0, Rng& rng, int index) {
  roof(x0, s.width, s.roof, tile::PARAPET);
  for (int row = s.roof + 1; row < BASE_ROW; ++row) {
    for (int c = x0; c < x0 + s.width; ++c) set(row, c, index % 2 ? tile::STUCCO_PINK : tile::STUCCO_TEAL);
  }
  // Windows must end at row 3 to stay clear of the sign in row 5, so they appear only if the roof
  // is at row 1 or above.
  windows(x0, s.width, s.roof + 1, BASE_ROW - 5, rng);
  static constexpr int signs[][3] = {{tile::SIGN_HOTEL, tile::SIGN_HOTEL + 1, tile::SIGN_HOTEL + 2},
                                     {tile::SIGN_PIZZA, tile::SIGN_PIZZA + 1, tile::SIGN_PIZZA + 2},
                                     {tile::SIGN_BAR, tile::SIGN_BAR + 1, tile::NEON_ARROW}};
  // Centres the three sign tiles, rounding to the left: a shop 8 wide has them at columns 2 to 4.
  // The sign sits in row 5, so the roof has to be at row 4 or higher up.
  int sign_x = x0 + (s.width - 3) / 2;
  for (int k = 0; k < 3; ++k) set(BASE_ROW - 3, sign_x + k, signs[index % 3][k]);
  // The strips cover the whole width first; the ends, door, flower box and vending machine then
  // replace single blocks of them.
  for (int c = x0; c < x0 + s.width; ++c) {
    set(BASE_ROW - 2, c, tile::AWNING);
    set(BASE_ROW - 1, c, tile::SHOP_MID);
    set(BASE_ROW, c, tile::BRICK_PLINTH);
  }
  set(BASE_ROW - 2, x0, tile::AWNING_LEFT);
  set(BASE_ROW - 2, x0 + s.width - 1, tile::AWNING_RIGHT);
  set(BASE_ROW - 1, x0, tile::SHOP_LEFT);
  set(BASE_ROW - 1, x0 + s.width - 1, tile::SHOP_RIGHT);
  set(BASE_ROW - 1, x0 + s.width / 2, tile::DOOR_TOP);
  set(BASE_ROW, x0 + s.width / 2, tile::DOOR_BOTTOM);
  set(BASE_ROW, x0 + 1, tile::FLOWER_BOX);
  set(BASE_ROW - 1, x0 + s.width - 2, tile::VENDING);
  set(BASE_ROW - 1, x0 + s.width - 1, tile::VENDING + 1);
  set(BASE_ROW, x0 + s.width - 2, tile::VENDING + 2);
  set(BASE_ROW, x0 + s.width - 1, tile::VENDING + 3);
}

void warehouse(const Segment& s, int x0) {
  roof(x0, s.width, s.roof, tile::CORNICE_EDGE);
  for (int row = s.roof + 1; row < BASE_ROW; ++row) {
    for (int c = x0; c < x0 + s.width; ++c) set(row, c, row == s.roof + 1 ? tile::METAL_PANEL : tile::CORRUGATED);
  }
  // A bay repeats every 5 blocks: a shutter 2 wide, a small window above the next column and a
  // hazard block after that. At width 14 the bays start at columns 1, 6 and 11, and the last
  // hazard block falls on column 14, the first of the next lot, which is painted later and covers
  // it.
  for (int c = x0 + 1; c + 1 < x0 + s.width; c += 5) {
    set(BASE_ROW - 1, c, tile::SHUTTER);
    set(BASE_ROW - 1, c + 1, tile::SHUTTER + 1);
    set(BASE_ROW, c, tile::SHUTTER + 2);
    set(BASE_ROW, c + 1, tile::SHUTTER + 3);
    set(BASE_ROW, c + 3, tile::HAZARD);
    set(s.roof + 2, c + 2, tile::SMALL_WINDOW_LIT);
  }
  set(s.roof + 2, x0, tile::PIPE_V);
  // Runs after the shutters, whose upper half is in row 7. The roof must be at row 3 or above, or
  // this pipe would cross them.
  for (int c = x0 + 1; c < x0 + s.width; ++c) set(s.roof + 3, c, tile::PIPE_H);
  set(BASE_ROW - 2, x0 + s.width - 2, tile::FIRE_ESCAPE_DECK);
  set(BASE_ROW - 1, x0 + s.width - 2, tile::LADDER);
}

// An open gap between buildings: the background shows above and through
// the fence.
void open_lot(const Segment& s, int x0, Rng& rng) {
  // The fence or grass goes down first across the lot, so that the bin, car, crate or lamp added
  // below replaces it where they stand.
  for (int c = x0; c < x0 + s.width; ++c) {
    switch (s.lot) {
      case Lot::ALLEY:
        set(BASE_ROW - 2, c, tile::CHAIN_FENCE_TOP);
        set(BASE_ROW - 1, c, tile::CHAIN_FENCE);
        set(BASE_ROW, c, tile::CHAIN_FENCE);
        break;
      case Lot::PARK:
        set(BASE_ROW - 1, c, tile::RAILING_TOP);
        set(BASE_ROW, c, (c - x0) % 4 == 0 ? tile::RAILING_POST : tile::RAILING);
        break;
      case Lot::CAR_PARK: set(BASE_ROW, c, tile::GRASS); break;
      // Only a yard gets here, since build_demo_map sends the other kinds of lot to their own
      // painters.
      default:
        set(BASE_ROW - 1, c, tile::PLANK_FENCE_TOP);
        set(BASE_ROW, c, tile::PLANK_FENCE);
        break;
    }
  }
  if (s.lot == Lot::ALLEY) {
    set(BASE_ROW, x0 + 1, tile::BIN_BOTTOM);
    set(BASE_ROW - 1, x0 + 1, tile::BIN_TOP);
  }
  if (s.lot == Lot::PARK) {
    // One tree every 4 blocks, with its bush in the column before or after the crown's left half.
    // In a park 9 wide the trees start at columns 1 and 5, clear of the lamp in column 8.
    for (int c = x0 + 1; c + 1 < x0 + s.width; c += 4) {
      set(BASE_ROW - 4, c, tile::TREE);
      set(BASE_ROW - 4, c + 1, tile::TREE + 1);
      set(BASE_ROW - 3, c, tile::TREE + 2);
      set(BASE_ROW - 3, c + 1, tile::TREE + 3);
      set(BASE_ROW - 2, c, tile::TREE_TRUNK);
      set(BASE_ROW - 1, c + 1 - random_below(rng, 2) * 2, tile::BUSH);
    }
    set(BASE_ROW - 3, x0 + s.width - 1, tile::LAMP_HEAD);
    set(BASE_ROW - 2, x0 + s.width - 1, tile::LAMP_POLE);
    set(BASE_ROW - 1, x0 + s.width - 1, tile::LAMP_POLE);
    set(BASE_ROW, x0 + s.width - 1, tile::LAMP_BASE);
  }
  if (s.lot == Lot::CAR_PARK) {
    // Centres the car, 4 blocks wide: in a lot of 8 it takes columns 2 to 5. The lot must be at
    // least 6 wide to leave its end blocks to the cone and the hydrant.
    int c = x0 + (s.width - 4) / 2;
    for (int k = 0; k < 4; ++k) {
      set(BASE_ROW - 1, c + k, tile::CAR + k);
      set(BASE_ROW, c + k, tile::CAR + 4 + k);
    }
    set(BASE_ROW, x0, tile::CONE);
    set(BASE_ROW, x0 + s.width - 1, tile::HYDRANT);
  }
  if (s.lot == Lot::YARD) {
    set(BASE_ROW - 1, x0 + 2, tile::BIG_CRATE);
    set(BASE_ROW - 1, x0 + 3, tile::BIG_CRATE + 1);
    set(BASE_ROW, x0 + 2, tile::BIG_CRATE + 2);
    set(BASE_ROW, x0 + 3, tile::BIG_CRATE + 3);
  }
}

void ground(int column, Rng& rng) {
  // The plain tile is listed twice, so it gets half of the picks and the other two a quarter each.
  static constexpr int pavement[] = {tile::PAVEMENT, tile::PAVEMENT, tile::PAVEMENT_B, tile::PAVEMENT_CRACKED};
  set(PAVEMENT_ROW, column, pavement[random_below(rng, 4)]);
  set(PAVEMENT_ROW + 1, column, pavement[random_below(rng, 4)]);
  set(KERB_ROW, column, tile::KERB_TOP);
  set(ROAD_ROW, column, column % 6 < 3 ? tile::ROAD_LINE : tile::ROAD);
  // Replaces the road tile just set, at columns 5, 22, 39 and so on; the drains replace the kerb
  // at 9, 22, 35.
  if (column % 17 == 5) set(ROAD_ROW, column, tile::MANHOLE);
  if (column % 13 == 9) set(KERB_ROW, column, tile::DRAIN);
}

// Enemies are spread by formula, without random numbers. The table's count must fit the trigger
// point's enemy array, as nothing here limits it; the largest in use is 9.
void add_wave(int slot, const Wave& w) {
  TriggerPoint& tp = level.trigger_points[slot];
  tp.stop_scroll = static_cast<uint8_t>(w.stop_scroll);
  tp.x = w.x;
  tp.max_at_once = static_cast<uint8_t>(w.max_at_once);
  tp.enemy_count = static_cast<uint8_t>(w.count);
  for (int k = 0; k < w.count; ++k) {
    EnemySlot& e = tp.enemies[k];
    e.kind = static_cast<uint8_t>(w.kinds[k % 4]);
    // Starts 3 further on for each wave and wraps to stay within 0 to 12: slot 4 begins at 12, and
    // its second enemy gets 0.
    e.entrance = static_cast<uint8_t>((slot * 3 + k) % 13);
    // The first three enemies of a wave get 0, the next three 1 and any later ones 2.
    e.difficulty = static_cast<uint8_t>(k < 3 ? 0 : (k < 6 ? 1 : 2));
    // Half come from the right edge of the view, half from the left.
    e.x = static_cast<int16_t>(k % 2 ? 330 + k * 4 : -24 - k * 2);
    e.y = 0;
    // Steps of 23 wrapped at 62 scatter the depths within 132 to 193: the first four enemies stand
    // at 132, 155, 178 and 139.
    e.z = static_cast<int16_t>(132 + (k * 23) % 62);
  }
}

}  // namespace

// `which` indexes the table unchecked and must be from 0 to DEMO_MAPS - 1. The call overwrites
// whatever `level` held and leaves the new map there.
std::vector<uint8_t> build_demo_map(int which) {
  const DemoMap& m = demo_maps[which];
  clear_level();
  reset_trigger_points();
  set_start_attributes();
  level.rows = VIEW_ROWS;
  level.length = 0;
  // Summed before any painting, because set() drops columns at or beyond the length.
  for (int i = 0; i < m.segment_count; ++i) level.length += m.segments[i].width;
  std::snprintf(level.tile_set_name, NAME_BYTES, "%s", "KVBLOX1.PCX");
  std::snprintf(level.background_name, NAME_BYTES, "%s", "DEFAULTB.PCX");
  std::snprintf(level.next_scene_name, NAME_BYTES, "%s", m.next_scene);
  level.transparency = 1;
  level.scroll_rate = m.scroll_rate;
  level.music = static_cast<uint8_t>(m.music);

  // A fixed seed for each map, 100 and 101, makes a rebuild repeat the same choices while the two
  // maps differ.
  Rng rng = seeded(static_cast<uint32_t>(100 + which));
  int x0 = 0;
  for (int i = 0; i < m.segment_count; ++i) {
    const Segment& s = m.segments[i];
    switch (s.lot) {
      case Lot::BRICK_HOUSE: house(s, x0, tile::BRICK, rng); break;
      case Lot::STONE_HOUSE: house(s, x0, tile::STONE, rng); break;
      case Lot::SHOP: shop(s, x0, rng, i); break;
      case Lot::WAREHOUSE: warehouse(s, x0); break;
      default: open_lot(s, x0, rng); break;
    }
    x0 += s.width;
  }
  // The ground rows, 9 to 12, lie below the buildings' rows, so neither paints over the other.
  // Moving this ahead of the lots would still change the picture, as the random draws would come
  // in another order.
  for (int c = 0; c < level.length; ++c) ground(c, rng);

  for (int i = 0; i < m.wave_count; ++i) add_wave(i, m.waves[i]);
  level.thing_count = static_cast<uint8_t>(m.thing_count);
  for (int i = 0; i < m.thing_count; ++i) {
    const ThingSpec& t = m.things[i];
    // The table gives x and z only; the member between them is 0 for each thing.
    level.things[i] = Thing{static_cast<int16_t>(t.x),       0,
                            static_cast<int16_t>(t.z),       static_cast<uint8_t>(t.type),
                            static_cast<uint8_t>(t.palette), static_cast<uint8_t>(t.contents)};
  }
  return encode_map(level);
}

}  // namespace grimlot::demo
