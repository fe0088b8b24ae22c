// Columns put into a level and taken out of it, with everything that lies
// right of them moving along: the cells, the trigger points with their
// waves, the things, and the start and walk-to spots. The editor's
// Ctrl+Insert and Ctrl+Delete, the pasting and cutting of a stretch, and
// the map tool's `columns` all go through here.
#pragma once

#include "level/level.h"

namespace grimlot {

constexpr int MIN_COLUMNS_LEFT = 1;  // a level keeps at least one column

// Why the columns were not put in or taken out (or a stretch put in); the
// level is unchanged then.
enum class ColumnsRefusal {
  NONE,
  TOO_LONG,             // more columns than the store holds for the level's rows
  TOO_SHORT,            // the level would keep fewer than MIN_COLUMNS_LEFT
  OUTSIDE,              // the column lies outside the level, or the count is not positive
  THING_OUT_OF_FIELD,   // a thing's x would leave its 16-bit field
  SPOT_OUT_OF_FIELD,    // the start or walk-to spot's x would leave its 16-bit field
  TRIGGER_ON_FREE_MARK,  // a trigger point would land on x 9999, the mark of a free slot
  // Only a stretch put in (level/stretch.h) meets these.
  OTHER_ROWS,               // the stretch has another number of rows than the level
  TOO_MANY_TRIGGER_POINTS,  // more than 100 trigger points together
  TOO_MANY_THINGS           // more than 100 things together
};

// The level x at which the walk-to spot stands: its x is relative to the
// left edge of the level's last screen, where the player leaves the level.
int walk_to_level_x(const Level& lvl);

// The trigger points in use and the things whose x lies in columns
// column .. column + count - 1: what taking them out would remove.
int trigger_points_in_columns(const Level& lvl, int column, int count);
int things_in_columns(const Level& lvl, int column, int count);

// `count` empty columns (tile 0) before column `column` (0 .. length; at
// length they go at the end). Everything at level x 16 * column or right of
// it moves 16 * count pixels right.
ColumnsRefusal insert_columns(Level& lvl, int column, int count);
// Takes out columns column .. column + count - 1. Trigger points and
// things on them go; a start or walk-to spot on them moves to where the
// columns were; everything right of them moves 16 * count pixels left.
ColumnsRefusal delete_columns(Level& lvl, int column, int count);

}  // namespace grimlot
