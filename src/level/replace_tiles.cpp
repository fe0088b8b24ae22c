/*
 * Both replacements change tiles in place and return how many cells really changed, leaving marker
 * cells alone.
 */
#include "level/replace_tiles.h"

namespace grimlot {

TileReplacement no_replacement() {
  TileReplacement replacement;
  for (int t = 0; t < TILE_COUNT; t++) replacement.to[t] = static_cast<uint8_t>(t);
  return replacement;
}

int replace_tiles(Level& lvl, const TileReplacement& replacement) {
  int changed = 0;
  const int cells = lvl.rows * lvl.length;
  for (int i = 0; i < cells; i++) {
    const uint8_t tile = lvl.tiles[i];
    // The marker test comes first because a marker would index past the end of the table. Each
    // cell is looked up once by its old value, so a swap cannot undo itself.
    if (tile >= TILE_COUNT || replacement.to[tile] == tile) continue;
    lvl.tiles[i] = replacement.to[tile];
    changed++;
  }
  return changed;
}

int replace_tile_everywhere(Level& lvl, int column, int row, const Brush& brush) {
  if (column < 0 || column >= lvl.length || row < 0 || row >= lvl.rows) return 0;
  // Kept as a copy, since the loop may overwrite this very cell.
  const uint8_t found = lvl.tiles[row * lvl.length + column];
  if (found >= TILE_COUNT) return 0;
  int changed = 0;
  for (int r = 0; r < lvl.rows; r++) {
    uint8_t* line = lvl.tiles + r * lvl.length;
    for (int c = 0; c < lvl.length; c++) {
      if (line[c] != found) continue;
      const uint8_t tile = repeated_brush_cell(brush, column, row, c, r);
      if (tile == BRUSH_HOLE || tile == found) continue;
      line[c] = tile;
      changed++;
    }
  }
  return changed;
}

}  // namespace grimlot
