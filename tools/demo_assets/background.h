// The demo background "DEFAULTB.PCX": a dusk sky over far hills and a
// distant skyline, 640 x 200, its right half a copy of its left half so
// that it scrolls without a seam.
#pragma once

#include <allegro.h>

namespace grimlot::demo {

constexpr int BACKGROUND_WIDTH = 640;
constexpr int BACKGROUND_HEIGHT = 200;

// nullptr if no bitmap.
BITMAP* paint_background();

}  // namespace grimlot::demo
