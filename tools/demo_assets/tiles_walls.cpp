// Sky, brick, stone and the other wall tiles.
#include <algorithm>
#include <cmath>

#include "demo_assets/palette.h"
#include "demo_assets/tile_painters.h"

namespace grimlot::demo {

namespace {

// Paints wall tiles of 16 x 16 pixels. Each painter from sky to alt_wall takes a canvas, a random
// source and a variant number, lays a ground with one of the shared fillers, then draws details
// over it, so a later call covers an earlier one. Bricks, blocks and wide motifs run past the
// tile's edges and hand put columns that lie outside it. The draws come from r in painting order,
// so adding or dropping one changes what is painted afterwards from the same r. The table holds
// the thresholds 0 to 15 once each, for gradient's dither.
constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// A vertical gradient of `band` from level16 a at the top to b at the
// bottom (levels in sixteenths), ordered-dithered.
void gradient(BITMAP* c, int band, int a16, int b16) {
  for (int y = 0; y < c->h; ++y) {
    // The last row gets exactly b16. The canvas must be at least two rows high, or this divides by
    // zero.
    int l16 = a16 + (b16 - a16) * y / (c->h - 1);
    for (int x = 0; x < c->w; ++x) {
      // The whole part picks the level and the remainder decides how many pixels get the next one:
      // 104 is level 6 with remainder 8, which beats the thresholds 0 to 7, so half of a 4 x 4
      // cell shows level 7. A remainder of 0 raises none.
      int level = l16 / 16 + ((l16 % 16) > bayer[y % 4][x % 4] ? 1 : 0);
      put(c, x, y, ramp(band, level));
    }
  }
}

// Needs the 32 x 32 canvas that paint_quadrant makes for two columns. The ellipses overlap, so
// their order decides which puff lies in front.
void whole_cloud(BITMAP* big, Rng& r) {
  gradient(big, BAND_SKY, 7 * 16, 8 * 16);
  shaded_ellipse(big, 10, 20, 8, 6, BAND_PALE, 9);
  shaded_ellipse(big, 18, 14, 9, 8, BAND_PALE, 11);
  shaded_ellipse(big, 24, 21, 7, 5, BAND_PALE, 9);
  for (int x = 3; x < 30; ++x) put(big, x, 26, ramp(BAND_PALE, 3));
  speckle(big, 0, 0, 31, 31, r, 4);
}

// Each row is three pixels of brick and one of mortar, and a brick is seven wide with mortar in
// the eighth column. Odd rows move right by 4, so b starts at -1 to fill their left edge: that
// brick covers x -4..2, with mortar at 3. On even rows the same brick lies wholly off the tile but
// still takes its random draw.
void bricks_with(BITMAP* c, Rng& r, int band, int level, int mortar_band, int mortar_level) {
  for (int row = 0; row < 4; ++row) {
    int shift = (row % 2) * 4;
    for (int b = -1; b < 3; ++b) {
      int x0 = b * 8 + shift;
      int lv = level + random_below(r, 3) - 1;
      for (int y = row * 4; y < row * 4 + 3; ++y) {
        for (int x = x0; x < x0 + 7; ++x) {
          // With lv 8 the top edge is 10 and its right corner 9, the bottom edge 7 and its right
          // corner 6.
          int l = lv + (y == row * 4 ? 2 : 0) - (y == row * 4 + 2 ? 1 : 0) - (x == x0 + 6 ? 1 : 0);
          put(c, x, y, ramp(band, l));
        }
      }
      for (int y = row * 4; y < row * 4 + 4; ++y) put(c, x0 + 7, y, ramp(mortar_band, mortar_level));
      for (int x = x0; x < x0 + 8; ++x) put(c, x, row * 4 + 3, ramp(mortar_band, mortar_level));
    }
  }
  speckle(c, 0, 0, 15, 15, r, 18);
}

// bw and bh must be positive, or the loops never end. They need not divide 16: with bh 5 the rows
// start at 0, 5, 10 and 15, and the last one shows a single line.
void stone_blocks(BITMAP* c, Rng& r, int band, int level, int bw, int bh) {
  for (int row = 0; row * bh < 16; ++row) {
    int shift = (row % 2) * (bw / 2);
    for (int b = -1; b * bw < 16; ++b) {
      int x0 = b * bw + shift;
      int lv = level + random_below(r, 3) - 1;
      for (int y = row * bh; y < row * bh + bh; ++y) {
        for (int x = x0; x < x0 + bw; ++x) {
          int l = lv;
          // The joint is tested first so that it wins at the corners. It is taken from level, not
          // lv, and so keeps one shade while the blocks vary: level 8 gives joints of 4 between
          // faces of 7 to 9.
          if (y == row * bh + bh - 1 || x == x0 + bw - 1)
            l = level - 4;
          else if (y == row * bh || x == x0)
            l = lv + 2;
          put(c, x, y, ramp(band, l));
        }
      }
    }
  }
  speckle(c, 0, 0, 15, 15, r, 25);
}

// spread is the width of the range, not a distance either way: 2 gives level - 1 to level + 1, but
// 1 gives level or level + 1, since 1 / 2 is 0.
void noise_fill(BITMAP* c, Rng& r, int band, int level, int spread) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) put(c, x, y, ramp(band, level + random_below(r, spread + 1) - spread / 2));
  }
}

