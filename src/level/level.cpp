/*
 * Answers range questions about a level and puts its data into an empty or starting state.
 * Clearing and sorting work on what the caller passes, while reset_trigger_points and
 * set_start_attributes write the global level. clear_level zeroes every attribute, so the starting
 * spots and depth band must be set after it.
 */
#include "level/level.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "level/middle_pivot_sort.h"

namespace grimlot {

// The store is part of the program image: it is reserved before main runs,
// so reserving it can never fail at start-up.
Level level;

int item_frame(int type) {
  if (type < 0 || type >= ITEM_KINDS) return -1;
  return item_frames[type];
}

bool is_container(int type) { return type >= 0 && type < ITEM_KINDS && item_table[type].item_class == CONTAINER_CLASS; }

bool same_enemy(const EnemySlot& a, const EnemySlot& b) {
  // Compared by field, since the padding byte before x may differ between equal enemies.
  return a.kind == b.kind && a.entrance == b.entrance && a.difficulty == b.difficulty && a.x == b.x && a.y == b.y &&
         a.z == b.z;
}

int last_scroll_x(int length, int view_width) { return length * BLOCK_SIZE - view_width; }

bool in_depth_band(const Level& lvl, int z) { return z >= lvl.top_end_z && z <= lvl.bottom_end_z; }

int within_depth_band(const Level& lvl, int z) {
  // std::clamp needs low <= high, so the upper bound is raised to the top end: 150..100 holds
  // every z at 150.
  return std::clamp(z, lvl.top_end_z, std::max(lvl.top_end_z, lvl.bottom_end_z));
}

bool trigger_point_in_reach(int x, int length) {
  const int last = last_scroll_x(length, GAME_SCREEN_WIDTH);
  // A 10-block level gives 160 - 320 = -160, taken as 0, so a point at x 0 still counts.
  return x <= (last < 0 ? 0 : last);
}

bool thing_in_reach(int x, int length) { return x >= 0 && x < length * BLOCK_SIZE; }

void announce_level_store() { std::printf("Memory for level allocated.\n"); }

void clear_level(Level& lvl) {
  std::memset(lvl.tiles, 0, sizeof lvl.tiles);
  // Goes through the table's member pointers, so an attribute left out of attribute_fields would
  // keep its old value.
  for (const AttributeField& a : attribute_fields) lvl.*a.field = 0;
  lvl.music = 0;
  lvl.thing_count = 0;
  for (Thing& t : lvl.things) t = Thing{NOWHERE, NOWHERE, NOWHERE, 0, 0, 0};
}

void free_trigger_point(TriggerPoint& tp) {
  tp.stop_scroll = 0;
  tp.x = FREE_TRIGGER_X;
  tp.max_at_once = 0;
  tp.enemy_count = 0;
  for (EnemySlot& e : tp.enemies) e = EnemySlot{0, 0, 0, 0, 0, FRESH_ENEMY_Z};
}

void reset_trigger_points() {
  for (TriggerPoint& tp : level.trigger_points) free_trigger_point(tp);
}

void sort_trigger_points(TriggerPoint* slots, int first, int last) {
  middle_pivot_sort(slots, first, last, [](const TriggerPoint& tp) { return tp.x; });
}

void set_start_attributes() {
  level.start_x = 32;
  level.start_y = 0;
  level.start_z = 160;
  level.walk_to_x = 360;
  level.walk_to_y = 0;
  level.walk_to_z = 160;
  level.top_end_z = 128;
  level.bottom_end_z = 199;
}

}  // namespace grimlot
