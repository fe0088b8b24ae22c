/*
 * Computes the 256 colours of the demo palette and the index of a given shade in it. build_palette
 * sets three fixed colours and a grey ramp in band 0, then fills bands 1 to 15 by blending between
 * each ramp's three anchors. ramp and grey follow the same layout, so painters can ask for a shade
 * by band and level and get the matching pixel value.
 */
#include "demo_assets/palette.h"

namespace grimlot::demo {

namespace {

struct Rgb {
  int r, g, b;  // 0..63, Allegro's palette range
};

// Each ramp passes through three anchors: darkest, level 8, lightest.
struct Ramp {
  Rgb dark, mid, light;
};

constexpr Ramp ramps[BANDS] = {
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},           // band 0 is laid out by hand
    {{1, 1, 5}, {8, 10, 22}, {20, 26, 42}},      // night
    {{14, 26, 44}, {30, 42, 58}, {50, 58, 63}},  // sky
    {{12, 3, 2}, {38, 13, 9}, {60, 36, 28}},     // brick
    {{18, 6, 0}, {56, 30, 4}, {63, 58, 30}},     // amber
    {{8, 4, 1}, {30, 18, 8}, {54, 42, 26}},      // wood
    {{8, 7, 6}, {30, 28, 25}, {56, 54, 50}},     // stone
    {{2, 7, 2}, {12, 32, 10}, {40, 58, 28}},     // green
    {{16, 8, 5}, {46, 30, 20}, {63, 52, 42}},    // skin
    {{3, 5, 14}, {14, 22, 44}, {40, 48, 62}},    // denim
    {{38, 42, 48}, {52, 54, 58}, {63, 63, 63}},  // pale
    {{8, 2, 14}, {32, 14, 46}, {54, 40, 63}},    // violet
    {{0, 10, 12}, {6, 38, 40}, {36, 63, 60}},    // teal
    {{16, 10, 0}, {52, 42, 6}, {63, 62, 36}},    // gold
    {{6, 8, 11}, {26, 30, 35}, {52, 56, 60}},    // metal
    {{14, 3, 8}, {50, 22, 36}, {63, 48, 54}},    // rose
};

int mix(int a, int b, int step, int steps) { return a + (b - a) * step / steps; }

// Level 8 is the mid anchor itself, with 8 steps below it and 7 above, so level 15 hits the
// lightest exactly. For brick's red (12, 38, 60), level 4 gives 12 + 26 * 4 / 8 = 25 and level 12
// gives 38 + 22 * 4 / 7 = 50.
Rgb ramp_colour(const Ramp& ramp, int level) {
  if (level <= 8) {
    return {mix(ramp.dark.r, ramp.mid.r, level, 8), mix(ramp.dark.g, ramp.mid.g, level, 8),
            mix(ramp.dark.b, ramp.mid.b, level, 8)};
  }
  return {mix(ramp.mid.r, ramp.light.r, level - 8, 7), mix(ramp.mid.g, ramp.light.g, level - 8, 7),
          mix(ramp.mid.b, ramp.light.b, level - 8, 7)};
}

void set(RGB& entry, const Rgb& c) {
  entry.r = static_cast<unsigned char>(c.r);
  entry.g = static_cast<unsigned char>(c.g);
  entry.b = static_cast<unsigned char>(c.b);
  entry.filler = 0;
}

}  // namespace

int ramp(int band, int level) {
  if (level < 0) level = 0;
  // Without this clamp a level above 15 would run into the next band: ramp(3, 20) gives 63, not
  // 68.
  if (level > BAND_SIZE - 1) level = BAND_SIZE - 1;
  return band * BAND_SIZE + level;
}

int grey(int level) {
  if (level < 0) level = 0;
  if (level > BAND_SIZE - 1 - GREY_FIRST) level = BAND_SIZE - 1 - GREY_FIRST;
  return GREY_FIRST + level;
}

void build_palette(PALETTE pal) {
  set(pal[BLACK], {0, 0, 0});
  set(pal[POINTER_WHITE], {63, 63, 63});
  set(pal[POINTER_MAGENTA], {63, 0, 50});
  for (int level = 0; level < BAND_SIZE - GREY_FIRST; ++level) {
    // Runs from 4 at level 0 to 60 at level 12, so the darkest grey stays apart from black.
    int v = 4 + level * 56 / (BAND_SIZE - 1 - GREY_FIRST);
    set(pal[GREY_FIRST + level], {v, v, v});
  }
  for (int band = 1; band < BANDS; ++band) {
    for (int level = 0; level < BAND_SIZE; ++level) {
      set(pal[band * BAND_SIZE + level], ramp_colour(ramps[band], level));
    }
  }
}

}  // namespace grimlot::demo
