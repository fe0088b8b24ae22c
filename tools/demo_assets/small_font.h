// The choosers' colour font: 3 x 5 capitals in 4 x 6 cells, light with a
// dark shadow, for the codes 32..126 (small letters drawn as capitals).
#pragma once

#include <cstdint>
#include <vector>

namespace grimlot::demo {

constexpr int SMALL_FONT_FIRST = 32;
constexpr int SMALL_FONT_LAST = 126;
constexpr int SMALL_GLYPH_WIDTH = 4;
constexpr int SMALL_GLYPH_HEIGHT = 6;  // the choosers' rows are 6 pixels apart

// The 4 x 6 colour pixels of one glyph, row by row; colour 0 is clear.
std::vector<uint8_t> small_glyph(int code);

}  // namespace grimlot::demo
