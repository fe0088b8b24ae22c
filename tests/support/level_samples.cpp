/*
 * Fills a caller's level in place with values computed from each index, and compares two levels
 * slot by slot. Because neighbouring slots mostly differ, a value that is dropped, shifted or
 * swapped on the way through a file shows up in the comparison. The comparison also covers unused
 * cells and slots, so make_rich_level first puts those into a known state.
 */
#include "support/level_samples.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace grimlot::testing {

// Sets only the size, the cells in use, the trigger points and the things. Names, attributes and
// music stay as the caller left them.
void make_longest_level(Level& lvl) {
  // The division rounds down, so rows times length never exceeds the tile store.
  constexpr int longest = MAX_LEVEL_CELLS / VIEW_ROWS;  // 5041 blocks
  lvl.rows = VIEW_ROWS;
  lvl.length = longest;
  for (int r = 0; r < VIEW_ROWS; r++)
    for (int c = 0; c < longest; c++) lvl.tiles[r * longest + c] = static_cast<uint8_t>((r * 7 + c * 13) % TILE_COUNT);
  for (int i = 0; i < TRIGGER_POINT_SLOTS; i++) {
    TriggerPoint& tp = lvl.trigger_points[i];
    tp.stop_scroll = static_cast<uint8_t>(i % 2);
    tp.x = i * 800 + 100;
    tp.max_at_once = 4;
    tp.enemy_count = ENEMY_SLOTS;
    for (int e = 0; e < ENEMY_SLOTS; e++)
      tp.enemies[e] =
          EnemySlot{static_cast<uint8_t>(e % 24),       static_cast<uint8_t>(e % 13), static_cast<uint8_t>(e % 3),
                    static_cast<int16_t>(e * 20 - 100), static_cast<int16_t>(-e),     static_cast<int16_t>(130 + e)};
  }
  lvl.thing_count = THING_SLOTS;
  // Types run from 1 to 6, so no thing has type 0. The last of the 100 things has x 29700, which
  // still fits 16 bits.
  for (int i = 0; i < THING_SLOTS; i++)
    lvl.things[i] = Thing{static_cast<int16_t>(i * 300),      0,
                          static_cast<int16_t>(140 + i % 50), static_cast<uint8_t>(1 + i % 6),
                          static_cast<uint8_t>(i % 200),      static_cast<uint8_t>(i % 7)};
}

void make_rich_level(Level& lvl) {
  // Clears the whole store, not just the 325 cells used below, because expect_same_level compares
  // all of it.
  std::memset(lvl.tiles, 0, sizeof lvl.tiles);
  lvl.rows = VIEW_ROWS;
  lvl.length = 25;
  for (int i = 0; i < lvl.rows * lvl.length; i++) lvl.tiles[i] = static_cast<uint8_t>(i * 37 % TILE_COUNT);
  for (TriggerPoint& tp : lvl.trigger_points) {
    tp = TriggerPoint{};
    tp.x = FREE_TRIGGER_X;
    for (EnemySlot& e : tp.enemies) e = EnemySlot{0, 0, 0, 0, 0, FRESH_ENEMY_Z};
  }
  // Assigning a trigger point replaces its enemies too, so the enemies have to be filled in
  // afterwards.
  lvl.trigger_points[0] = TriggerPoint{1, 320, 3, 2, {}};
  lvl.trigger_points[0].enemies[0] = EnemySlot{5, 2, 1, -40, -12, 150};
  lvl.trigger_points[0].enemies[1] = EnemySlot{23, 12, 2, 300, 0, 190};
  lvl.trigger_points[7] = TriggerPoint{0, 65535, 6, 16, {}};
  // Steps inward from both ends of the 16-bit range: enemy 0 has x -32768 and y 32767, enemy 3 has
  // -32765 and 32764.
  for (int i = 0; i < ENEMY_SLOTS; i++)
    lvl.trigger_points[7].enemies[i] =
        EnemySlot{static_cast<uint8_t>(i),          static_cast<uint8_t>(i % 13),    static_cast<uint8_t>(i % 3),
                  static_cast<int16_t>(-32768 + i), static_cast<int16_t>(32767 - i), static_cast<int16_t>(i * 10)};
  // The bytes after each terminator are compared as well, so they are zeroed before the shorter
  // names go in.
  std::memset(lvl.tile_set_name, 0, NAME_BYTES);
  std::memset(lvl.next_scene_name, 0, NAME_BYTES);
  std::memset(lvl.background_name, 0, NAME_BYTES);
  std::snprintf(lvl.tile_set_name, NAME_BYTES, "%s", "TILES2.PCX");
  std::snprintf(lvl.next_scene_name, NAME_BYTES, "%s", "LEVEL12.MAP");
  std::snprintf(lvl.background_name, NAME_BYTES, "%s", "SKY_1-A.PCX");
  // The counter gives each attribute its own value, so two swapped fields are noticed. A U8 field
  // listed first gets 249; an S16 field gets -29997 when third and 30004 when fourth. An S8 value
  // stays in range up to the 28th field, which would get -128.
  int n = 0;
  for (const AttributeField& a : attribute_fields) {
    n++;
    switch (a.width) {
      case AttributeWidth::U8: lvl.*a.field = 250 - n; break;
      case AttributeWidth::S8: lvl.*a.field = -100 - n; break;
      case AttributeWidth::S16: lvl.*a.field = n % 2 ? -30000 + n : 30000 + n; break;
    }
  }
  lvl.transparency = 1;
  lvl.music = 4;
  lvl.thing_count = 5;
  // Empties all slots first, so those past the five in use hold known values. Of the five, only
  // the third (x 160, type 3) has contents.
  for (Thing& t : lvl.things) t = Thing{NOWHERE, NOWHERE, NOWHERE, 0, 0, 0};
  for (int i = 0; i < lvl.thing_count; i++)
    lvl.things[i] =
        Thing{static_cast<int16_t>(40 + 60 * i), static_cast<int16_t>(-3 * i), static_cast<int16_t>(130 + i),
              static_cast<uint8_t>(i + 1),       static_cast<uint8_t>(i * 40), static_cast<uint8_t>(i == 2 ? 6 : 0)};
}

