// The one masked copy of a small square of pixels into double_buffer, used
// by the glyphs and the tile previews.
#pragma once

#include <cstdint>

namespace grimlot {

// Copies `size` x `size` pixels, row by row, to (x, y) of double_buffer;
// pixels of colour 0 and pixels that fall outside the buffer are skipped.
void draw_masked_square(const uint8_t* pixels, int size, int x, int y);

}  // namespace grimlot
