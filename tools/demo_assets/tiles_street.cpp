// Floors, kerbs, windows and doors.
#include <algorithm>
#include <cmath>

#include "demo_assets/palette.h"
#include "demo_assets/tile_painters.h"

namespace grimlot::demo {

namespace {

// Paints 16 x 16 tiles for ground and facades, selected by the variant number v in floor_tile,
// window_big, window_small and door. Large windows and the shutter are painted as 32 x 32 pictures
// and handed to paint_quadrant with a part number, and door borrows its shutter tiles from
// window_big. paint_asphalt is shared more widely and serves as the base for road tiles, so it
// must run before markings or covers. Joints, boards and similar patterns are worked out from x
// and y, while the small variations come from r.
void slabs(BITMAP* c, Rng& r, int level) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      int l = level + random_below(r, 2);
      // Joints are tested first, so the vertical ones stay dark through the highlight rows 0 and
      // 8. The upper slabs split at x 11 and the lower at x 4. A random number is drawn for joint
      // pixels as well, so every call uses the same count.
      if (y == 7 || y == 15 || x == ((y < 8) ? 11 : 4))
        l = level - 5;
      else if (y == 0 || y == 8)
        l = level + 2;
      put(c, x, y, ramp(BAND_STONE, l));
    }
  }
}

void whole_window(BITMAP* big, Rng& r, bool lit) {
  paint_bricks(big, r, BAND_BRICK, 8);
  // A sub-bitmap shares its pixels with big, so copying into half fills the top right quarter with
  // the same bricks. Destroying it frees only the view, not the picture.
  BITMAP* half = create_sub_bitmap(big, 16, 0, 16, 32);
  if (half) {
    blit(big, half, 0, 0, 0, 0, 16, 16);
    destroy_bitmap(half);
  }
  // Copies the top half to the bottom, so it has to wait until the right quarter is filled.
  blit(big, big, 0, 0, 0, 16, 32, 16);
  rectfill(big, 3, 2, 28, 29, ramp(BAND_STONE, 11));
  rectfill(big, 5, 4, 26, 27, ramp(BAND_STONE, 4));
  for (int y = 5; y <= 26; ++y) {
    for (int x = 6; x <= 25; ++x) {
      int c = lit ? ramp(BAND_AMBER, 13 - (y - 5) / 4) : ramp(BAND_NIGHT, 5 + (y - 5) / 5);
      // In a dark pane a reflection three pixels wide runs down to the right. At y 15 the sum is
      // zero for x 12, so x 11 to 13 are bright.
      if (!lit && std::abs((x - 6) - (y - 5) + 4) < 2) c = ramp(BAND_NIGHT, 13);
      put(big, x, y, c);
    }
  }
  int frame = lit ? ramp(BAND_WOOD, 4) : ramp(BAND_NIGHT, 2);
  rectfill(big, 15, 5, 16, 26, frame);
  rectfill(big, 6, 15, 25, 16, frame);
  if (lit) {
    shaded_ellipse(big, 10, 24, 3, 3, BAND_NIGHT, 2);
    rectfill(big, 7, 25, 13, 26, ramp(BAND_NIGHT, 2));
  }
  shaded_box(big, 2, 28, 29, 30, BAND_STONE, 12);
}

// paint_quadrant is given painters that take only a bitmap and a generator, so these two wrappers
// fix the lit flag.
void window_lit(BITMAP* big, Rng& r) { whole_window(big, r, true); }
void window_dark(BITMAP* big, Rng& r) { whole_window(big, r, false); }

void whole_shutter(BITMAP* big, Rng& r) {
  for (int y = 0; y < 32; ++y) {
    int l = (y % 3 == 0) ? 11 : (y % 3 == 1 ? 8 : 5);
    hline(big, 0, y, 31, ramp(BAND_METAL, l));
  }
  speckle(big, 0, 0, 31, 31, r, 10);
  shaded_capsule(big, 5, 18, 14, 10, 2, BAND_ROSE, 9);
  shaded_capsule(big, 14, 10, 26, 20, 2, BAND_ROSE, 9);
  rectfill(big, 13, 29, 18, 31, ramp(BAND_METAL, 2));
}