// Uses EXPECT throughout, so one run reports every difference instead of stopping at the first.
// All slots are compared, whatever the counts say.
void expect_same_level(const Level& a, const Level& b) {
  EXPECT_EQ(a.rows, b.rows);
  EXPECT_EQ(a.length, b.length);
  EXPECT_EQ(std::memcmp(a.tiles, b.tiles, sizeof a.tiles), 0) << "tile store differs";
  for (int i = 0; i < TRIGGER_POINT_SLOTS; i++) {
    const TriggerPoint& p = a.trigger_points[i];
    const TriggerPoint& q = b.trigger_points[i];
    EXPECT_EQ(p.stop_scroll, q.stop_scroll) << "trigger point " << i;
    EXPECT_EQ(p.x, q.x) << "trigger point " << i;
    EXPECT_EQ(p.max_at_once, q.max_at_once) << "trigger point " << i;
    EXPECT_EQ(p.enemy_count, q.enemy_count) << "trigger point " << i;
    for (int e = 0; e < ENEMY_SLOTS; e++) {
      const EnemySlot& s = p.enemies[e];
      const EnemySlot& t = q.enemies[e];
      // Compared member by member, since a memcmp of the struct would also look at any padding
      // bytes.
      EXPECT_TRUE(s.kind == t.kind && s.entrance == t.entrance && s.difficulty == t.difficulty && s.x == t.x &&
                  s.y == t.y && s.z == t.z)
          << "trigger point " << i << " enemy " << e;
    }
  }
  EXPECT_EQ(std::memcmp(a.tile_set_name, b.tile_set_name, NAME_BYTES), 0);
  EXPECT_EQ(std::memcmp(a.next_scene_name, b.next_scene_name, NAME_BYTES), 0);
  EXPECT_EQ(std::memcmp(a.background_name, b.background_name, NAME_BYTES), 0);
  // The table's member pointers reach each attribute, so a field added to the table is compared
  // without a change here.
  for (const AttributeField& f : attribute_fields) EXPECT_EQ(a.*f.field, b.*f.field) << f.label;
  EXPECT_EQ(a.music, b.music);
  EXPECT_EQ(a.thing_count, b.thing_count);
  for (int i = 0; i < THING_SLOTS; i++) {
    const Thing& s = a.things[i];
    const Thing& t = b.things[i];
    EXPECT_TRUE(s.x == t.x && s.y == t.y && s.z == t.z && s.type == t.type && s.palette == t.palette &&
                s.contents == t.contents)
        << "thing " << i;
  }
}

}  // namespace grimlot::testing