// Moves at most one column a row, so the line stays joined. x is not held inside the tile; a crack
// that starts near an edge can wander off it.
void crack(BITMAP* c, Rng& r, int x, int colour) {
  for (int y = 1; y < 15; ++y) {
    put(c, x, y, colour);
    x += random_below(r, 3) - 1;
  }
}

}  // namespace

// Fixes the mortar at stone 4; a wall with dark mortar calls bricks_with itself, as alt_wall does.
void paint_bricks(BITMAP* c, Rng& r, int band, int level) { bricks_with(c, r, band, level, BAND_STONE, 4); }

void paint_quadrant(BITMAP* c, Rng& r, int part, int columns, void (*whole)(BITMAP*, Rng&)) {
  // part counts left to right, then down, in a picture two tiles high, so it must be below 2 *
  // columns: with two columns, part 3 is cut from (16, 16). When the bitmap cannot be made, c and
  // r stay as they were.
  BITMAP* big = create_bitmap_ex(8, 16 * columns, 32);
  if (!big) return;
  // A new Allegro bitmap has undefined pixels, which would show wherever whole paints nothing.
  clear_to_color(big, 0);
  Rng fixed = seeded(7);  // the same picture for every quadrant
  whole(big, fixed);
  blit(big, c, (part % columns) * 16, (part / columns) * 16, 0, 0, 16, 16);
  destroy_bitmap(big);
  speckle(c, 0, 0, 15, 15, r, 2);
}

void sky(BITMAP* c, Rng& r, int v) {
  static constexpr int tops[] = {6 * 16, 3 * 16, 5 * 16, 7 * 16, 9 * 16};
  if (v < 5) {
    // Variant 0 is nearly flat, from 6 to 6 and a half; the others change by almost two levels, as
    // variant 4 does from 144 (level 9) to 174 (level 10 and 14 sixteenths).
    gradient(c, BAND_SKY, tops[v], v == 0 ? tops[v] + 8 : tops[v] + 30);
  } else {
    gradient(c, BAND_ROSE, 10 * 16, 12 * 16);
    for (int y = 0; y < 8; ++y) {
      // Starting at y % 2 makes a checkerboard, so the rose ground shows through every other pixel
      // of the upper half.
      for (int x = (y % 2); x < 16; x += 2) put(c, x, y, ramp(BAND_SKY, 11));
    }
  }
  speckle(c, 0, 0, 15, 15, r, 3);
}

void cloud(BITMAP* c, Rng& r, int v) {
  if (v < 4) {
    paint_quadrant(c, r, v, 2, whole_cloud);
    return;
  }
  gradient(c, BAND_SKY, 7 * 16, 8 * 16);
  if (v == 4) {
    shaded_ellipse(c, 6, 9, 5, 3, BAND_PALE, 10);
    shaded_ellipse(c, 10, 8, 5, 4, BAND_PALE, 11);
  } else {
    for (int x = 0; x < 16; ++x) {
      // h swings between 1 and 3, and the band is lighter towards its top: at x 2 h is 3, giving
      // rows 5 to 9 in levels 9 down to 5; at x 6 h is 1, giving rows 7 and 8.
      int h = 2 + static_cast<int>(std::lround(std::sin(x * 0.8) * 1.0));
      for (int y = 8 - h; y <= 8 + h / 2; ++y) put(c, x, y, ramp(BAND_PALE, 6 + (8 - y)));
    }
  }
}

