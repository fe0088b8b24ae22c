// What the mouse does to the level in the editing pass: the left button
// paints the current tile or stamps the brush, Ctrl with it fills, Ctrl and
// Shift with it replace a tile in the whole level, the
// right button picks a tile or, dragged, takes a brush.
#pragma once

#include "level/brush.h"

namespace grimlot {

// Up, Down and Tab go back to one tile, the one held before the brush;
// read before the command keys, so the Tab that opens the tile chooser
// counts too. Returns 1 when Up or Down did it: that press steps no tile.
int leave_brush_on_tile_keys();
// Esc with a brush held goes back to one tile instead of quitting; 1 when
// it did.
int leave_brush_on_esc();
// The buttons' gestures on the cell under the pointer (which may lie
// outside the level).
void follow_mouse_on_level(int column, int row);

int brush_held();
const Brush& held_brush();

// What the drawing of the brush (brush_drawing) needs of the gestures.
struct BrushGesture {
  int taking;  // the right button is down: the rectangle below is being taken
  int take_column;
  int take_row;
  int take_to_column;
  int take_to_row;
  int brush_held;
  const Brush* brush;
  int pointer_column;  // the cell under the pointer in the last pass
  int pointer_row;
};
BrushGesture brush_gesture();
// Painting, picking and taking act only on cells of the level; a map with
// fewer than 13 rows has no cells below its last row.
int in_level(int column, int row);

// No brush, no gesture under way, no columns selected.
void reset_tile_gestures();

}  // namespace grimlot
