// The one masked copy of a small square of pixels into a bitmap, used
// by the glyphs and the tile previews.
#pragma once

#include <allegro.h>

#include <cstdint>

namespace grimlot {

// Copies `size` x `size` pixels, row by row, to (x, y) of `target`;
// pixels of colour 0 and pixels that fall outside the bitmap are skipped.
void draw_masked_square(BITMAP* target, const uint8_t* pixels, int size, int x, int y);

}  // namespace grimlot
