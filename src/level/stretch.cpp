/*
 * Copying takes the cells, trigger points and things of a span of columns out of a level and makes
 * their positions relative to its left edge. Pasting first checks everything that could refuse,
 * then opens new columns, and only after that fills in the cells and adds the trigger points and
 * things at their new positions. Trigger points live in fixed slots with a mark for free ones,
 * while things form a packed list with a count, so the two are added in different ways.
 */
#include "level/stretch.h"

#include <algorithm>
#include <vector>

#include "level/level_columns.h"

namespace grimlot {
namespace {

int in_use(const TriggerPoint& tp) { return tp.x != FREE_TRIGGER_X; }
// The stored count is capped, so a level that claims more things than there are slots never leads
// a loop past the array.
int used_things(const Level& lvl) { return std::min(static_cast<int>(lvl.thing_count), THING_SLOTS); }
// The right edge is exclusive: with blocks of 16, column 10 and count 2 take x 160 to 191.
int on_columns(int64_t x, int column, int count) {
  return x >= column * BLOCK_SIZE && x < static_cast<int64_t>(column + count) * BLOCK_SIZE;
}

int trigger_points_in_use(const Level& lvl) {
  int n = 0;
  for (const TriggerPoint& tp : lvl.trigger_points) n += in_use(tp);
  return n;
}

// What the stretch itself brings, checked before anything changes.
ColumnsRefusal check_stretch(const Level& lvl, const Stretch& stretch, int column) {
  if (stretch.rows != lvl.rows) return ColumnsRefusal::OTHER_ROWS;
  if (trigger_points_in_use(lvl) + static_cast<int>(stretch.trigger_points.size()) > TRIGGER_POINT_SLOTS)
    return ColumnsRefusal::TOO_MANY_TRIGGER_POINTS;
  if (used_things(lvl) + static_cast<int>(stretch.things.size()) > THING_SLOTS) return ColumnsRefusal::TOO_MANY_THINGS;
  const int64_t left = static_cast<int64_t>(column) * BLOCK_SIZE;
  // A thing's x is 16 bits wide. With blocks of 16, column 2047 starts at 32752 and still has room
  // for x 15 (32767), but column 2048 starts at 32768 and refuses every thing.
  for (const Thing& t : stretch.things)
    if (left + t.x > INT16_MAX) return ColumnsRefusal::THING_OUT_OF_FIELD;
  // A point landing exactly on the free mark would count as an empty slot and be lost.
  for (const TriggerPoint& tp : stretch.trigger_points)
    if (left + tp.x == FREE_TRIGGER_X) return ColumnsRefusal::TRIGGER_ON_FREE_MARK;
  return ColumnsRefusal::NONE;
}

}  // namespace

Stretch copy_stretch(const Level& lvl, int column, int count) {
  Stretch s;
  s.rows = lvl.rows;
  s.columns = count;
  s.cells.resize(static_cast<size_t>(lvl.rows) * count);
  for (int r = 0; r < lvl.rows; r++)
    for (int c = 0; c < count; c++) s.cells[r * count + c] = lvl.tiles[r * lvl.length + column + c];
  const int left = column * BLOCK_SIZE;
  for (const TriggerPoint& tp : lvl.trigger_points)
    if (in_use(tp) && on_columns(tp.x, column, count)) {
      s.trigger_points.push_back(tp);
      s.trigger_points.back().x -= left;
    }
  for (int i = 0; i < used_things(lvl); i++)
    if (on_columns(lvl.things[i].x, column, count)) {
      s.things.push_back(lvl.things[i]);
      s.things.back().x = static_cast<int16_t>(lvl.things[i].x - left);
    }
  return s;
}

ColumnsRefusal paste_stretch(Level& lvl, const Stretch& stretch, int column) {
  if (column < 0 || column > lvl.length || stretch.columns <= 0) return ColumnsRefusal::OUTSIDE;
  const ColumnsRefusal refusal = check_stretch(lvl, stretch, column);
  if (refusal != ColumnsRefusal::NONE) return refusal;
  // The last step that can refuse. It must come before the copying, which counts on the new
  // columns being there and on lvl.length including them.
  const ColumnsRefusal inserted = insert_columns(lvl, column, stretch.columns);
  if (inserted != ColumnsRefusal::NONE) return inserted;
  for (int r = 0; r < lvl.rows; r++)
    std::copy_n(&stretch.cells[r * stretch.columns], stretch.columns, &lvl.tiles[r * lvl.length + column]);
  const int left = column * BLOCK_SIZE;
  // Free slots may lie between used ones, so the points go wherever there is room and are sorted
  // afterwards. check_stretch has made sure there are enough.
  size_t next = 0;
  for (TriggerPoint& tp : lvl.trigger_points)
    if (!in_use(tp) && next < stretch.trigger_points.size()) {
      tp = stretch.trigger_points[next++];
      tp.x += left;
    }
  sort_trigger_points(lvl.trigger_points, 0, TRIGGER_POINT_SLOTS - 1);
  // The pasted things go in before the first thing at or right of the
  // stretch, so a list in x order stays in order.
  std::vector<Thing> things(lvl.things, lvl.things + used_things(lvl));
  auto at = std::find_if(things.begin(), things.end(), [left](const Thing& t) { return t.x >= left; });
  for (const Thing& t : stretch.things) {
    // insert may move the vector's storage, so the position is taken anew from its result.
    // Stepping past the new item keeps the stretch's own order: with left at 160, things at 5 and
    // 20 go between 40 and 300 as 165 and 180.
    at = things.insert(at, t) + 1;
    (at - 1)->x = static_cast<int16_t>(t.x + left);
  }
  std::copy(things.begin(), things.end(), lvl.things);
  lvl.thing_count = static_cast<uint8_t>(lvl.thing_count + stretch.things.size());
  return ColumnsRefusal::NONE;
}

}  // namespace grimlot
