// A stretch: whole columns of a level with everything on them (the cells,
// the trigger points with their waves, the things), taken out of one level
// and put into another, or the same one elsewhere, as new columns.
#pragma once

#include <cstdint>
#include <vector>

#include "level/level.h"
#include "level/level_columns.h"

namespace grimlot {

// Positions are relative to the stretch's left edge: a trigger point or
// thing at level x 16 * column + 5 is held at x 5.
struct Stretch {
  int rows = 0;
  int columns = 0;
  std::vector<uint8_t> cells;  // rows x columns, row by row
  std::vector<TriggerPoint> trigger_points;
  std::vector<Thing> things;
};

// Columns column .. column + count - 1 of the level (within it) with the
// trigger points in use and the things whose x lies on them.
Stretch copy_stretch(const Level& lvl, int column, int count);
// The stretch's columns put in before `column`, everything right of it
// moving along, and its trigger points and things added; all of it or,
// refused, nothing.
ColumnsRefusal paste_stretch(Level& lvl, const Stretch& stretch, int column);

}  // namespace grimlot
