#include "level/fill.h"

#include <cstring>
#include <vector>

namespace grimlot {

int fill_area(Level& lvl, int column, int row, const Brush& brush) {
  const int length = lvl.length;
  const int rows = lvl.rows;
  if (column < 0 || column >= length || row < 0 || row >= rows) return 0;
  const uint8_t target = lvl.tiles[row * length + column];
  if (brush.columns == 1 && brush.rows == 1 && brush.cells[0] == target) return 0;

  // The area is found whole before any cell changes, since a pattern may
  // hold the area's own tile.
  static uint8_t seen[MAX_LEVEL_CELLS];
  std::memset(seen, 0, static_cast<size_t>(rows) * length);
  std::vector<int> area;
  std::vector<int> waiting{row * length + column};
  seen[row * length + column] = 1;
  while (!waiting.empty()) {
    const int at = waiting.back();
    waiting.pop_back();
    area.push_back(at);
    const int c = at % length;
    const int neighbours[4] = {c > 0 ? at - 1 : -1, c + 1 < length ? at + 1 : -1, at >= length ? at - length : -1,
                               at + length < rows * length ? at + length : -1};
    for (const int next : neighbours)
      if (next >= 0 && !seen[next] && lvl.tiles[next] == target) {
        seen[next] = 1;
        waiting.push_back(next);
      }
  }
  for (const int at : area) {
    const uint8_t tile = repeated_brush_cell(brush, column, row, at % length, at / length);
    if (tile != BRUSH_HOLE) lvl.tiles[at] = tile;
  }
  return static_cast<int>(area.size());
}

}  // namespace grimlot
