#include "app/tile_gestures.h"

#include "app/stretch_selection.h"

#include <allegro.h>

#include <algorithm>

#include "level/cell_line.h"
#include "level/fill.h"
#include "level/level.h"
#include "level/replace_tiles.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/undo.h"

namespace grimlot {
namespace {

constexpr int LEFT_BUTTON = 1;
constexpr int RIGHT_BUTTON = 2;

struct Gestures {
  int brush_held;
  Brush brush;
  int buttons_before;  // the buttons as the last pass saw them
  int filling;         // the left button went down with Ctrl; nothing more until it comes up
  int stroke_column;   // where the left button went down: the brush's grid starts there
  int stroke_row;
  int sample_column;  // the stroke's cell in the last pass
  int sample_row;
  int stamp_column;  // the stamp of the grid laid last
  int stamp_row;
  int tile_before_brush;  // the current tile when the brush was taken
  int taking;             // the right button is down: a pick, or a brush being taken
  int take_column;
  int take_row;
  int take_to_column;
  int take_to_row;
  int pointer_column;
  int pointer_row;
};

Gestures gestures;

Brush brush_in_hand() {
  return gestures.brush_held ? gestures.brush : single_tile_brush(static_cast<uint8_t>(current_tile));
}

// Ctrl and the left button going down on a cell fill its area: one step to
// undo, and none when nothing changed.
void fill_from(int column, int row) {
  begin_change();
  const int cells = fill_area(level, column, row, brush_in_hand());
  end_change(FILL_STEP);
  if (cells > 0) set_status("FILLED %d CELLS.", cells);
}

// Ctrl+Shift and the left button going down on a cell replace its tile in
// the whole level: one step to undo, and none when nothing changed.
void replace_from(int column, int row) {
  if (!in_level(column, row)) return;
  begin_change();
  const int cells = replace_tile_everywhere(level, column, row, brush_in_hand());
  end_change(REPLACE_STEP);
  set_status("REPLACED %d CELLS.", cells);
}

// Lays what the stroke puts on one cell it crosses: the tile, or the stamp
// of the stroke's grid that holds the cell. The grid starts where the
// stroke began, so a drag lays the brush side by side without overlaps.
void paint_stroke_cell(int column, int row) {
  if (!gestures.brush_held) {
    if (in_level(column, row)) cell(row, column) = static_cast<uint8_t>(current_tile);
    return;
  }
  const Brush& brush = gestures.brush;
  const int stamp_column = column - brush_phase(column - gestures.stroke_column, brush.columns);
  const int stamp_row = row - brush_phase(row - gestures.stroke_row, brush.rows);
  if (stamp_column == gestures.stamp_column && stamp_row == gestures.stamp_row) return;
  stamp_brush(level, brush, stamp_column, stamp_row);
  gestures.stamp_column = stamp_column;
  gestures.stamp_row = stamp_row;
}

// All the left button paints from going down to going up is one step to
// undo. The pointer is read once a pass, so a quick drag jumps cells: the
// stroke paints every cell on the line from the last pass's cell to this
// one's.
void follow_left_button(int column, int row, int held, int went_down) {
  if (went_down && ctrl_held()) {
    gestures.filling = 1;
    if (shift_held())
      replace_from(column, row);
    else
      fill_from(column, row);
  }
  if (!held) gestures.filling = 0;
  follow_paint_stroke(held && !gestures.filling);
  if (!held || gestures.filling) return;
  if (went_down) {
    gestures.stroke_column = gestures.sample_column = column;
    gestures.stroke_row = gestures.sample_row = row;
    gestures.stamp_column = column - 1;  // no stamp laid yet
  }
  for_each_cell_on_line(gestures.sample_column, gestures.sample_row, column, row, paint_stroke_cell);
  gestures.sample_column = column;
  gestures.sample_row = row;
}

// Back to one tile: the one held before the brush was taken.
void put_brush_down() {
  if (!gestures.brush_held) return;
  gestures.brush_held = 0;
  current_tile = gestures.tile_before_brush;
  status_message = "";
}

// Undo and redo may change the level's size while the right button is
// held: the rectangle being taken stays inside it.
void keep_take_in_level() {
  gestures.take_column = std::clamp(gestures.take_column, 0, level.length - 1);
  gestures.take_row = std::clamp(gestures.take_row, 0, level.rows - 1);
  gestures.take_to_column = std::clamp(gestures.take_to_column, 0, level.length - 1);
  gestures.take_to_row = std::clamp(gestures.take_to_row, 0, level.rows - 1);
}

// The right button going down picks the cell's tile, as a single click
// always has; released on another cell, it takes the rectangle between
// the two as the brush. Dragged beyond the level, it takes up to its edge.
void follow_right_button(int column, int row, int held, int went_down) {
  if (went_down && in_level(column, row)) {
    if (gestures.brush_held)
      put_brush_down();
    else
      gestures.tile_before_brush = current_tile;
    current_tile = cell(row, column);
    gestures.taking = 1;
    gestures.take_column = gestures.take_to_column = column;
    gestures.take_row = gestures.take_to_row = row;
  }
  if (!gestures.taking) return;
  keep_take_in_level();
  if (held) {
    gestures.take_to_column = std::clamp(column, 0, level.length - 1);
    gestures.take_to_row = std::clamp(row, 0, level.rows - 1);
    return;
  }
  gestures.taking = 0;
  if (gestures.take_to_column == gestures.take_column && gestures.take_to_row == gestures.take_row) return;
  const int cut = capture_brush(level, gestures.take_column, gestures.take_row, gestures.take_to_column,
                                gestures.take_to_row, &gestures.brush);
  gestures.brush_held = 1;
  current_tile = gestures.tile_before_brush;
  if (cut)
    set_status("BRUSH CUT TO %d X %d (AT MOST %d X %d).", gestures.brush.columns, gestures.brush.rows,
               BRUSH_MAX_COLUMNS, BRUSH_MAX_ROWS);
  else
    set_status("BRUSH OF %d X %d TILES.", gestures.brush.columns, gestures.brush.rows);
}

}  // namespace

int leave_brush_on_tile_keys() {
  if (!gestures.brush_held) return 0;
  const int up_or_down = key_down(KEY_UP) || key_down(KEY_DOWN);
  if (!up_or_down && !key_down(KEY_TAB)) return 0;
  put_brush_down();
  // The press that put the brush down is the first step of a held key, so
  // holding it on steps from the tile at the usual pace.
  if (up_or_down) key_repeat_count = 1;
  return up_or_down;
}

int leave_brush_on_esc() {
  if (!gestures.brush_held) return 0;
  put_brush_down();
  return 1;
}

void follow_mouse_on_level(int column, int row) {
  const int buttons = platform->mouse_buttons();
  const int went_down = buttons & ~gestures.buttons_before;
  gestures.buttons_before = buttons;
  gestures.pointer_column = column;
  gestures.pointer_row = row;
  follow_left_button(column, row, buttons & LEFT_BUTTON, went_down & LEFT_BUTTON);
  if (!follow_stretch_selection(column, buttons & RIGHT_BUTTON, went_down & RIGHT_BUTTON))
    follow_right_button(column, row, buttons & RIGHT_BUTTON, went_down & RIGHT_BUTTON);
}

int brush_held() { return gestures.brush_held; }
const Brush& held_brush() { return gestures.brush; }

int in_level(int column, int row) { return column >= 0 && column < level.length && row >= 0 && row < level.rows; }

BrushGesture brush_gesture() {
  return BrushGesture{gestures.taking,      gestures.take_column,    gestures.take_row,      gestures.take_to_column,
                      gestures.take_to_row, gestures.brush_held,     &gestures.brush,        gestures.pointer_column,
                      gestures.pointer_row};
}

void reset_tile_gestures() {
  gestures = Gestures{};
  clear_stretch_selection();
}

}  // namespace grimlot