void night_sky(BITMAP* c, Rng& r, int v) {
  gradient(c, BAND_NIGHT, 6 * 16, 9 * 16);
  for (int i = 0; i < 5; ++i)
    put(c, random_below(r, 16), random_below(r, 16), ramp(BAND_PALE, 10 + random_below(r, 6)));
  switch (v) {
    case 0:
      put(c, 7, 5, ramp(BAND_GOLD, 15));
      put(c, 6, 5, ramp(BAND_GOLD, 10));
      put(c, 8, 5, ramp(BAND_GOLD, 10));
      put(c, 7, 4, ramp(BAND_GOLD, 10));
      put(c, 7, 6, ramp(BAND_GOLD, 10));
      break;
    case 1:
      shaded_ellipse(c, 8, 8, 6, 6, BAND_PALE, 11);
      put(c, 6, 7, ramp(BAND_PALE, 5));
      put(c, 9, 10, ramp(BAND_PALE, 6));
      put(c, 10, 6, ramp(BAND_PALE, 7));
      break;
    case 2:
      // Repaints the whole tile, so the stars above are covered, as in the default case; their
      // random draws are still taken.
      gradient(c, BAND_SKY, 8 * 16, 9 * 16);
      shaded_ellipse(c, 8, 8, 5, 5, BAND_GOLD, 13);
      // 0.785 is about an eighth of a turn in radians. At radius 7 the rays land on points such as
      // (15, 8) and (13, 13), clear of the disc of radius 5.
      for (int a = 0; a < 8; ++a) {
        put(c, 8 + static_cast<int>(std::lround(7 * std::cos(a * 0.785))),
            8 + static_cast<int>(std::lround(7 * std::sin(a * 0.785))), ramp(BAND_GOLD, 12));
      }
      break;
    default:
      gradient(c, BAND_SKY, 6 * 16, 7 * 16);
      for (int k = 0; k < 2; ++k) {
        int bx = 3 + k * 7, by = 5 + k * 4;
        put(c, bx, by, grey(2));
        put(c, bx + 1, by + 1, grey(2));
        put(c, bx + 2, by, grey(2));
        put(c, bx + 3, by - 1, grey(3));
        put(c, bx - 1, by - 1, grey(3));
      }
      break;
  }
}

void brick(BITMAP* c, Rng& r, int v) {
  // Both tables are indexed by v, so it must be 0 to 6, and a new variant needs an entry in each.
  static constexpr int bands[] = {BAND_BRICK, BAND_BRICK, BAND_BRICK, BAND_BRICK, BAND_BRICK, BAND_WOOD, BAND_GOLD};
  static constexpr int levels[] = {8, 7, 8, 8, 4, 7, 5};
  paint_bricks(c, r, bands[v], levels[v]);
  if (v == 1) speckle(c, 0, 0, 15, 15, r, 40);
  if (v == 2) crack(c, r, 6, ramp(BAND_BRICK, 1));
  if (v == 3) {
    // The draws may hit one pixel twice, so at most 40 pixels of the lower half turn green.
    for (int i = 0; i < 40; ++i) {
      int x = random_below(r, 16), y = 8 + random_below(r, 8);
      put(c, x, y, ramp(BAND_GREEN, 4 + random_below(r, 6)));
    }
  }
}

void brick_feature(BITMAP* c, Rng& r, int v) {
  paint_bricks(c, r, BAND_BRICK, 8);
  switch (v) {
    case 0:  // vent
      rectfill(c, 3, 4, 12, 11, ramp(BAND_METAL, 4));
      for (int y = 5; y < 11; y += 2) hline(c, 4, y, 11, ramp(BAND_METAL, 10));
      rect(c, 3, 4, 12, 11, ramp(BAND_METAL, 2));
      break;
    case 1:  // torn poster
      rectfill(c, 3, 2, 13, 14, ramp(BAND_PALE, 4));
      rectfill(c, 4, 3, 12, 7, ramp(BAND_ROSE, 7));
      for (int y = 9; y < 14; y += 2) hline(c, 4, y, 4 + random_below(r, 8), grey(3));
      // Bites into the poster's lower right edge in a brick shade, at rows 12, 14 and 13 in turn.
      for (int x = 8; x < 14; ++x) put(c, x, 14 - (x % 3), ramp(BAND_BRICK, 3));
      break;
    case 2:
    case 3: {  // graffiti across two tiles
      // Each tile draws all four strokes in the coordinates of one 32-pixel picture, the right one
      // moved 16 to the left, so the stroke from 12 to 18 meets itself at the seam. A change to a
      // stroke must stay common to both variants.
      int ox = v == 2 ? 0 : -16;
      shaded_capsule(c, ox + 4, 11, ox + 12, 4, 2, BAND_VIOLET, 9);
      shaded_capsule(c, ox + 12, 4, ox + 18, 11, 2, BAND_VIOLET, 9);
      shaded_capsule(c, ox + 18, 11, ox + 27, 5, 2, BAND_TEAL, 10);
      shaded_capsule(c, ox + 22, 12, ox + 29, 12, 1, BAND_GOLD, 12);
      break;
    }
    case 4:  // sill
      shaded_box(c, 0, 0, 15, 2, BAND_STONE, 11);
      hline(c, 0, 3, 15, ramp(BAND_STONE, 3));
      break;
    case 5:  // plinth
      rectfill(c, 0, 10, 15, 15, ramp(BAND_STONE, 7));
      hline(c, 0, 10, 15, ramp(BAND_STONE, 11));
      speckle(c, 0, 11, 15, 15, r, 40);
      break;
    case 6:  // drainpipe
      shaded_box(c, 6, 0, 10, 15, BAND_METAL, 8);
      rectfill(c, 5, 6, 11, 7, ramp(BAND_METAL, 4));
      break;
    case 7:  // wall lamp
      rectfill(c, 6, 2, 9, 4, ramp(BAND_METAL, 4));
      shaded_ellipse(c, 8, 8, 4, 4, BAND_GOLD, 13);
      circle(c, 8, 8, 6, ramp(BAND_AMBER, 9));
      break;
    default:  // arch keystone
      for (int x = 0; x < 16; ++x) {
        // A flattened half circle of radius 8: y is 10 at x 0 and 3 at x 8. The max keeps the root
        // from a negative number should x ever run further from 8.
        int y = 10 - static_cast<int>(std::lround(std::sqrt(std::max(0.0, 64.0 - (x - 8) * (x - 8))) * 0.9));
        for (int k = 0; k < 4; ++k) put(c, x, y + k, ramp(BAND_STONE, 10 - k));
      }
      shaded_box(c, 6, 1, 9, 6, BAND_STONE, 11);
      break;
  }
}

