// Find and replace: every cell of one tile in the whole level becomes
// another, for the editor's Ctrl+Shift+click and the map tool's batch.
#pragma once

#include <cstdint>

#include "level/brush.h"
#include "level/level.h"

namespace grimlot {

// What each tile number becomes; a tile not replaced becomes itself.
// Cells holding 254 or 255 are map markers and are never touched.
struct TileReplacement {
  uint8_t to[TILE_COUNT];
};

TileReplacement no_replacement();

// Replaces every cell of the level at once by the table, so 19=58 and
// 58=19 swap the two. Returns the number of cells that changed.
int replace_tiles(Level& lvl, const TileReplacement& replacement);

// Every cell that holds the tile of (column, row) takes the brush repeated
// from that cell (a one-tile brush: its tile; a hole leaves the cell).
// Returns the number of cells that changed; 0 when (column, row) is outside
// the level or holds a marker.
int replace_tile_everywhere(Level& lvl, int column, int row, const Brush& brush);

}  // namespace grimlot