void glass(BITMAP* c, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y) {
    // The pane brightens by one level every three rows, and each ninth diagonal gets 5 more as a
    // glint. With y0 2, row 12 has a base level of 4 + 3 = 7.
    for (int x = x0; x <= x1; ++x) put(c, x, y, ramp(BAND_TEAL, 4 + (y - y0) / 3 + ((x + y) % 9 == 0 ? 5 : 0)));
  }
}

}  // namespace

void paint_asphalt(BITMAP* c, Rng& r) {
  for (int y = 0; y < 16; ++y) {
    // Integer division makes draws of 0 and 1 count as 0 and a draw of 2 as 1. A zero from the
    // second draw adds one more, so greys run from 2 to 4.
    for (int x = 0; x < 16; ++x) put(c, x, y, grey(2 + random_below(r, 3) / 2 + (random_below(r, 12) == 0)));
  }
}

void floor_tile(BITMAP* c, Rng& r, int v) {
  switch (v) {
    case 0: slabs(c, r, 9); break;
    case 1:
      slabs(c, r, 8);
      put(c, 6, 3, ramp(BAND_STONE, 3));
      put(c, 13, 12, ramp(BAND_STONE, 3));
      break;
    case 2: {
      slabs(c, r, 9);
      int x = 3;
      for (int y = 0; y < 16; ++y) {
        put(c, x, y, ramp(BAND_STONE, 2));
        // The crack moves by the draw minus 1 on most rows, but by the full draw on every third
        // row, so it drifts right. The last term pushes it off the left edge: at x 1 a draw of 0
        // gives -1 + 1 and x stays put.
        x += random_below(r, 3) - (y % 3 == 0 ? 0 : 1) + (x < 2);
      }
      break;
    }
    case 3:  // pavement ending in a kerbstone
      slabs(c, r, 9);
      rectfill(c, 0, 11, 15, 15, ramp(BAND_STONE, 12));
      hline(c, 0, 11, 15, ramp(BAND_PALE, 8));
      for (int x = 7; x < 16; x += 8) vline(c, x, 11, 15, ramp(BAND_STONE, 6));
      break;
    case 4:  // kerb face over the road
      paint_asphalt(c, r);
      rectfill(c, 0, 0, 15, 4, ramp(BAND_STONE, 7));
      hline(c, 0, 5, 15, grey(0));
      break;
    case 5: paint_asphalt(c, r); break;
    case 6:
      paint_asphalt(c, r);
      rectfill(c, 0, 7, 9, 8, ramp(BAND_GOLD, 12));
      break;
    case 7:
      paint_asphalt(c, r);
      rectfill(c, 2, 0, 7, 15, ramp(BAND_PALE, 6));
      rectfill(c, 10, 0, 15, 15, ramp(BAND_PALE, 6));
      speckle(c, 0, 0, 15, 15, r, 10);
      break;
    case 8:
      paint_asphalt(c, r);
      ellipsefill(c, 8, 8, 7, 4, ramp(BAND_METAL, 3));
      ellipsefill(c, 8, 8, 6, 3, ramp(BAND_METAL, 7));
      for (int x = 4; x < 13; x += 2) put(c, x, 8, ramp(BAND_METAL, 2));
      break;
    case 9:
      paint_asphalt(c, r);
      rectfill(c, 2, 5, 13, 11, ramp(BAND_METAL, 6));
      for (int x = 3; x < 13; x += 2) vline(c, x, 6, 10, 0 + grey(0));
      break;
    case 10:
      rectfill(c, 0, 0, 15, 15, ramp(BAND_STONE, 3));
      for (int y = 0; y < 16; y += 4) {
        // Every other row of cobbles is shifted by two pixels. The loop runs past column 15 so
        // that the stone centred on x 16 still shows its left part, completing the half stone at x
        // 0 of the next tile.
        for (int x = (y % 8) / 2; x < 18; x += 4) shaded_ellipse(c, x, y + 1, 2, 1, BAND_STONE, 8 + random_below(r, 3));
      }
      break;
    case 11:
      paint_asphalt(c, r);
      ellipsefill(c, 8, 9, 7, 3, ramp(BAND_NIGHT, 6));
      hline(c, 5, 8, 9, ramp(BAND_SKY, 12));
      put(c, 11, 10, ramp(BAND_AMBER, 12));
      break;
    case 12:
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // Courses are four rows high with the last row as mortar. Upright joints shift by two
          // pixels per course: x 0 and 8 in the first, x 6 and 14 in the second. After four
          // courses the shift is 8, so the pattern repeats downwards.
          bool joint = ((x + (y / 4) * 2) % 8 == 0) || y % 4 == 3;
          put(c, x, y, joint ? ramp(BAND_STONE, 5) : ramp(BAND_BRICK, 7 + random_below(r, 2)));
        }
      }
      break;
    case 13:
      for (int y = 0; y < 16; ++y) hline(c, 0, y, 15, ramp(BAND_WOOD, y % 4 == 3 ? 3 : 8 + (y % 4 == 0)));
      speckle(c, 0, 0, 15, 15, r, 25);
      break;
    case 14:
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
          put(c, x, y, ramp(BAND_METAL, ((x + y) % 4 == 0 || (x - y + 16) % 4 == 0) ? 11 : 7));
      }
      break;
    default:
      slabs(c, r, 8);
      rectfill(c, 0, 10, 15, 15, grey(1));
      hline(c, 0, 10, 15, ramp(BAND_STONE, 4));
      break;
  }
}

