// P: a repeating pattern of up to 8 tiles laid along a run of equal tiles.
#pragma once

namespace grimlot {

constexpr int MAX_PATTERN_LENGTH = 8;

// Asks for the pattern length, has each tile picked with Up/Down and Enter
// (Esc cancels, changing nothing) while the start cell is framed, then lays
// the pattern from the cell (column, row) rightwards over the
// cells that hold that cell's tile, never into the next row.
void lay_tile_pattern(int column, int row);

}  // namespace grimlot
