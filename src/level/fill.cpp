#include "level/fill.h"

#include <cstring>
#include <vector>

namespace grimlot {
namespace {

// A run of cells of one row, from `left` to `right`.
struct Span {
  int row;
  int left;
  int right;
};

struct Seed {
  int row;
  int column;
};

// Kept from fill to fill, so a fill allocates nothing once the first has run.
uint8_t seen[MAX_LEVEL_CELLS];
std::vector<Span> spans;
std::vector<Seed> waiting;

// Each run of unseen cells of `target` in row `row` between `left` and
// `right` waits to be widened into a span.
void look_along(const Level& lvl, int row, int left, int right, uint8_t target) {
  if (row < 0 || row >= lvl.rows) return;
  const uint8_t* tiles = lvl.tiles + row * lvl.length;
  const uint8_t* done = seen + row * lvl.length;
  int in_run = 0;
  for (int c = left; c <= right; c++) {
    const int fits = tiles[c] == target && !done[c];
    if (fits && !in_run) waiting.push_back(Seed{row, c});
    in_run = fits;
  }
}

// The area as spans: each seed is widened along its row as far as the
// tile goes, and the rows above and below are looked along its width.
void find_area(const Level& lvl, int column, int row, uint8_t target) {
  const int length = lvl.length;
  std::memset(seen, 0, static_cast<size_t>(lvl.rows) * length);
  spans.clear();
  waiting.assign(1, Seed{row, column});
  while (!waiting.empty()) {
    const Seed seed = waiting.back();
    waiting.pop_back();
    const uint8_t* tiles = lvl.tiles + seed.row * length;
    uint8_t* done = seen + seed.row * length;
    if (done[seed.column]) continue;
    int left = seed.column;
    int right = seed.column;
    while (left > 0 && tiles[left - 1] == target && !done[left - 1]) left--;
    while (right + 1 < length && tiles[right + 1] == target && !done[right + 1]) right++;
    std::memset(done + left, 1, right - left + 1);
    spans.push_back(Span{seed.row, left, right});
    look_along(lvl, seed.row - 1, left, right, target);
    look_along(lvl, seed.row + 1, left, right, target);
  }
}

}  // namespace

int fill_area(Level& lvl, int column, int row, const Brush& brush) {
  if (column < 0 || column >= lvl.length || row < 0 || row >= lvl.rows) return 0;
  const uint8_t target = lvl.tiles[row * lvl.length + column];
  const int one_tile = brush.columns == 1 && brush.rows == 1;
  if (one_tile && brush.cells[0] == target) return 0;

  // The area is found whole before any cell changes, since a pattern may
  // hold the area's own tile.
  find_area(lvl, column, row, target);
  int cells = 0;
  for (const Span& s : spans) {
    uint8_t* tiles = lvl.tiles + s.row * lvl.length;
    cells += s.right - s.left + 1;
    if (one_tile) {
      std::memset(tiles + s.left, brush.cells[0], s.right - s.left + 1);
      continue;
    }
    const uint8_t* pattern_row = brush.cells + brush_phase(s.row - row, brush.rows) * brush.columns;
    int in_pattern = brush_phase(s.left - column, brush.columns);
    for (int c = s.left; c <= s.right; c++) {
      if (pattern_row[in_pattern] != BRUSH_HOLE) tiles[c] = pattern_row[in_pattern];
      if (++in_pattern == brush.columns) in_pattern = 0;
    }
  }
  return cells;
}

}  // namespace grimlot
