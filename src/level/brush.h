// Tile brushes: a rectangle of cells taken from the level, stamped back
// anywhere in it. Pure operations on a Level, so tools can use them too.
#pragma once

#include <cstdint>

#include "level/level.h"

namespace grimlot {

constexpr int BRUSH_MAX_COLUMNS = 64;
constexpr int BRUSH_MAX_ROWS = VIEW_ROWS;
// A cell the brush leaves as it is: where it was taken from held 254 or
// 255, which are map markers and never tiles.
constexpr uint8_t BRUSH_HOLE = 255;

struct Brush {
  int columns;
  int rows;
  uint8_t cells[BRUSH_MAX_ROWS * BRUSH_MAX_COLUMNS];  // row by row, `columns` apart
};

inline uint8_t brush_cell(const Brush& brush, int row, int column) { return brush.cells[row * brush.columns + column]; }

// The brush of one tile.
Brush single_tile_brush(uint8_t tile);

// Takes the rectangle between two cells of `lvl` (any two opposite
// corners, both inside the level) into `brush`, at most BRUSH_MAX_COLUMNS
// wide and BRUSH_MAX_ROWS high: a larger one keeps the corner at
// (from_column, from_row) and is cut towards the other. Returns 1 when it
// was cut.
int capture_brush(const Level& lvl, int from_column, int from_row, int to_column, int to_row, Brush* brush);

// Lays the brush with its top-left cell at (column, row); its cells that
// fall outside the level, and its holes, leave the level as it is.
void stamp_brush(Level& lvl, const Brush& brush, int column, int row);

// Whether a cell lines up with a brush laid at (origin_column, origin_row):
// a whole number of brush sizes away from it in both directions.
int brush_lines_up(const Brush& brush, int origin_column, int origin_row, int column, int row);

// Where a cell `offset` cells from the origin falls in a brush `size`
// cells long repeated from there: the remainder that is never negative, for
// cells left of or above the origin too.
int brush_phase(int offset, int size);

// The brush cell that lands on (column, row) when the brush is repeated
// from (origin_column, origin_row) in every direction.
uint8_t repeated_brush_cell(const Brush& brush, int origin_column, int origin_row, int column, int row);

}  // namespace grimlot
