/*
 * Copies a rectangle of level cells into a brush and lays it back, once or as a repeating pattern.
 * Brush cells are packed by the brush's own column count, not the maximum, so capture sets the
 * size before filling them. Capture turns map markers into holes, which stamping then skips.
 */
#include "level/brush.h"

#include <algorithm>

namespace grimlot {
namespace {

// The far corner along one side, at most `limit` cells from `from`.
int clamped_end(int from, int to, int limit, int* cut) {
  // With limit 64, from 10 to 80 spans 71 cells, so the end becomes 73: 10 to 73 is 64 cells.
  if (to - from >= limit) {
    *cut = 1;
    return from + limit - 1;
  }
  if (from - to >= limit) {
    *cut = 1;
    return from - limit + 1;
  }
  return to;
}

}  // namespace

// C++ remainders take the sign of the offset: -1 in a size of 4 gives -1, then 3. The size must
// not be 0.
int brush_phase(int offset, int size) {
  const int r = offset % size;
  return r < 0 ? r + size : r;
}

Brush single_tile_brush(uint8_t tile) {
  Brush brush{};
  brush.columns = 1;
  brush.rows = 1;
  brush.cells[0] = tile;
  return brush;
}

int capture_brush(const Level& lvl, int from_column, int from_row, int to_column, int to_row, Brush* brush) {
  int cut = 0;
  // Cut before the left and top are taken, so the starting corner stays put when dragging
  // backwards: from 100 to 20 keeps columns 37 to 100.
  to_column = clamped_end(from_column, to_column, BRUSH_MAX_COLUMNS, &cut);
  to_row = clamped_end(from_row, to_row, BRUSH_MAX_ROWS, &cut);
  const int left = std::min(from_column, to_column);
  const int top = std::min(from_row, to_row);
  brush->columns = std::abs(to_column - from_column) + 1;
  brush->rows = std::abs(to_row - from_row) + 1;
  for (int r = 0; r < brush->rows; r++)
    for (int c = 0; c < brush->columns; c++) {
      const uint8_t tile = lvl.tiles[(top + r) * lvl.length + left + c];
      brush->cells[r * brush->columns + c] = tile < TILE_COUNT ? tile : BRUSH_HOLE;
    }
  return cut;
}

void stamp_brush(Level& lvl, const Brush& brush, int column, int row) {
  const int first_row = std::max(row, 0);
  const int end_row = std::min(row + brush.rows, static_cast<int>(lvl.rows));
  const int first_column = std::max(column, 0);
  const int end_column = std::min(column + brush.columns, static_cast<int>(lvl.length));
  for (int r = first_row; r < end_row; r++)
    for (int c = first_column; c < end_column; c++) {
      // Indexed from the unclipped corner: a brush laid at column -2 shows its column 2 at level
      // column 0.
      const uint8_t tile = brush_cell(brush, r - row, c - column);
      if (tile != BRUSH_HOLE) lvl.tiles[r * lvl.length + c] = tile;
    }
}

int brush_lines_up(const Brush& brush, int origin_column, int origin_row, int column, int row) {
  return brush_phase(column - origin_column, brush.columns) == 0 && brush_phase(row - origin_row, brush.rows) == 0;
}

uint8_t repeated_brush_cell(const Brush& brush, int origin_column, int origin_row, int column, int row) {
  return brush_cell(brush, brush_phase(row - origin_row, brush.rows),
                    brush_phase(column - origin_column, brush.columns));
}

}  // namespace grimlot
