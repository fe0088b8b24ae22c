/*
 * Paints one period of the scene in the left half of the bitmap, then copies it to the right half.
 * The layers go from back to front, each covering the ones before it: sky, stars, clouds, hills,
 * buildings. Stars, clouds and skyline share one generator, so changing how many numbers one of
 * them draws alters everything random after it.
 */
#include "demo_assets/background.h"

#include <cmath>

#include "demo_assets/art.h"
#include "demo_assets/palette.h"

namespace grimlot::demo {

namespace {

constexpr int PERIOD = BACKGROUND_WIDTH / 2;
constexpr double TAU = 6.283185307179586;
constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// The second remainder handles negative x: with a period of 320, -5 becomes 315. Only x wraps; put
// clips y.
void put_wrapped(BITMAP* b, int x, int y, int colour) { put(b, ((x % PERIOD) + PERIOD) % PERIOD, y, colour); }

// Deep blue overhead, paler lower down, a rose glow on the horizon.
void sky(BITMAP* b) {
  for (int y = 0; y < BACKGROUND_HEIGHT; ++y) {
    for (int x = 0; x < PERIOD; ++x) {
      // Ordered dithering: the remainder in sixteenths of a level is compared with this threshold.
      // At y = 22 the ramp value is 52, so 3 whole levels and 4 over; thresholds 3 and 1 in that
      // row get level 14, while 11 and 9 stay at 13.
      int d = bayer[y % 4][x % 4];
      int colour;
      if (y < 40)
        colour = ramp(BAND_NIGHT, 10 + (y * 6 * 16 / 40 + d * 0) / 16 + ((y * 6 * 16 / 40) % 16 > d));
      else if (y < 110)
        colour = ramp(BAND_SKY, 2 + ((y - 40) * 9 * 16 / 70) / 16 + (((y - 40) * 9 * 16 / 70) % 16 > d));
      else
        colour = ramp(BAND_ROSE, 9 + ((y - 110) * 5 * 16 / 40) / 16 + (((y - 110) * 5 * 16 / 40) % 16 > d));
      put(b, x, y, colour);
    }
  }
}

void stars(BITMAP* b, Rng& rng) {
  for (int i = 0; i < 40; ++i) {
    int x = random_below(rng, PERIOD), y = random_below(rng, 45);
    put(b, x, y, ramp(BAND_PALE, 8 + random_below(rng, 8)));
  }
}

void clouds(BITMAP* b, Rng& rng) {
  for (int i = 0; i < 7; ++i) {
    int cx = random_below(rng, PERIOD), cy = 50 + random_below(rng, 60);
    int len = 30 + random_below(rng, 40);
    for (int x = -len; x <= len; ++x) {
      double t = static_cast<double>(x) / len;
      // The height follows a parabola that falls to 0 at both ends. With len 40, x 20 and i 0 it
      // is 0.75 * 4 = 3 rows up, but only 1 down, for a flatter base.
      int h = static_cast<int>(std::lround((1 - t * t) * (4 + i % 3)));
      for (int y = -h; y <= h / 2; ++y) {
        int level = 6 + (y < 0 ? -y : 0) + (cy > 90 ? 2 : 0);
        put_wrapped(b, cx + x, cy + y, ramp(cy > 90 ? BAND_ROSE : BAND_PALE, level));
      }
    }
  }
}

void hills(BITMAP* b) {
  for (int x = 0; x < PERIOD; ++x) {
    double p = TAU * x / PERIOD;
    // Both sines complete whole cycles over PERIOD, so the ridge meets itself at the seam. The top
    // stays within 112..144, which keeps the level below from falling under 0.
    int top = 128 + static_cast<int>(std::lround(10 * std::sin(p * 2 + 1) + 6 * std::sin(p * 5)));
    for (int y = top; y < BACKGROUND_HEIGHT; ++y)
      put(b, x, y, ramp(BAND_VIOLET, 4 - (y - top) / 20 + (y == top ? 2 : 0)));
  }
}

void skyline(BITMAP* b, Rng& rng) {
  int x = 0;
  while (x < PERIOD) {
    int w = 14 + random_below(rng, 24);
    int top = 92 + random_below(rng, 50);
    int tone = 2 + random_below(rng, 3);
    // The last building may run past PERIOD; it wraps round and covers the left end of the first.
    for (int px = x; px < x + w; ++px) {
      for (int y = top; y < BACKGROUND_HEIGHT; ++y) put_wrapped(b, px, y, ramp(BAND_NIGHT, px == x ? tone + 2 : tone));
    }
    if (random_below(rng, 3) == 0) {
      for (int y = top - 8; y < top; ++y) put_wrapped(b, x + w / 2, y, ramp(BAND_NIGHT, tone));
      put_wrapped(b, x + w / 2, top - 9, ramp(BAND_BRICK, 13));
    }
    for (int wy = top + 4; wy < BACKGROUND_HEIGHT - 4; wy += 6) {
      // Stopping 3 short of the right edge leaves room for the second column of each 2 by 2
      // window.
      for (int wx = x + 3; wx < x + w - 3; wx += 5) {
        if (random_below(rng, 5) < 2) {
          int colour = random_below(rng, 4) ? ramp(BAND_GOLD, 10 + random_below(rng, 5)) : ramp(BAND_TEAL, 11);
          put_wrapped(b, wx, wy, colour);
          put_wrapped(b, wx + 1, wy, colour);
          put_wrapped(b, wx, wy + 1, shifted(colour, -3));
          put_wrapped(b, wx + 1, wy + 1, shifted(colour, -3));
        }
      }
    }
    x += w + random_below(rng, 4);
  }
}

}  // namespace

BITMAP* paint_background() {
  // The depth is fixed at 8 because put writes one byte per pixel. The caller owns the result.
  BITMAP* b = create_bitmap_ex(8, BACKGROUND_WIDTH, BACKGROUND_HEIGHT);
  if (!b) return nullptr;
  Rng rng = seeded(2024);
  sky(b);
  stars(b, rng);
  clouds(b, rng);
  hills(b);
  skyline(b, rng);
  blit(b, b, 0, 0, PERIOD, 0, PERIOD, BACKGROUND_HEIGHT);
  return b;
}

}  // namespace grimlot::demo