// Variants come in groups of four: 0 to 3 lit, 4 to 7 dark and 8 to 11 shutter. Subtracting the
// start of the group leaves a part number from 0 to 3.
void window_big(BITMAP* c, Rng& r, int v) {
  if (v < 4)
    paint_quadrant(c, r, v, 2, window_lit);
  else if (v < 8)
    paint_quadrant(c, r, v - 4, 2, window_dark);
  else
    paint_quadrant(c, r, v - 8, 2, whole_shutter);
}

void window_small(BITMAP* c, Rng& r, int v) {
  paint_bricks(c, r, BAND_BRICK, 8);
  switch (v) {
    case 0:
    case 1:
      rectfill(c, 2, 2, 13, 13, ramp(BAND_STONE, 11));
      for (int y = 3; y <= 12; ++y) {
        hline(c, 3, y, 12, v == 0 ? ramp(BAND_GOLD, 14 - (y - 3) / 2) : ramp(BAND_NIGHT, 4 + (y - 3) / 3));
      }
      vline(c, 7, 3, 12, ramp(BAND_NIGHT, 1));
      hline(c, 3, 7, 12, ramp(BAND_NIGHT, 1));
      break;
    case 2:
      rectfill(c, 2, 2, 13, 13, ramp(BAND_STONE, 11));
      for (int y = 3; y <= 12; ++y) hline(c, 3, y, 12, y % 2 ? ramp(BAND_PALE, 6) : ramp(BAND_AMBER, 9));
      break;
    case 3:
    case 4:
    case 5:
      rectfill(c, 0, 0, 15, 15, ramp(BAND_WOOD, 3));
      // Variants 3, 4 and 5 are the left end, middle and right end of one shop window. Only the
      // ends leave a two-pixel frame, so the glass runs on across the joins.
      glass(c, v == 3 ? 2 : 0, 2, v == 5 ? 13 : 15, 12);
      if (v == 4) {
        shaded_ellipse(c, 5, 10, 3, 2, BAND_AMBER, 9);
        shaded_box(c, 9, 6, 12, 12, BAND_ROSE, 8);
      }
      hline(c, 0, 13, 15, ramp(BAND_WOOD, 8));
      rectfill(c, 0, 14, 15, 15, ramp(BAND_WOOD, 5));
      break;
    default: {  // broken glass or a barred opening: the background shows through
      rectfill(c, 2, 2, 13, 13, 0);
      rect(c, 1, 1, 14, 14, ramp(BAND_STONE, 10));
      if (v == 6) {
        // One shard width for each row from 2 to 13. The table's 12 entries must match the range
        // of the loop that reads it with y - 2.
        int left[] = {3, 4, 6, 3, 5, 3, 4, 3, 3, 5, 4, 3};
        for (int y = 2; y < 14; ++y) hline(c, 2, y, left[y - 2], ramp(BAND_TEAL, 5));
        for (int x = 8; x < 14; ++x) vline(c, x, 2, 2 + (x % 3), ramp(BAND_TEAL, 6));
      } else {
        for (int x = 4; x < 13; x += 3) shaded_box(c, x, 2, x + 1, 13, BAND_METAL, 6);
        hline(c, 2, 7, 13, ramp(BAND_METAL, 4));
      }
      break;
    }
  }
}

