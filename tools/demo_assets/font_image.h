// The editor font image "kvfonts1.pcx": 92 glyphs of 8 x 8 for the codes
// 32..123, 26 to a row, drawn from Allegro's built-in font.
#pragma once

#include <allegro.h>

namespace grimlot::demo {

constexpr int FONT_IMAGE_WIDTH = 208;
constexpr int FONT_IMAGE_HEIGHT = 32;
constexpr int GLYPH_SIZE = 8;
constexpr int GLYPHS_PER_ROW = 26;
constexpr int FIRST_GLYPH_CODE = 32;
constexpr int GLYPH_COUNT = 92;
// The editor draws these 2 pixels lower, so the image holds them 2 higher.
constexpr int DESCENDER_RAISE = 2;
bool is_descender(int code);

// nullptr if no bitmap.
BITMAP* paint_font_image();

}  // namespace grimlot::demo
