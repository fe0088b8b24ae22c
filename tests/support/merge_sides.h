// Small edits of a level, as the editor makes them, for the merge tests'
// three sides.
#pragma once

#include <cstdint>
#include <vector>

#include "level/level.h"

namespace grimlot::testing {

// Another length, each row keeping its cells; new cells hold `fill` (the
// editor's are empty, tile 0).
inline void resize(Level& l, int length, int fill = 0) {
  std::vector<uint8_t> old(l.tiles, l.tiles + l.rows * l.length);
  const int old_length = l.length;
  l.length = length;
  for (int r = 0; r < l.rows; r++)
    for (int c = 0; c < length; c++)
      l.tiles[r * length + c] = c < old_length ? old[r * old_length + c] : static_cast<uint8_t>(fill);
}

inline uint8_t cell_of(const Level& l, int row, int column) { return l.tiles[row * l.length + column]; }
inline void set_cell(Level& l, int row, int column, int tile) {
  l.tiles[row * l.length + column] = static_cast<uint8_t>(tile);
}

// A wave of `enemies` at x, its slots kept in order of x.
inline void add_trigger_point(Level& l, int x, int enemies) {
  for (TriggerPoint& tp : l.trigger_points)
    if (tp.x == FREE_TRIGGER_X) {
      tp.x = x;
      tp.enemy_count = static_cast<uint8_t>(enemies);
      for (int e = 0; e < enemies; e++) tp.enemies[e] = EnemySlot{1, 2, 0, static_cast<int16_t>(e * 10), 0, 150};
      sort_trigger_points(l.trigger_points, 0, TRIGGER_POINT_SLOTS - 1);
      return;
    }
}

inline TriggerPoint* trigger_at(Level& l, int x) {
  for (TriggerPoint& tp : l.trigger_points)
    if (tp.x == x) return &tp;
  return nullptr;
}

inline int trigger_points_in_use(const Level& l) {
  int n = 0;
  for (const TriggerPoint& tp : l.trigger_points) n += tp.x != FREE_TRIGGER_X;
  return n;
}

inline void add_thing(Level& l, int x, int type) {
  l.things[l.thing_count++] = Thing{static_cast<int16_t>(x), 0, 150, static_cast<uint8_t>(type), 0, 0};
}

inline void remove_thing(Level& l, int index) {
  for (int i = index; i + 1 < l.thing_count; i++) l.things[i] = l.things[i + 1];
  l.things[--l.thing_count] = Thing{NOWHERE, NOWHERE, NOWHERE, 0, 0, 0};
}

inline int things_at(const Level& l, int x) {
  int n = 0;
  for (int i = 0; i < l.thing_count; i++) n += l.things[i].x == x;
  return n;
}

}  // namespace grimlot::testing
