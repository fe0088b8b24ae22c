#include "level/level_columns.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace grimlot {
namespace {

// Where a level x goes when columns are put in or taken out: `from` is the
// first x that moves, `by` how far; an x in a gap taken out (from - |by| ..
// from - 1 with a negative `by`) lands at its start.
struct Shift {
  int from;
  int by;
  int64_t moved(int64_t x) const {
    if (x >= from) return x + by;
    if (by < 0 && x >= from + by) return from + by;
    return x;
  }
  int removes(int64_t x) const { return by < 0 && x >= from + by && x < from; }
};

int fits16(int64_t x) { return x >= INT16_MIN && x <= INT16_MAX; }
int in_use(const TriggerPoint& tp) { return tp.x != FREE_TRIGGER_X; }
int used_things(const Level& lvl) { return std::min(static_cast<int>(lvl.thing_count), THING_SLOTS); }

int64_t walk_to_base(int length) { return last_scroll_x(length, GAME_SCREEN_WIDTH); }

ColumnsRefusal check_positions(const Level& lvl, const Shift& shift, int new_length) {
  for (int i = 0; i < used_things(lvl); i++)
    if (!shift.removes(lvl.things[i].x) && !fits16(shift.moved(lvl.things[i].x)))
      return ColumnsRefusal::THING_OUT_OF_FIELD;
  if (!fits16(shift.moved(lvl.start_x)) || !fits16(shift.moved(walk_to_level_x(lvl)) - walk_to_base(new_length)))
    return ColumnsRefusal::SPOT_OUT_OF_FIELD;
  for (const TriggerPoint& tp : lvl.trigger_points)
    if (in_use(tp) && !shift.removes(tp.x) && shift.moved(tp.x) == FREE_TRIGGER_X)
      return ColumnsRefusal::TRIGGER_ON_FREE_MARK;
  return ColumnsRefusal::NONE;
}

// The cells laid out again for `new_length` columns a row: old column c
// lands at c + (c >= from ? by : 0) when it is kept; new cells are tile 0.
void move_cells(Level& lvl, int new_length, const Shift& columns) {
  const std::vector<uint8_t> old(lvl.tiles, lvl.tiles + lvl.rows * lvl.length);
  std::memset(lvl.tiles, 0, static_cast<size_t>(lvl.rows) * new_length);
  for (int r = 0; r < lvl.rows; r++)
    for (int c = 0; c < lvl.length; c++)
      if (!columns.removes(c)) lvl.tiles[r * new_length + columns.moved(c)] = old[r * lvl.length + c];
}

// Trigger points and things removed, the rest moved, the list kept in
// order and the things without a gap.
void move_positions(Level& lvl, const Shift& shift, int new_length) {
  const int64_t walk_to = shift.moved(walk_to_level_x(lvl));
  for (TriggerPoint& tp : lvl.trigger_points) {
    if (!in_use(tp)) continue;
    if (shift.removes(tp.x))
      free_trigger_point(tp);
    else
      tp.x = static_cast<int32_t>(shift.moved(tp.x));
  }
  sort_trigger_points(lvl.trigger_points, 0, TRIGGER_POINT_SLOTS - 1);
  int kept = 0;
  const int count = used_things(lvl);
  for (int i = 0; i < count; i++) {
    Thing t = lvl.things[i];
    if (shift.removes(t.x)) continue;
    t.x = static_cast<int16_t>(shift.moved(t.x));
    lvl.things[kept++] = t;
  }
  for (int i = kept; i < count; i++) lvl.things[i] = Thing{NOWHERE, NOWHERE, NOWHERE, 0, 0, 0};
  lvl.thing_count = static_cast<uint8_t>(kept + (lvl.thing_count - count));
  lvl.start_x = static_cast<int>(shift.moved(lvl.start_x));
  lvl.length = new_length;
  lvl.walk_to_x = static_cast<int>(walk_to - walk_to_base(new_length));
}

ColumnsRefusal move_columns(Level& lvl, int new_length, const Shift& columns) {
  const Shift pixels{columns.from * BLOCK_SIZE, columns.by * BLOCK_SIZE};
  const ColumnsRefusal refusal = check_positions(lvl, pixels, new_length);
  if (refusal != ColumnsRefusal::NONE) return refusal;
  move_cells(lvl, new_length, columns);
  move_positions(lvl, pixels, new_length);
  return ColumnsRefusal::NONE;
}

int count_removed(const Level& lvl, int column, int count, int things) {
  const Shift pixels{(column + count) * BLOCK_SIZE, -count * BLOCK_SIZE};
  int removed = 0;
  if (things) {
    for (int i = 0; i < used_things(lvl); i++) removed += pixels.removes(lvl.things[i].x);
  } else {
    for (const TriggerPoint& tp : lvl.trigger_points) removed += in_use(tp) && pixels.removes(tp.x);
  }
  return removed;
}

}  // namespace

int walk_to_level_x(const Level& lvl) { return static_cast<int>(walk_to_base(lvl.length) + lvl.walk_to_x); }

int trigger_points_in_columns(const Level& lvl, int column, int count) { return count_removed(lvl, column, count, 0); }
int things_in_columns(const Level& lvl, int column, int count) { return count_removed(lvl, column, count, 1); }

ColumnsRefusal insert_columns(Level& lvl, int column, int count) {
  if (count <= 0 || column < 0 || column > lvl.length) return ColumnsRefusal::OUTSIDE;
  if (static_cast<int64_t>(lvl.length) + count > MAX_LEVEL_CELLS / lvl.rows) return ColumnsRefusal::TOO_LONG;
  return move_columns(lvl, lvl.length + count, Shift{column, count});
}

ColumnsRefusal delete_columns(Level& lvl, int column, int count) {
  if (count <= 0 || column < 0 || column >= lvl.length || count > lvl.length - column) return ColumnsRefusal::OUTSIDE;
  if (lvl.length - count < MIN_COLUMNS_LEFT) return ColumnsRefusal::TOO_SHORT;
  return move_columns(lvl, lvl.length - count, Shift{column + count, -count});
}

}  // namespace grimlot
