// Flood fill: the area of equal tiles that share a side with the clicked
// cell, over the whole level, repainted at once.
#pragma once

#include "level/brush.h"
#include "level/level.h"

namespace grimlot {

// Fills the connected area of the tile at (column, row) (cells that share
// a side, across the whole level) with the brush repeated from that cell;
// a one-tile brush fills it with its tile. Works through an explicit list
// of cells, so any shape up to the whole map is filled without deep calls.
// Returns the number of cells in the area; 0 when (column, row) is outside
// the level or the one-tile brush holds the area's own tile, which then
// stays as it is.
int fill_area(Level& lvl, int column, int row, const Brush& brush);

}  // namespace grimlot