void stone(BITMAP* c, Rng& r, int v) {
  switch (v) {
    case 0: stone_blocks(c, r, BAND_STONE, 8, 8, 8); break;
    case 1: stone_blocks(c, r, BAND_STONE, 7, 16, 5); break;
    case 2:
    case 3:
      noise_fill(c, r, BAND_STONE, 9, 1);
      hline(c, 0, 15, 15, ramp(BAND_STONE, 4));
      vline(c, 15, 0, 15, ramp(BAND_STONE, 4));
      put(c, 3, 3, ramp(BAND_STONE, 3));
      put(c, 12, 3, ramp(BAND_STONE, 3));
      if (v == 3) {
        for (int x = 2; x < 14; x += 3) {
          int len = 4 + random_below(r, 10);
          // The comparison adds 0 or 1, so a streak steps one column to the right from row 7 on.
          for (int y = 0; y < len; ++y) put(c, x + (y > 6), y, ramp(BAND_STONE, 5));
        }
      }
      break;
    case 4: {  // cornice moulding
      static constexpr int profile[16] = {12, 14, 13, 10, 6, 11, 13, 12, 10, 8, 5, 3, 9, 9, 8, 4};
      for (int y = 0; y < 16; ++y) hline(c, 0, y, 15, ramp(BAND_STONE, profile[y]));
      for (int x = 1; x < 16; x += 4) rectfill(c, x, 6, x + 1, 9, ramp(BAND_STONE, 5));
      speckle(c, 0, 0, 15, 15, r, 10);
      break;
    }
    case 5:
      stone_blocks(c, r, BAND_STONE, 6, 8, 8);
      hline(c, 0, 0, 15, ramp(BAND_STONE, 12));
      break;
    case 6: stone_blocks(c, r, BAND_STONE, 7, 6, 4); break;
    case 7:
      noise_fill(c, r, BAND_STONE, 4, 1);
      // The remainders spread the stones over two rows, with centres at y 1 and y 8; some centres
      // lie at x 16 or 17, so only their left part falls on the tile.
      for (int i = 0; i < 7; ++i) shaded_ellipse(c, (i * 5) % 16 + 2, (i * 7) % 14 + 1, 3, 2, BAND_STONE, 9);
      break;
    case 8:  // glazed tiles
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          int l = (x % 4 == 3 || y % 4 == 3) ? 5 : 10 + ((x % 4 == 0 || y % 4 == 0) ? 2 : 0);
          put(c, x, y, ramp(BAND_TEAL, l));
        }
      }
      break;
    case 9:  // marble
      noise_fill(c, r, BAND_PALE, 8, 2);
      crack(c, r, 4, ramp(BAND_STONE, 8));
      crack(c, r, 11, ramp(BAND_STONE, 9));
      break;
    case 10:
      stone_blocks(c, r, BAND_STONE, 8, 8, 8);
      crack(c, r, 9, ramp(BAND_STONE, 1));
      break;
    case 11:
      noise_fill(c, r, BAND_STONE, 8, 1);
      circlefill(c, 8, 8, 3, ramp(BAND_STONE, 2));
      put(c, 9, 8, ramp(BAND_AMBER, 3));
      break;
    case 12: noise_fill(c, r, BAND_ROSE, 9, 2); break;
    case 13: noise_fill(c, r, BAND_TEAL, 8, 2); break;
    case 14:  // rusty sheet
      noise_fill(c, r, BAND_METAL, 7, 1);
      for (int i = 0; i < 30; ++i)
        put(c, random_below(r, 16), random_below(r, 16), ramp(BAND_AMBER, 3 + random_below(r, 4)));
      put(c, 2, 2, ramp(BAND_METAL, 12));
      put(c, 13, 2, ramp(BAND_METAL, 12));
      break;
    default:  // corrugated
      for (int x = 0; x < 16; ++x) {
        // The columns repeat 8, 11, 8, 5. The shortened pi keeps the peaks just under 3.5, which
        // rounds to 3; a more exact one would round to 4 and give 12 and 4.
        int l = 8 + static_cast<int>(std::lround(3.5 * std::sin(x * 3.14159 / 2)));
        vline(c, x, 0, 15, ramp(BAND_METAL, l));
      }
      speckle(c, 0, 0, 15, 15, r, 8);
      break;
  }
}

