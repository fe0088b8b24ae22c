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
// The brush under the pointer, or the rectangle a right drag would take,
// over the level view.
void draw_brush_preview();
// The panel's picture of the brush and its size, below "CURR".
void draw_brush_panel();

// No brush, no gesture under way, no columns selected.
void reset_tile_gestures();

}  // namespace grimlot
