// The demo palette: sixteen 16-colour ramps, dark to light, so that a sprite
// remap palette (which adds a multiple of 16 to a band) swaps one ramp for
// another and keeps the shading.
#pragma once

#include <allegro.h>

namespace grimlot::demo {

constexpr int BAND_SIZE = 16;
constexpr int BANDS = 16;

// Band 0 holds the editor's own colours and a grey ramp.
constexpr int BLACK = 0;
constexpr int POINTER_WHITE = 1;  // the flashing pointer alternates 1 and 2
constexpr int POINTER_MAGENTA = 2;
constexpr int GREY_FIRST = 3;  // 3..15, dark to light

// Bands 1..15, each a ramp from its darkest (level 0) to its lightest (15).
enum Band : int {
  BAND_SPECIAL = 0,
  BAND_NIGHT = 1,  // deep navy: shadows, dark glass, the chooser box (26)
  BAND_SKY = 2,
  BAND_BRICK = 3,
  BAND_AMBER = 4,  // fire, neon, the chooser highlight (71)
  BAND_WOOD = 5,   // wood, and brown hair
  BAND_STONE = 6,  // warm concrete and stone
  BAND_GREEN = 7,
  BAND_SKIN = 8,
  BAND_DENIM = 9,
  BAND_PALE = 10,  // clouds and pale light, the chooser frame (162)
  BAND_VIOLET = 11,
  BAND_TEAL = 12,
  BAND_GOLD = 13,
  BAND_METAL = 14,
  BAND_ROSE = 15,  // dusk horizon, pink neon
};

// Colour `level` (clamped to 0..15) of `band`.
int ramp(int band, int level);
// A grey of band 0, level 0..12 from dark to light.
int grey(int level);

void build_palette(PALETTE pal);

}  // namespace grimlot::demo
