/*
 * Paints lit shapes into 8-bit bitmaps. The shape functions turn a pixel's position into a surface
 * direction, light_at turns that into a level offset, ramp picks the palette index and put stores
 * it with clipping. Colour 0 counts as empty, so outline and speckle act on what is already drawn
 * and belong after the shapes. Random state lives in the caller's Rng, so the same seed and the
 * same order of calls repeat a picture.
 */
#include "demo_assets/art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "demo_assets/palette.h"

namespace grimlot::demo {

namespace {

// Level offset for a point at (nx, ny) of a round surface, each -1..1:
// light comes from the upper left.
int light_at(double nx, double ny) {
  // On the unit disc the offset stays within -3..3: (-0.6, -0.4) gives 0.63, times 4 is 2.52,
  // rounded to 3.
  double l = -0.75 * nx - 0.45 * ny;
  return static_cast<int>(std::lround(l * 4.0));
}

}  // namespace

Rng seeded(uint32_t seed) { return Rng{seed * 2654435761u + 12345u}; }

uint32_t next_random(Rng& rng) {
  // A zero state would pass through all three steps as zero, so the state must not be zero.
  rng.state ^= rng.state << 13;
  rng.state ^= rng.state >> 17;
  rng.state ^= rng.state << 5;
  return rng.state;
}

int random_below(Rng& rng, int n) { return n <= 0 ? 0 : static_cast<int>(next_random(rng) % n); }

int shifted(int colour, int steps) {
  if (colour < BAND_SIZE) {
    if (colour < GREY_FIRST) return colour;
    return grey(colour - GREY_FIRST + steps);
  }
  return ramp(colour / BAND_SIZE, colour % BAND_SIZE + steps);
}

void put(BITMAP* b, int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= b->w || y >= b->h) return;
  b->line[y][x] = static_cast<unsigned char>(colour);
}

int get(BITMAP* b, int x, int y) {
  if (x < 0 || y < 0 || x >= b->w || y >= b->h) return 0;
  return b->line[y][x];
}

void shaded_box(BITMAP* b, int x0, int y0, int x1, int y1, int band, int level) {
  int w = x1 - x0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      double nx = w == 0 ? 0.0 : 2.0 * (x - x0) / w - 1.0;
      put(b, x, y, ramp(band, level + light_at(nx, 0.0)));
    }
  }
}

void shaded_ellipse(BITMAP* b, int cx, int cy, int rx, int ry, int band, int level) {
  for (int y = -ry; y <= ry; ++y) {
    for (int x = -rx; x <= rx; ++x) {
      // The extra half pixel keeps the end pixels inside the curve: with rx 3 the last column is
      // at 3 / 3.5, about 0.86.
      double nx = rx == 0 ? 0.0 : static_cast<double>(x) / (rx + 0.5);
      double ny = ry == 0 ? 0.0 : static_cast<double>(y) / (ry + 0.5);
      if (nx * nx + ny * ny > 1.0) continue;
      put(b, cx + x, cy + y, ramp(band, level + light_at(nx, ny)));
    }
  }
}

void shaded_capsule(BITMAP* b, int x0, int y0, int x1, int y1, int radius, int band, int level) {
  double dx = x1 - x0;
  double dy = y1 - y0;
  double len2 = dx * dx + dy * dy;
  int minx = std::min(x0, x1) - radius, maxx = std::max(x0, x1) + radius;
  int miny = std::min(y0, y1) - radius, maxy = std::max(y0, y1) + radius;
  double r = radius + 0.5;
  for (int y = miny; y <= maxy; ++y) {
    for (int x = minx; x <= maxx; ++x) {
      // Nearest point on the segment, as a fraction clamped to its ends, which makes the round
      // caps. From (0, 0) to (10, 0) with radius 2, pixel (12, 1) has t 1.2, clamped to 1; its
      // squared distance 5 is within 6.25, so it is drawn. Equal end points give a disc.
      double t = len2 == 0 ? 0.0 : ((x - x0) * dx + (y - y0) * dy) / len2;
      t = std::fmax(0.0, std::fmin(1.0, t));
      double px = x - (x0 + t * dx);
      double py = y - (y0 + t * dy);
      if (px * px + py * py > r * r) continue;
      put(b, x, y, ramp(band, level + light_at(px / r, py / r)));
    }
  }
}

void shaded_trapezoid(BITMAP* b, int cx, int y0, int w0, int y1, int w1, int band, int level) {
  for (int y = y0; y <= y1; ++y) {
    int w = y1 == y0 ? w0 : w0 + (w1 - w0) * (y - y0) / (y1 - y0);
    for (int x = -w; x <= w; ++x) {
      double nx = w == 0 ? 0.0 : static_cast<double>(x) / (w + 0.5);
      double ny = y1 == y0 ? 0.0 : 2.0 * (y - y0) / (y1 - y0) - 1.0;
      put(b, cx + x, y, ramp(band, level + light_at(nx, ny * 0.4)));
    }
  }
}

void outline(BITMAP* b, int x0, int y0, int x1, int y1, int colour) {
  std::vector<int> marks;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // get also returns 0 outside the bitmap, so the bounds are tested too: x = -1 would
      // otherwise be encoded as the last pixel of the row above.
      if (get(b, x, y) != 0 || x < 0 || y < 0 || x >= b->w || y >= b->h) continue;
      auto drawn = [&](int px, int py) { return px >= x0 && px <= x1 && py >= y0 && py <= y1 && get(b, px, py) != 0; };
      if (drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1)) {
        marks.push_back(y * b->w + x);
      }
    }
  }
  // Painting waits for the scan to end; otherwise fresh outline pixels would count as drawn and
  // the colour would spread.
  for (int m : marks) put(b, m % b->w, m / b->w, colour);
}

void speckle(BITMAP* b, int x0, int y0, int x1, int y1, Rng& rng, int percent) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      int c = get(b, x, y);
      // Empty pixels use up no random number, so what is already drawn affects the later sequence.
      if (c == 0 || random_below(rng, 100) >= percent) continue;
      put(b, x, y, shifted(c, random_below(rng, 2) ? 1 : -1));
    }
  }
}

}  // namespace grimlot::demo
