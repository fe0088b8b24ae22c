// Street furniture, a parked car and industrial metalwork.
#include <cmath>

#include "demo_assets/palette.h"
#include "demo_assets/tile_painters.h"

namespace grimlot::demo {

namespace {

// Paints 16 x 16 tiles into the caller's bitmap c, with the variant number v choosing the drawing.
// furniture and metalwork are the entry points; their cases layer shapes from back to front, so
// the order of calls decides what stays visible. Objects larger than a tile are painted whole by
// whole_vending or whole_car, and the requested variant receives one part of that picture. Palette
// index 0 stands for background. Random detail draws from r, so adding or moving a call that uses
// it changes the numbers later steps receive.
void whole_vending(BITMAP* big, Rng& r) {
  shaded_box(big, 2, 0, 29, 31, BAND_BRICK, 9);
  rectfill(big, 5, 3, 19, 24, ramp(BAND_NIGHT, 3));
  for (int row = 0; row < 4; ++row) {
    for (int k = 0; k < 4; ++k) {
      int band = (row + k) % 3 == 0 ? BAND_TEAL : ((row + k) % 3 == 1 ? BAND_GOLD : BAND_GREEN);
      // Items are two pixels wide on a pitch of three and four high on a pitch of five, leaving a
      // one-pixel dark gap. The last, at row 3 and k 3, covers x 15 to 16 and y 19 to 22, inside
      // the dark panel.
      shaded_box(big, 6 + k * 3, 4 + row * 5, 7 + k * 3, 7 + row * 5, band, 9);
    }
  }
  rectfill(big, 22, 5, 27, 9, ramp(BAND_PALE, 12));
  for (int y = 12; y < 20; y += 3) rectfill(big, 23, y, 26, y + 1, ramp(BAND_METAL, 4));
  rectfill(big, 6, 26, 18, 29, ramp(BAND_NIGHT, 1));
  speckle(big, 0, 0, 31, 31, r, 5);
}

// The car lies on a 64 x 32 picture: four tiles by two.
void whole_car(BITMAP* big, Rng& r) {
  (void)r;
  shaded_trapezoid(big, 30, 4, 14, 13, 20, BAND_DENIM, 8);
  for (int y = 6; y <= 12; ++y) hline(big, 30 - (y - 6) - 10, y, 30 + (y - 6) + 10, ramp(BAND_TEAL, 5 + (y - 6) / 2));
  vline(big, 30, 5, 13, ramp(BAND_DENIM, 4));
  for (int y = 14; y <= 25; ++y) {
    // The body darkens downwards in three bands: level 11 for rows 14 to 16, level 8 for rows 17
    // to 22 and level 6 for rows 23 to 25.
    int l = y < 17 ? 11 : 8 - (y > 22 ? 2 : 0);
    hline(big, 3, y, 60, ramp(BAND_DENIM, l));
  }
  hline(big, 3, 19, 60, ramp(BAND_DENIM, 4));
  rectfill(big, 57, 16, 60, 18, ramp(BAND_GOLD, 14));
  rectfill(big, 3, 16, 5, 18, ramp(BAND_BRICK, 10));
  for (int k = 0; k < 2; ++k) {
    // The wheels come after the body because they overlap it. Centre row 25 plus radius 6 reaches
    // row 31, the last one in the picture, so there is no room for a larger wheel.
    int cx = k == 0 ? 14 : 49;
    circlefill(big, cx, 25, 6, grey(0));
    circlefill(big, cx, 25, 3, ramp(BAND_METAL, 10));
    put(big, cx - 1, 24, ramp(BAND_METAL, 14));
  }
}

// The three strokes share the end points (6, 3) and (9, 12), so they read as one zigzag. No
// background is painted here; callers lay the bricks first.
void tag(BITMAP* c, int band) {
  shaded_capsule(c, 3, 12, 6, 3, 1, band, 10);
  shaded_capsule(c, 6, 3, 9, 12, 1, band, 10);
  shaded_capsule(c, 9, 12, 13, 4, 1, band, 10);
  hline(c, 2, 14, 14, ramp(band, 5));
}

}  // namespace

void furniture(BITMAP* c, Rng& r, int v) {
  switch (v) {
    case 0:
    case 1:
    case 2:
    case 3: paint_quadrant(c, r, v, 2, whole_vending); break;
    case 4:
      shaded_box(c, 1, 0, 14, 15, BAND_BRICK, 8);
      rectfill(c, 3, 4, 12, 15, ramp(BAND_TEAL, 6));
      rectfill(c, 3, 1, 12, 2, ramp(BAND_PALE, 13));
      break;
    case 5:
      shaded_box(c, 1, 0, 14, 15, BAND_BRICK, 8);
      rectfill(c, 3, 0, 12, 11, ramp(BAND_TEAL, 6));
      shaded_box(c, 6, 3, 9, 7, BAND_NIGHT, 3);
      break;
    case 6:
      shaded_box(c, 3, 4, 12, 13, BAND_DENIM, 8);
      rectfill(c, 5, 6, 10, 8, ramp(BAND_PALE, 12));
      vline(c, 4, 14, 15, grey(2));
      vline(c, 11, 14, 15, grey(2));
      break;
    case 7:
      shaded_box(c, 5, 5, 10, 15, BAND_BRICK, 9);
      shaded_ellipse(c, 7, 4, 3, 2, BAND_BRICK, 10);
      shaded_box(c, 3, 8, 12, 9, BAND_BRICK, 8);
      break;
    case 8:
      shaded_box(c, 3, 2, 12, 10, BAND_DENIM, 7);
      shaded_ellipse(c, 7, 2, 5, 2, BAND_DENIM, 9);
      rectfill(c, 5, 5, 10, 5, grey(1));
      shaded_box(c, 6, 11, 9, 15, BAND_DENIM, 5);
      break;
    case 9:
    case 10:
      for (int y = 6; y <= 10; y += 2) hline(c, 0, y, 15, ramp(BAND_WOOD, 10 - (y - 6)));
      shaded_box(c, v == 9 ? 2 : 12, 6, v == 9 ? 3 : 13, 15, BAND_METAL, 6);
      hline(c, 0, 11, 15, ramp(BAND_WOOD, 6));
      break;
    case 11:
      for (int y = 0; y < 16; ++y) {
        int w = y / 2;
        for (int x = 8 - w; x <= 8 + w; ++x) {
          // Only pixels with an even x + y are set, so the background shows between them. Going
          // down, the half-width w grows from 0 to 7 while the level falls from 14 to 9.
          if ((x + y) % 2 == 0) put(c, x, y, ramp(BAND_GOLD, 14 - y / 3));
        }
      }
      break;
    case 12:
    case 13:
    case 14:
    case 15:
      paint_bricks(c, r, BAND_BRICK, v == 15 ? 6 : 8);
      if (v == 12) {
        rectfill(c, 2, 7, 10, 9, ramp(BAND_ROSE, 14));
        triangle(c, 10, 4, 10, 12, 14, 8, ramp(BAND_ROSE, 14));
      } else if (v == 13) {
        rectfill(c, 0, 6, 15, 9, ramp(BAND_TEAL, 14));
        hline(c, 0, 5, 15, ramp(BAND_TEAL, 8));
        hline(c, 0, 10, 15, ramp(BAND_TEAL, 8));
      } else if (v == 14) {
        shaded_box(c, 1, 4, 14, 13, BAND_METAL, 11);
        circle(c, 8, 8, 3, ramp(BAND_METAL, 4));
        line(c, 5, 8, 11, 8, ramp(BAND_METAL, 4));
      } else {
        shaded_box(c, 3, 2, 12, 14, BAND_METAL, 7);
        triangle(c, 8, 5, 6, 10, 10, 10, ramp(BAND_GOLD, 13));
      }
      break;
    case 16:
      shaded_box(c, 3, 0, 4, 15, BAND_METAL, 7);
      shaded_box(c, 11, 0, 12, 15, BAND_METAL, 7);
      for (int y = 2; y < 16; y += 4) hline(c, 5, y, 10, ramp(BAND_METAL, 9));
      break;
    case 17:
      for (int k = 0; k < 5; ++k) shaded_box(c, k * 3, 12 - k * 3, k * 3 + 3, 13 - k * 3, BAND_METAL, 9);
      // The end point at y -3 lies above the tile and Allegro clips the line there. Moving it to
      // row 0 would change the slope and break the match with the parallel line below.
      line(c, 0, 6, 15, -3, ramp(BAND_METAL, 6));
      line(c, 0, 15, 15, 2, ramp(BAND_METAL, 6));
      break;
    case 18:
      paint_bricks(c, r, BAND_BRICK, 8);
      tag(c, BAND_GOLD);
      break;
    case 19:
      paint_bricks(c, r, BAND_BRICK, 7);
      tag(c, BAND_TEAL);
      break;
    case 20:
      for (int row = 0; row < 3; ++row) {
        for (int k = 0; k < 3 - row; ++k) shaded_ellipse(c, 3 + k * 5 + row * 2, 13 - row * 4, 3, 2, BAND_STONE, 10);
      }
      break;
    case 21:
      ellipsefill(c, 8, 9, 7, 6, grey(1));
      ellipse(c, 8, 9, 7, 6, grey(4));
      // The hole is index 0, the background, and has to come after the filled ring or it would be
      // painted over.
      ellipsefill(c, 8, 9, 3, 2, 0);
      break;
    case 22:
      paint_asphalt(c, r);
      ellipsefill(c, 7, 9, 6, 3, ramp(BAND_VIOLET, 2));
      put(c, 5, 8, ramp(BAND_TEAL, 8));
      break;
    case 23:
      shaded_trapezoid(c, 8, 2, 1, 13, 5, BAND_AMBER, 9);
      hline(c, 5, 7, 10, ramp(BAND_PALE, 14));
      hline(c, 2, 14, 14, ramp(BAND_AMBER, 4));
      hline(c, 2, 15, 14, ramp(BAND_AMBER, 3));
      break;
    default: {  // the car, 24..31
      int part = v - 24;
      BITMAP* big = create_bitmap_ex(8, 64, 32);
      // On a failed allocation the tile keeps whatever it held before the call.
      if (!big) return;
      // create_bitmap_ex does not clear its memory, so without this the area around the car would
      // hold leftover pixels.
      clear_to_color(big, 0);
      Rng fixed = seeded(11);
      whole_car(big, fixed);
      // The part number splits into a column and a row of the 4 x 2 grid. For v 29, part is 5,
      // which gives column 1, row 1 and the source corner (16, 16).
      blit(big, c, (part % 4) * 16, (part / 4) * 16, 0, 0, 16, 16);
      destroy_bitmap(big);
      break;
    }
  }
}

// Variants 4, 5 and 6 call this function again for a plate from variant 0 or 1 and draw on top of
// it, so a change to those plates shows in them too. The recursion stops after one level.
void metalwork(BITMAP* c, Rng& r, int v) {
  switch (v) {
    case 0:
    case 1:
      shaded_box(c, 0, 0, 15, 15, BAND_METAL, 8);
      rect(c, 0, 0, 15, 15, ramp(BAND_METAL, 4));
      if (v == 1) {
        for (int k = 2; k < 16; k += 11) {
          put(c, k, 2, ramp(BAND_METAL, 14));
          put(c, k, 13, ramp(BAND_METAL, 14));
        }
      }
      speckle(c, 0, 0, 15, 15, r, 12);
      break;
    case 2:
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          if (x % 4 == 0 || y % 4 == 0) put(c, x, y, ramp(BAND_METAL, (x % 4 == 0) ? 9 : 6));
        }
      }
      break;
    case 3:
      for (int y = 0; y < 16; ++y) {
        // Stripes are four pixels wide along the diagonal and repeat every eight, which divides
        // 16, so they continue into neighbouring tiles.
        for (int x = 0; x < 16; ++x) put(c, x, y, ((x + y) / 4) % 2 ? ramp(BAND_GOLD, 12) : grey(1));
      }
      break;
    case 4:
      metalwork(c, r, 0);
      triangle(c, 8, 2, 2, 13, 14, 13, ramp(BAND_GOLD, 13));
      vline(c, 8, 5, 9, grey(0));
      put(c, 8, 11, grey(0));
      break;
    case 5:
      metalwork(c, r, 1);
      for (int y = 4; y < 12; y += 2) hline(c, 3, y, 12, grey(1));
      break;
    case 6:
      metalwork(c, r, 0);
      circlefill(c, 8, 8, 6, grey(1));
      for (int a = 0; a < 3; ++a) {
        // 2.094 is close to a third of a full turn in radians. The three spokes therefore end at
        // (13, 8), (6, 12) and (5, 4) after rounding.
        double t = a * 2.094;
        line(c, 8, 8, 8 + static_cast<int>(std::lround(5 * std::cos(t))),
             8 + static_cast<int>(std::lround(5 * std::sin(t))), ramp(BAND_METAL, 11));
      }
      break;
    case 7:
      stone(c, r, 0);
      circlefill(c, 8, 9, 6, ramp(BAND_STONE, 3));
      circlefill(c, 8, 9, 5, ramp(BAND_NIGHT, 0));
      rectfill(c, 3, 13, 13, 15, ramp(BAND_GREEN, 5));
      break;
    case 8:
      for (int k = 0; k < 4; ++k) shaded_box(c, k * 4, 12 - k * 4, k * 4 + 5, 13 - k * 4, BAND_METAL, 8);
      line(c, 0, 13, 15, -2, ramp(BAND_METAL, 5));
      break;
    case 9:
      shaded_ellipse(c, 7, 6, 5, 4, BAND_METAL, 6);
      ellipsefill(c, 11, 6, 1, 3, ramp(BAND_GOLD, 15));
      shaded_box(c, 6, 10, 8, 15, BAND_METAL, 5);
      break;
    case 10:
      shaded_box(c, 0, 12, 15, 13, BAND_METAL, 9);
      hline(c, 0, 3, 15, ramp(BAND_METAL, 9));
      for (int x = 0; x < 16; x += 5) vline(c, x, 3, 11, ramp(BAND_METAL, 6));
      break;
    case 11:
    case 12:
      for (int y = 0; y < (v == 11 ? 16 : 9); y += 2) {
        ellipse(c, 8, y, 1, 1, ramp(BAND_METAL, 9 - (y % 4 == 0 ? 3 : 0)));
      }
      if (v == 12) {
        // Ten steps of 0.35 run from 0 to 3.15 radians, about half a turn. As y grows downwards,
        // the points trace the lower half of a circle from (12, 10) to (4, 10), just under the
        // shortened chain.
        for (int a = 0; a < 10; ++a)
          put(c, 8 + static_cast<int>(std::lround(4 * std::cos(a * 0.35))),
              10 + static_cast<int>(std::lround(4 * std::sin(a * 0.35))), ramp(BAND_METAL, 11));
      }
      break;
    default:
      for (int k = 0; k < 3; ++k) {
        int x = 1 + k * 5;
        shaded_box(c, x, 3, x + 4, 15, k == 1 ? BAND_BRICK : BAND_TEAL, 8);
        hline(c, x, 7, x + 4, grey(2));
      }
      break;
  }
}

}  // namespace grimlot::demo