void door(BITMAP* c, Rng& r, int v) {
  switch (v) {
    case 0:
    case 1: {
      // The comparisons count as 0 or 1, so in each board of five columns the first gets level 8,
      // the last 6 and the others 7.
      for (int x = 0; x < 16; ++x) vline(c, x, 0, 15, ramp(BAND_WOOD, 7 + (x % 5 == 0) - (x % 5 == 4)));
      speckle(c, 0, 0, 15, 15, r, 20);
      vline(c, 0, 0, 15, ramp(BAND_STONE, 11));
      vline(c, 15, 0, 15, ramp(BAND_STONE, 5));
      if (v == 0) {
        hline(c, 0, 0, 15, ramp(BAND_STONE, 11));
        rect(c, 3, 3, 12, 13, ramp(BAND_WOOD, 4));
        rectfill(c, 5, 4, 10, 8, ramp(BAND_AMBER, 12));
      } else {
        rect(c, 3, 2, 12, 12, ramp(BAND_WOOD, 4));
        shaded_ellipse(c, 12, 0, 1, 1, BAND_GOLD, 12);
        hline(c, 0, 15, 15, ramp(BAND_STONE, 4));
      }
      break;
    }
    case 2:
    case 3:
      shaded_box(c, 0, 0, 15, 15, BAND_METAL, 7);
      for (int y = 2; y < 16; y += 6) {
        put(c, 2, y, ramp(BAND_METAL, 13));
        put(c, 13, y, ramp(BAND_METAL, 13));
      }
      if (v == 2)
        rectfill(c, 5, 3, 10, 7, ramp(BAND_NIGHT, 4));
      else
        rectfill(c, 11, 3, 13, 4, ramp(BAND_METAL, 13));
      break;
    case 4:
    case 5:
    case 6:
    // Adding 4 maps door variants 4 to 7 onto window_big's 8 to 11, the shutter parts.
    case 7: window_big(c, r, v + 4); break;
    case 8:
    case 9:
      paint_bricks(c, r, BAND_BRICK, 8);
      shaded_box(c, v == 8 ? 10 : 0, 0, v == 8 ? 15 : 5, 15, BAND_STONE, 10);
      break;
    case 10:
      for (int y = 0; y < 16; ++y) hline(c, 0, y, 15, ramp(BAND_NIGHT, 1 + y / 6));
      break;
    case 11:
      for (int y = 0; y < 16; ++y) hline(c, 0, y, 15, ramp(BAND_STONE, (y % 5 == 0) ? 12 : 8 - (y % 5)));
      speckle(c, 0, 0, 15, 15, r, 15);
      break;
    default: {  // double door, four tiles
      // Even variants are the left leaf, and those below 14 the upper half, so 12 and 13 sit above
      // 14 and 15. The flags then put the dark meeting edge on the inner side, the stone jamb on
      // the outer side and the knob next to the meeting edge.
      bool left = v % 2 == 0;
      bool top = v < 14;
      for (int x = 0; x < 16; ++x) vline(c, x, 0, 15, ramp(BAND_GREEN, 5 + (x % 4 == 0)));
      vline(c, left ? 15 : 0, 0, 15, ramp(BAND_GREEN, 1));
      vline(c, left ? 0 : 15, 0, 15, ramp(BAND_STONE, 10));
      if (top) {
        hline(c, 0, 0, 15, ramp(BAND_STONE, 10));
        rectfill(c, 4, 3, 11, 12, ramp(BAND_AMBER, 11));
        hline(c, 4, 7, 11, ramp(BAND_GREEN, 2));
      } else {
        rect(c, 3, 2, 12, 12, ramp(BAND_GREEN, 3));
        shaded_ellipse(c, left ? 13 : 2, 0, 1, 1, BAND_GOLD, 12);
      }
      speckle(c, 0, 0, 15, 15, r, 10);
      break;
    }
  }
}

}  // namespace grimlot::demo
