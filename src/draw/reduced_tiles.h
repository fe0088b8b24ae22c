// Tiles reduced to one colour each, for pictures of many cells at once:
// the level overview and the brush on the side panel.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "level/tileset.h"

namespace grimlot {

// The colour each tile reads as from afar: the palette entry nearest the
// mean of its pixels other than colour 0 (colour 0 when it has none).
// Worked out again only when the tiles or the palette differ from the last
// call's.
const uint8_t* reduced_tile_colours(const TileSet& tiles, const RGB* palette);

// Draws `columns` x `rows` cells, `stride` apart from row to row, each as a
// `scale` x `scale` square of its tile's colour, from (x, y) of `dest`;
// cells that hold no tile (254, 255) are left out.
void draw_reduced_cells(BITMAP* dest, int x, int y, int scale, const uint8_t* cells, int stride, int columns, int rows,
                        const uint8_t* colours);

}  // namespace grimlot
