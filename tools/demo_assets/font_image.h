// The editor font image "kvfonts1.pcx": 92 glyphs of 8 x 8 for the codes
// 32..123, 26 to a row, drawn from Allegro's built-in font.
#pragma once

#include <allegro.h>

#include "draw/font.h"

namespace grimlot::demo {

// The editor draws these DESCENDER_DROP pixels lower, so the image holds
// them as much higher.
bool is_descender(int code);

// nullptr if no bitmap.
BITMAP* paint_font_image();

}  // namespace grimlot::demo
