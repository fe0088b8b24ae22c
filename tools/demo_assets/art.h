// Drawing helpers shared by the tile, background and sprite painters: a
// fixed-seed random source and shaded solids lit from the upper left.
#pragma once

#include <allegro.h>

#include <cstdint>

namespace grimlot::demo {

struct Rng {
  uint32_t state;
};

Rng seeded(uint32_t seed);
uint32_t next_random(Rng& rng);
// 0 .. n - 1.
int random_below(Rng& rng, int n);

// The colour one shade lighter (steps > 0) or darker within its ramp.
int shifted(int colour, int steps);

// Sets a pixel when it lies inside the bitmap.
void put(BITMAP* b, int x, int y, int colour);
int get(BITMAP* b, int x, int y);

// A box of `band` shaded like a cylinder standing upright (light left).
void shaded_box(BITMAP* b, int x0, int y0, int x1, int y1, int band, int level);
// A filled ellipse shaded like a ball.
void shaded_ellipse(BITMAP* b, int cx, int cy, int rx, int ry, int band, int level);
// A thick line with round ends, shaded across its width.
void shaded_capsule(BITMAP* b, int x0, int y0, int x1, int y1, int radius, int band, int level);
// A trapezoid from row y0 (half width w0) to row y1 (half width w1) around cx.
void shaded_trapezoid(BITMAP* b, int cx, int y0, int w0, int y1, int w1, int band, int level);

// Every pixel of colour 0 that touches a drawn pixel (four-way) becomes
// `colour`, within the rectangle.
void outline(BITMAP* b, int x0, int y0, int x1, int y1, int colour);
// Lightens or darkens drawn pixels at random by one shade: texture.
void speckle(BITMAP* b, int x0, int y0, int x1, int y1, Rng& rng, int percent);

}  // namespace grimlot::demo