void alt_wall(BITMAP* c, Rng& r, int v) {
  switch (v) {
    case 0: bricks_with(c, r, BAND_VIOLET, 6, BAND_NIGHT, 3); break;
    case 1: bricks_with(c, r, BAND_DENIM, 7, BAND_NIGHT, 4); break;
    case 2:
      stone(c, r, 8);
      // Pixel (5, 5) is inside the second small tile, off its joint and its light edge, so the
      // glint stands on plain level 10.
      put(c, 5, 5, ramp(BAND_TEAL, 15));
      break;
    case 3: stone_blocks(c, r, BAND_METAL, 8, 8, 8); break;
    case 4: stone_blocks(c, r, BAND_GREEN, 5, 8, 8); break;
    case 5:
      noise_fill(c, r, BAND_ROSE, 8, 2);
      crack(c, r, 7, ramp(BAND_ROSE, 3));
      break;
    case 6: noise_fill(c, r, BAND_NIGHT, 9, 2); break;
    case 7:
    case 8:
      // Planks four columns wide, in levels 9, 8, 8 and a dark gap of 3.
      for (int x = 0; x < 16; ++x) vline(c, x, 0, 15, ramp(BAND_WOOD, x % 4 == 3 ? 3 : 8 + (x % 4 == 0)));
      speckle(c, 0, 0, 15, 15, r, 20);
      if (v == 8) {
        rectfill(c, 4, 3, 11, 11, ramp(BAND_WOOD, 2));
        rectfill(c, 5, 4, 10, 10, ramp(BAND_AMBER, 12));
        vline(c, 7, 4, 10, ramp(BAND_WOOD, 3));
      }
      break;
    case 9:
      // Same band, level and mortar as variant 0, as variant 10 matches variant 1, so that the
      // tile fits among its plain neighbours; change them in pairs.
      bricks_with(c, r, BAND_VIOLET, 6, BAND_NIGHT, 3);
      rectfill(c, 4, 5, 11, 10, ramp(BAND_METAL, 3));
      for (int y = 6; y < 10; y += 2) hline(c, 5, y, 10, ramp(BAND_METAL, 9));
      break;
    case 10:
      bricks_with(c, r, BAND_DENIM, 7, BAND_NIGHT, 4);
      rectfill(c, 3, 2, 12, 13, ramp(BAND_GOLD, 12));
      rectfill(c, 4, 3, 11, 7, ramp(BAND_BRICK, 6));
      hline(c, 4, 10, 11, grey(2));
      break;
    case 11:
      stone(c, r, 8);
      crack(c, r, 8, ramp(BAND_TEAL, 3));
      break;
    case 12:
      paint_bricks(c, r, BAND_BRICK, 8);
      shaded_box(c, 2, 6, 15, 8, BAND_METAL, 6);
      rectfill(c, 1, 4, 3, 10, ramp(BAND_METAL, 4));
      break;
    case 13:
      paint_bricks(c, r, BAND_BRICK, 8);
      shaded_box(c, 0, 5, 15, 9, BAND_METAL, 8);
      break;
    case 14: stone_blocks(c, r, BAND_PALE, 7, 8, 8); break;
    default: bricks_with(c, r, BAND_BRICK, 3, BAND_NIGHT, 1); break;
  }
}

}  // namespace grimlot::demo
