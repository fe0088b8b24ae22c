#include "app/brush_drawing.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>

#include "app/tile_gestures.h"
#include "draw/font.h"
#include "draw/level_view.h"
#include "draw/reduced_tiles.h"
#include "level/level.h"
#include "level/tileset.h"
#include "modes/chooser_frame.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"

namespace grimlot {
namespace {

constexpr int PANEL_PICTURE_Y = 16;
constexpr int PANEL_PICTURE_W = FRAME_W - PANEL_X;
constexpr int PANEL_PICTURE_H = BLOCK_SIZE;
constexpr int PANEL_SIZE_Y = 34;
constexpr int PANEL_TEXT_BYTES = 8;

// An outline in the highlight colour around the cells from (column, row),
// `columns` x `rows`, as far as the level reaches.
void outline_cells(int column, int row, int columns, int rows) {
  const int last_column = std::min(column + columns, static_cast<int>(level.length)) - 1;
  const int last_row = std::min(row + rows, static_cast<int>(level.rows)) - 1;
  if (last_column < column || last_row < row) return;
  rect(double_buffer, column * BLOCK_SIZE - scroll_x, row * BLOCK_SIZE, (last_column + 1) * BLOCK_SIZE - 1 - scroll_x,
       (last_row + 1) * BLOCK_SIZE - 1, CHOOSER_HIGHLIGHT_COLOUR);
}

}  // namespace

// The rectangle being taken shows as it will be cut; a held brush shows
// its tiles where it would land, inside the level.
void draw_brush_preview() {
  const BrushGesture g = brush_gesture();
  if (g.taking) {
    Brush taken;
    capture_brush(level, g.take_column, g.take_row, g.take_to_column, g.take_to_row, &taken);
    const int left = g.take_to_column >= g.take_column ? g.take_column : g.take_column - taken.columns + 1;
    const int top = g.take_to_row >= g.take_row ? g.take_row : g.take_row - taken.rows + 1;
    outline_cells(left, top, taken.columns, taken.rows);
    return;
  }
  if (!g.brush_held || !in_level(g.pointer_column, g.pointer_row)) return;
  const Brush& brush = *g.brush;
  for (int r = 0; r < brush.rows; r++)
    for (int c = 0; c < brush.columns; c++)
      if (in_level(g.pointer_column + c, g.pointer_row + r))
        draw_tile((g.pointer_column + c) * BLOCK_SIZE - scroll_x, (g.pointer_row + r) * BLOCK_SIZE,
                  brush_cell(brush, r, c));
  outline_cells(g.pointer_column, g.pointer_row, brush.columns, brush.rows);
}

// "BRSH", the brush in its tiles' colours, as large as fits, and its size
// as "W" and "H" lines.
void draw_brush_panel() {
  const Brush& brush = held_brush();
  draw_text(PANEL_X, GLYPH_SIZE, "BRSH");
  const int scale = std::max(1, std::min(PANEL_PICTURE_W / brush.columns, PANEL_PICTURE_H / brush.rows));
  const int columns = std::min(brush.columns, PANEL_PICTURE_W / scale);
  const int rows = std::min(brush.rows, PANEL_PICTURE_H / scale);
  const int left = PANEL_X + (PANEL_PICTURE_W - columns * scale) / 2;
  const int top = PANEL_PICTURE_Y + (PANEL_PICTURE_H - rows * scale) / 2;
  draw_reduced_cells(double_buffer, left, top, scale, brush.cells, brush.columns, columns, rows,
                     reduced_tile_colours(tile_set, level_palette));
  char text[PANEL_TEXT_BYTES];
  std::snprintf(text, sizeof text, "W%3d", brush.columns);
  draw_text(PANEL_X, PANEL_SIZE_Y, text);
  std::snprintf(text, sizeof text, "H%3d", brush.rows);
  draw_text(PANEL_X, PANEL_SIZE_Y + GLYPH_SIZE, text);
}

}  // namespace grimlot
