// Pillars, pipes, crates, fences, signs, plants and building edges.
#include <cmath>

#include "demo_assets/palette.h"
#include "demo_assets/tile_painters.h"

namespace grimlot::demo {

namespace {

// Paints 16 x 16 tiles for six families, each with its own entry point: pillar_pipe, crate_barrel,
// fence, sign, plant and edge. An entry point switches on the variant number v, lays a base such
// as bricks where the drawing wants one, and adds shapes from back to front. Helpers such as
// crate_over, cylinder and letters draw on top of what c already holds. The large crate and the
// tree are painted as 32 x 32 pictures and reach the tiles through paint_quadrant. Index 0 means
// background, and edge uses it to cut shapes out of finished brickwork.
void whole_big_crate(BITMAP* big, Rng& r) {
  // Boards are eight rows high: the first row gets 9 - (-1) = 10 as a highlight, the last gets 4
  // as the gap, and those between get 9.
  for (int y = 0; y < 32; ++y) hline(big, 0, y, 31, ramp(BAND_WOOD, y % 8 == 7 ? 4 : 9 - (y % 8 == 0 ? -1 : 0)));
  speckle(big, 0, 0, 31, 31, r, 25);
  rect(big, 0, 0, 31, 31, ramp(BAND_WOOD, 3));
  rect(big, 1, 1, 30, 30, ramp(BAND_WOOD, 11));
  for (int k = 2; k < 30; ++k) {
    put(big, k, k, ramp(BAND_WOOD, 11));
    // The dark pixel sits directly right of the light one, so the diagonal brace looks raised. It
    // runs from (2, 2) to (29, 29), inside the frame.
    put(big, k + 1, k, ramp(BAND_WOOD, 5));
  }
  // A background of -1 makes Allegro draw only the letter strokes, so the wood stays visible
  // around them.
  textout_ex(big, font, "XL", 9, 20, ramp(BAND_BRICK, 5), -1);
}

void whole_tree(BITMAP* big, Rng& r) {
  for (int i = 0; i < 14; ++i) {
    int x = 6 + random_below(r, 20), y = 6 + random_below(r, 18);
    shaded_ellipse(big, x, y, 5 + random_below(r, 3), 4 + random_below(r, 3), BAND_GREEN, 7 + random_below(r, 3));
  }
  // The trunk follows the foliage so that it stays in front of any low leaves.
  shaded_box(big, 14, 26, 18, 31, BAND_WOOD, 6);
  speckle(big, 0, 0, 31, 31, r, 20);
}

// Covers columns 1 to 14 and rows 2 to 15 only. The border outside that keeps the caller's
// background, so whatever should appear behind the crate must be painted first.
void crate_over(BITMAP* c, Rng& r, bool marked) {
  shaded_box(c, 1, 2, 14, 15, BAND_WOOD, 9);
  rect(c, 1, 2, 14, 15, ramp(BAND_WOOD, 3));
  hline(c, 2, 8, 13, ramp(BAND_WOOD, 5));
  speckle(c, 1, 2, 14, 15, r, 20);
  if (marked) {
    textout_ex(c, font, "!", 4, 4, ramp(BAND_BRICK, 6), -1);
    textout_ex(c, font, "!", 7, 4, ramp(BAND_BRICK, 6), -1);
  } else {
    line(c, 2, 3, 13, 14, ramp(BAND_WOOD, 12));
  }
}

void cylinder(BITMAP* c, int band, int level, bool top, int x0, int x1) {
  shaded_box(c, x0, top ? 2 : 0, x1, 15, band, level);
  // Centre and half-width come from the sides: x0 2 and x1 13 give centre 7 and half-width 5 by
  // integer division. The ellipse must follow the box, as its lower half overlaps it.
  if (top) ellipsefill(c, (x0 + x1) / 2, 2, (x1 - x0) / 2, 1, ramp(band, level - 4));
  // Hoops fall on rows 6 and 14 with a lid, and on rows 2 and 10 without one. The pitch of 8 lets
  // body tiles repeat downwards evenly.
  for (int y = top ? 6 : 2; y < 16; y += 8) hline(c, x0, y, x1, ramp(band, level - 3));
}

void letters(BITMAP* c, const char* word, int offset, int band, int plate_band) {
  for (int y = 0; y < 16; ++y) hline(c, 0, y, 15, ramp(plate_band, (y == 1 || y == 14) ? 6 : 2));
  // The dark copy, one pixel right and down, is a drop shadow and must be drawn before the bright
  // text. Two characters of Allegro's built-in 8 x 8 font fill the 16-pixel width, which is why
  // longer words are split over several tiles.
  textout_ex(c, font, word, offset + 1, 5, ramp(band, 4), -1);
  textout_ex(c, font, word, offset, 4, ramp(band, 14), -1);
}

}  // namespace

void pillar_pipe(BITMAP* c, Rng& r, int v) {
  switch (v) {
    case 0:
      shaded_box(c, 2, 6, 13, 15, BAND_STONE, 9);
      shaded_box(c, 0, 0, 15, 5, BAND_STONE, 11);
      hline(c, 0, 5, 15, ramp(BAND_STONE, 3));
      break;
    case 1:
    case 15:
      shaded_box(c, 2, 0, 13, 15, BAND_STONE, 9);
      if (v == 1) {
        for (int x = 4; x < 13; x += 3) vline(c, x, 0, 15, ramp(BAND_STONE, 5));
      }
      break;
    case 2:
      shaded_box(c, 2, 0, 13, 9, BAND_STONE, 9);
      shaded_box(c, 0, 10, 15, 15, BAND_STONE, 10);
      hline(c, 0, 10, 15, ramp(BAND_STONE, 13));
      break;
    case 3:
    case 4:
    case 5:
    case 6:
      paint_bricks(c, r, BAND_BRICK, 8);
      // Variants 3 to 6 combine two pipes. Variant 3 has only the vertical one, 4 only the
      // horizontal one, 5 is a bend and 6 has both in full. For the bend, the vertical part starts
      // at row 8, behind the horizontal part.
      if (v != 4) shaded_box(c, 5, v == 5 ? 8 : 0, 10, 15, BAND_METAL, 8);
      if (v != 3) {
        for (int x = v == 5 ? 5 : 0; x < 16; ++x) {
          // The level drops by 2 per row, from 12 at row 5 to 2 at row 10, which makes a flat band
          // look round and lit from above.
          for (int y = 5; y <= 10; ++y) put(c, x, y, ramp(BAND_METAL, 12 - (y - 5) * 2));
        }
      }
      if (v == 6) {
        shaded_ellipse(c, 8, 4, 3, 1, BAND_BRICK, 8);
        vline(c, 8, 4, 6, ramp(BAND_METAL, 3));
      }
      break;
    case 7:
      stone(c, r, 0);
      shaded_box(c, 6, 0, 10, 15, BAND_METAL, 8);
      break;
    case 8:  // lamp head
      shaded_capsule(c, 3, 3, 12, 3, 1, BAND_METAL, 6);
      shaded_trapezoid(c, 12, 4, 1, 7, 3, BAND_METAL, 5);
      hline(c, 9, 8, 15, ramp(BAND_GOLD, 15));
      for (int y = 9; y < 16; ++y) {
        // The cone widens by one pixel on both sides per row. Adding y % 2 cancels the parity of
        // the starting column, so lit pixels fall on even columns: row 9 sets 12 and 14, row 10
        // sets 10, 12 and 14. The gaps keep the background visible.
        for (int x = 12 - (y - 8); x <= 12 + (y - 8); x += 2) put(c, x + (y % 2), y, ramp(BAND_GOLD, 13));
      }
      shaded_box(c, 2, 3, 4, 15, BAND_METAL, 7);
      break;
    // The post uses the same columns, 2 to 4, as the lamp head above and the foot below. Change
    // all three together or the stacked tiles will not line up.
    case 9: shaded_box(c, 2, 0, 4, 15, BAND_METAL, 7); break;
    case 10:
      shaded_box(c, 2, 0, 4, 15, BAND_METAL, 7);
      shaded_box(c, 0, 11, 6, 15, BAND_METAL, 6);
      break;
    case 11:
    case 12:
      if (v == 11) {  // girders: the background shows between the members
        shaded_box(c, 0, 0, 2, 15, BAND_BRICK, 6);
        shaded_box(c, 13, 0, 15, 15, BAND_BRICK, 6);
        // Two braces of eight rows each repeat within the tile, so the pattern carries on when
        // girder tiles are stacked.
        for (int y = 0; y < 16; y += 8) line(c, 3, y, 12, y + 7, ramp(BAND_BRICK, 8));
      } else {
        rectfill(c, 0, 3, 15, 5, ramp(BAND_BRICK, 9));
        rectfill(c, 0, 10, 15, 12, ramp(BAND_BRICK, 5));
        for (int x = 0; x < 16; x += 8) line(c, x, 6, x + 7, 9, ramp(BAND_BRICK, 7));
      }
      break;
    case 13: shaded_box(c, 5, 0, 10, 15, BAND_METAL, 9); break;
    default:
      paint_bricks(c, r, BAND_BRICK, 8);
      shaded_box(c, 5, 0, 10, 15, BAND_METAL, 8);
      for (int y = 5; y <= 10; ++y) hline(c, 0, y, 15, ramp(BAND_METAL, 12 - (y - 5) * 2));
      // The joint box goes last because it hides the place where the two pipes cross.
      shaded_box(c, 4, 4, 11, 11, BAND_METAL, 10);
      break;
  }
}

void crate_barrel(BITMAP* c, Rng& r, int v) {
  if (v >= 2 && v <= 5) {
    // This must return before the brick base below, which would otherwise cover the finished part.
    // Subtracting 2 turns variants 2 to 5 into part numbers 0 to 3.
    paint_quadrant(c, r, v - 2, 2, whole_big_crate);
    return;
  }
  // Variant 15 is the same plain crate as variant 0, but it keeps the background already in c
  // instead of standing against bricks.
  if (v != 15) paint_bricks(c, r, BAND_BRICK, 8);
  switch (v) {
    case 0: crate_over(c, r, false); break;
    case 1: crate_over(c, r, true); break;
    case 6: cylinder(c, BAND_WOOD, 8, true, 2, 13); break;
    case 7: cylinder(c, BAND_WOOD, 8, false, 2, 13); break;
    case 8: cylinder(c, BAND_BRICK, 9, true, 2, 13); break;
    case 9: cylinder(c, BAND_BRICK, 9, false, 2, 13); break;
    case 10: cylinder(c, BAND_METAL, 9, true, 3, 12); break;
    case 11: cylinder(c, BAND_METAL, 9, false, 3, 12); break;
    case 12:
      shaded_box(c, 1, 8, 8, 15, BAND_WOOD, 11);
      shaded_box(c, 6, 4, 14, 15, BAND_WOOD, 10);
      hline(c, 6, 9, 14, ramp(BAND_WOOD, 6));
      break;
    case 13:
      // The stack is built from the bottom up, at rows 13, 9 and 5, so each upper ring overlaps
      // the one beneath it.
      for (int k = 0; k < 3; ++k) {
        ellipsefill(c, 8, 13 - k * 4, 7, 2, grey(1));
        ellipse(c, 8, 13 - k * 4, 7, 2, grey(4));
        ellipsefill(c, 8, 13 - k * 4, 3, 1, grey(0));
      }
      break;
    case 14:
      for (int y = 9; y < 16; y += 3) shaded_box(c, 0, y, 15, y + 1, BAND_WOOD, 9);
      for (int x = 1; x < 16; x += 6) shaded_box(c, x, 9, x + 2, 15, BAND_WOOD, 7);
      break;
    default: crate_over(c, r, false); break;
  }
}

void fence(BITMAP* c, Rng& r, int v) {
  (void)r;
  int wire = ramp(BAND_METAL, 10);
  switch (v) {
    case 0:
    case 1:
    case 2:
    case 10:
    case 11:
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // Two sets of diagonals, four pixels apart, cross to form the mesh. The other pixels are
          // left alone so the background shows through, and as 4 and 8 divide 16 the mesh joins
          // across tiles. Adding 16 keeps the second operand positive, at least 1.
          if ((x + y) % 4 == 0 || (x - y + 16) % 4 == 0) put(c, x, y, (x + y) % 8 == 0 ? wire : ramp(BAND_METAL, 7));
        }
      }
      if (v == 1) {
        hline(c, 0, 0, 15, ramp(BAND_METAL, 6));
        for (int x = 0; x < 16; x += 4) {
          put(c, x + 1, 3, wire);
          put(c, x + 2, 2, wire);
          put(c, x + 3, 3, wire);
          put(c, x + 2, 4, wire);
        }
      }
      if (v == 2) shaded_box(c, 6, 0, 9, 15, BAND_METAL, 8);
      if (v >= 10) {
        // Variant 10 closes the left end with a post in columns 0 to 1, and variant 11 the right
        // end with columns 14 to 15.
        shaded_box(c, v == 10 ? 0 : 14, 0, v == 10 ? 1 : 15, 15, BAND_METAL, 7);
        hline(c, 0, 1, 15, ramp(BAND_METAL, 8));
        hline(c, 0, 14, 15, ramp(BAND_METAL, 8));
      }
      break;
    case 3:
    case 4:
    case 5:
      // Bars are two pixels wide at x 1, 5, 9 and 13. Variant 4 starts them at row 3 to leave rows
      // 1 and 2 free for the spikes added next.
      for (int x = 1; x < 16; x += 4) shaded_box(c, x, v == 4 ? 3 : 0, x + 1, 15, BAND_NIGHT, 6);
      if (v == 4) {
        for (int x = 1; x < 16; x += 4) {
          put(c, x, 2, ramp(BAND_NIGHT, 8));
          put(c, x + 1, 2, ramp(BAND_NIGHT, 5));
          put(c, x, 1, ramp(BAND_NIGHT, 9));
        }
        hline(c, 0, 4, 15, ramp(BAND_NIGHT, 8));
      }
      hline(c, 0, 12, 15, ramp(BAND_NIGHT, 7));
      if (v == 5) shaded_box(c, 6, 0, 10, 15, BAND_NIGHT, 8);
      break;
    case 6:
    case 7:
    case 8:
      for (int p = 0; p < 4; ++p) {
        int top = v == 7 ? 2 + (p % 2) : 0;
        // The third board of variant 8 is broken off at row 9. The upper rail, drawn later at row
        // 5, still spans the gap above it.
        if (v == 8 && p == 2) top = 9;
        shaded_box(c, p * 4, top, p * 4 + 2, 15, BAND_WOOD, 8 + (p % 2));
        // One pixel above the middle of the board forms its point. Tops alternate between rows 2
        // and 3, so the points land on rows 1 and 2.
        if (v == 7) put(c, p * 4 + 1, top - 1, ramp(BAND_WOOD, 9));
      }
      hline(c, 0, 5, 15, ramp(BAND_WOOD, 5));
      hline(c, 0, 11, 15, ramp(BAND_WOOD, 5));
      break;
    case 9:
      for (int x = 0; x < 16; ++x) {
        // A step of 0.8 gives a wave of just under eight pixels, so about two fit in a tile. The
        // second strand is mirrored around row 8: at x 2 the first is at row 12 and the second at
        // 16 - 12 = 4.
        int y = 8 + static_cast<int>(std::lround(4 * std::sin(x * 0.8)));
        put(c, x, y, wire);
        put(c, x, 16 - y, ramp(BAND_METAL, 6));
        if (x % 3 == 0) put(c, x, y - 1, wire);
      }
      break;
    case 12:
      shaded_box(c, 4, 1, 11, 15, BAND_STONE, 9);
      shaded_box(c, 3, 0, 12, 2, BAND_STONE, 11);
      break;
    case 13:
      shaded_box(c, 0, 6, 15, 9, BAND_METAL, 10);
      hline(c, 0, 7, 15, ramp(BAND_METAL, 5));
      shaded_box(c, 6, 10, 9, 15, BAND_METAL, 7);
      break;
    case 14:
      for (int x = 2; x < 16; x += 8) {
        shaded_box(c, x, 6, x + 3, 15, BAND_GOLD, 11);
        hline(c, x, 8, x + 3, grey(1));
      }
      break;
    default:
      shaded_box(c, 0, 4, 2, 15, BAND_METAL, 7);
      // The dotted wire sags from row 6 at x 3 to row 8 at x 9 and is back at row 6 at x 15.
      for (int x = 3; x < 16; x += 2) put(c, x, 6 + static_cast<int>(std::lround(2 * std::sin((x - 3) * 0.25))), wire);
      break;
  }
}

void sign(BITMAP* c, Rng& r, int v) {
  // Each entry is the part of the word one tile can hold. Variants 0 to 2 index this table
  // directly, while the next one is indexed by v - 5, so the case numbers and table order must
  // stay in step.
  static constexpr const char* hotel[] = {"HO", "TE", "L"};
  static constexpr const char* pizza[] = {"PI", "ZZ", "A"};
  switch (v) {
    case 0:
    case 1:
    case 2: letters(c, hotel[v], 0, BAND_ROSE, BAND_VIOLET); break;
    case 3: letters(c, "BA", 0, BAND_TEAL, BAND_NIGHT); break;
    case 4: letters(c, "R", 0, BAND_TEAL, BAND_NIGHT); break;
    case 5:
    case 6:
    case 7: letters(c, pizza[v - 5], 0, BAND_AMBER, BAND_BRICK); break;
    case 8:
    case 9:
    case 13:
      if (v != 13) shaded_box(c, 7, 6, 8, 15, BAND_METAL, 7);
      if (v == 8) {
        rectfill(c, 1, 1, 14, 6, ramp(BAND_GREEN, 6));
        rect(c, 1, 1, 14, 6, ramp(BAND_PALE, 8));
        hline(c, 3, 3, 12, ramp(BAND_PALE, 10));
      } else if (v == 9) {
        shaded_ellipse(c, 8, 5, 5, 5, BAND_BRICK, 9);
        rectfill(c, 5, 4, 11, 5, ramp(BAND_PALE, 12));
      } else {
        shaded_box(c, 5, 0, 10, 13, BAND_NIGHT, 3);
        // Only the top lamp has a high level, 12 against 7 and 6, so it reads as the one that is
        // lit.
        shaded_ellipse(c, 8, 2, 1, 1, BAND_BRICK, 12);
        shaded_ellipse(c, 8, 6, 1, 1, BAND_GOLD, 7);
        shaded_ellipse(c, 8, 10, 1, 1, BAND_GREEN, 6);
        shaded_box(c, 7, 14, 8, 15, BAND_METAL, 7);
      }
      break;
    default: {
      paint_bricks(c, r, BAND_BRICK, 8);
      int paper = v == 15 ? BAND_GOLD : (v == 11 ? BAND_TEAL : BAND_PALE);
      if (v == 10) {
        rectfill(c, 1, 4, 14, 11, ramp(BAND_NIGHT, 3));
        for (int k = 0; k < 4; ++k) line(c, 3 + k, 7 - k / 2, 11, 7, ramp(BAND_AMBER, 13));
        triangle(c, 9, 4, 9, 10, 13, 7, ramp(BAND_AMBER, 13));
      } else if (v == 14) {
        rectfill(c, 2, 4, 13, 10, ramp(BAND_GREEN, 7));
        textout_ex(c, font, "EX", 0, 4, ramp(BAND_PALE, 15), -1);
      } else {
        rectfill(c, 2, 1, 13, 14, ramp(paper, 9));
        rectfill(c, 4, 3, 11, 8, ramp(v == 12 ? BAND_VIOLET : BAND_BRICK, 6));
        shaded_ellipse(c, 8, 6, 2, 2, BAND_SKIN, 8);
        hline(c, 4, 11, 11, grey(2));
        hline(c, 4, 12, 9, grey(2));
      }
      break;
    }
  }
}

void plant(BITMAP* c, Rng& r, int v) {
  switch (v) {
    case 0:
    case 1:
    case 2:
      for (int i = 0; i < 7; ++i) {
        int x = 2 + random_below(r, 12), y = 8 + random_below(r, 5);
        // Variant 0 keeps its leaves in the right half and variant 2 in the left, so with variant
        // 1 between them they form one hedge. The first x is still drawn and then replaced, which
        // means the end pieces use one more random number per leaf than the middle.
        if (v == 0) x = 8 + random_below(r, 8);
        if (v == 2) x = random_below(r, 8);
        shaded_ellipse(c, x, y, 4, 4, BAND_GREEN, 7 + random_below(r, 3));
      }
      rectfill(c, v == 0 ? 6 : 0, 14, v == 2 ? 9 : 15, 15, ramp(BAND_GREEN, 3));
      speckle(c, 0, 0, 15, 15, r, 20);
      break;
    case 3:
    case 4:
    case 5:
    case 6: paint_quadrant(c, r, v - 3, 2, whole_tree); break;
    case 7:
      shaded_box(c, 5, 0, 10, 15, BAND_WOOD, 6);
      speckle(c, 5, 0, 10, 15, r, 30);
      break;
    case 8:
    case 9:
      for (int i = 0; i < 14; ++i) {
        int x = random_below(r, 16);
        int h = 3 + random_below(r, v == 8 ? 5 : 10);
        // Blades are rooted on row 15, and the tip moves by the draw minus 1, so a draw of 0 leans
        // left and a draw of 1 stands upright.
        line(c, x, 15, x + random_below(r, 3) - 1, 15 - h, ramp(BAND_GREEN, 6 + random_below(r, 6)));
      }
      if (v == 9) put(c, 7, 6, ramp(BAND_GOLD, 14));
      break;
    case 10:
      paint_bricks(c, r, BAND_BRICK, 8);
      for (int i = 0; i < 6; ++i) shaded_ellipse(c, 2 + i * 2 + random_below(r, 2), 6, 2, 2, BAND_GREEN, 8);
      for (int i = 0; i < 5; ++i) put(c, 2 + i * 3, 4 + (i % 2), ramp(i % 2 ? BAND_ROSE : BAND_GOLD, 13));
      shaded_box(c, 0, 9, 15, 14, BAND_WOOD, 7);
      break;
    case 11:
      shaded_trapezoid(c, 8, 10, 3, 15, 2, BAND_BRICK, 8);
      for (int i = 0; i < 5; ++i)
        shaded_ellipse(c, 5 + random_below(r, 7), 3 + random_below(r, 6), 3, 2, BAND_GREEN, 8);
      break;
    case 12:
    case 13:
      if (v == 12) paint_bricks(c, r, BAND_BRICK, 8);
      for (int i = 0; i < (v == 12 ? 40 : 25); ++i) {
        // For variant 13 the limit on y depends on the column, which gives a ragged lower edge: x
        // 7 allows a limit of 15, while x 8 drops back to 8. x has to be drawn first.
        int x = random_below(r, 16), y = random_below(r, v == 12 ? 16 : 8 + x % 8);
        put(c, x, y, ramp(BAND_GREEN, 5 + random_below(r, 6)));
        put(c, x + 1, y, ramp(BAND_GREEN, 4 + random_below(r, 4)));
      }
      break;
    case 14:
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) put(c, x, y, ramp(BAND_GREEN, 6 + random_below(r, 4) - (y > 12 ? 3 : 0)));
      }
      hline(c, 0, 0, 15, ramp(BAND_GREEN, 10));
      break;
    default:
      shaded_capsule(c, 8, 15, 8, 4, 1, BAND_WOOD, 6);
      shaded_capsule(c, 8, 8, 3, 3, 0, BAND_WOOD, 6);
      shaded_capsule(c, 8, 6, 13, 1, 0, BAND_WOOD, 6);
      break;
  }
}

void edge(BITMAP* c, Rng& r, int v) {
  switch (v) {
    case 0:
    case 1:
      paint_bricks(c, r, BAND_BRICK, 8);
      // Clearing follows the bricks because paint_bricks would fill the area again. The coping is
      // then laid on rows 6 to 8, where the wall now begins, with a shadow line under it.
      rectfill(c, 0, 0, 15, 5, 0);
      shaded_box(c, 0, 6, 15, 8, v == 0 ? BAND_STONE : BAND_PALE, 11);
      hline(c, 0, 9, 15, ramp(BAND_STONE, 3));
      break;
    case 2:
    case 3:
      paint_bricks(c, r, BAND_BRICK, 8);
      rectfill(c, v == 2 ? 0 : 10, 0, v == 2 ? 5 : 15, 15, 0);
      // The exposed side of the wall is light, level 12, on the left and dark, level 3, on the
      // right, as if lit from the left.
      vline(c, v == 2 ? 6 : 9, 0, 15, ramp(BAND_BRICK, v == 2 ? 12 : 3));
      break;
    case 4:
    case 5:
      paint_bricks(c, r, BAND_BRICK, 8);
      rectfill(c, 0, 0, 15, 5, 0);
      rectfill(c, v == 4 ? 0 : 10, 0, v == 4 ? 5 : 15, 15, 0);
      shaded_box(c, v == 4 ? 6 : 0, 6, v == 4 ? 15 : 9, 8, BAND_STONE, 11);
      break;
    case 6:
    case 7:
    case 8:
      for (int x = 0; x < 16; ++x) {
        // The tile's position in the awning is added before dividing. One tile is 16 pixels, four
        // whole stripes, so the colours stay in step from variant 6 to 8.
        int stripe = ((x + (v - 6) * 16) / 4) % 2;
        // The absolute sine has a period of eight pixels and makes the scalloped hem: row 11 at x
        // 0 and 8, row 13 at x 4 and 12.
        int bottom = 11 + static_cast<int>(std::lround(2 * std::fabs(std::sin(x * 3.14159 / 8))));
        for (int y = 2; y <= bottom; ++y) put(c, x, y, ramp(stripe ? BAND_BRICK : BAND_PALE, 10 - y / 4));
      }
      hline(c, 0, 1, 15, ramp(BAND_METAL, 6));
      if (v == 6) vline(c, 0, 1, 15, ramp(BAND_METAL, 5));
      if (v == 8) vline(c, 15, 1, 15, ramp(BAND_METAL, 5));
      break;
    case 9:
      rectfill(c, 4, 3, 11, 15, 0);
      paint_bricks(c, r, BAND_BRICK, 6);
      // Cutting both sides after the bricks leaves columns 4 to 11 as the stack. The cap is one
      // pixel wider on either side.
      rectfill(c, 0, 0, 3, 15, 0);
      rectfill(c, 12, 0, 15, 15, 0);
      shaded_box(c, 3, 0, 12, 2, BAND_STONE, 10);
      break;
    case 10:
      shaded_box(c, 2, 1, 13, 11, BAND_WOOD, 8);
      for (int y = 3; y < 12; y += 4) hline(c, 2, y, 13, ramp(BAND_METAL, 5));
      ellipsefill(c, 8, 1, 6, 1, ramp(BAND_WOOD, 4));
      line(c, 3, 12, 2, 15, ramp(BAND_METAL, 5));
      line(c, 12, 12, 13, 15, ramp(BAND_METAL, 5));
      break;
    case 11:
      vline(c, 8, 2, 15, ramp(BAND_METAL, 9));
      hline(c, 4, 4, 12, ramp(BAND_METAL, 9));
      hline(c, 5, 8, 11, ramp(BAND_METAL, 8));
      put(c, 8, 1, ramp(BAND_BRICK, 13));
      break;
    case 12:
      paint_bricks(c, r, BAND_BRICK, 8);
      for (int y = 0; y < 16; ++y) {
        // A new width for every row makes the broken left edge jagged, with at least four columns
        // removed.
        int cut = 4 + random_below(r, 6);
        for (int x = 0; x < cut; ++x) put(c, x, y, 0);
      }
      break;
    case 13:
      for (int i = 0; i < 12; ++i) {
        int x = 2 + random_below(r, 12);
        // Stones far from column 8 are pushed down, by 2 at x 2 for example, so the pile is higher
        // in the middle. The limit of 14 in the next call keeps an ellipse of radius 1 above the
        // bottom border.
        int y = 9 + random_below(r, 6) + std::abs(x - 8) / 3;
        shaded_ellipse(c, x, std::min(y, 14), 2, 1, i % 3 ? BAND_STONE : BAND_BRICK, 8);
      }
      break;
    case 14:
      for (int y = 0; y < 16; y += 3) hline(c, 2, y, 6, ramp(BAND_METAL, 8));
      vline(c, 2, 0, 15, ramp(BAND_METAL, 6));
      vline(c, 6, 0, 15, ramp(BAND_METAL, 6));
      hline(c, 0, 2, 15, ramp(BAND_METAL, 9));
      for (int x = 8; x < 16; x += 3) vline(c, x, 2, 8, ramp(BAND_METAL, 5));
      break;
    default:
      shaded_box(c, 0, 10, 15, 12, BAND_METAL, 7);
      hline(c, 0, 2, 15, ramp(BAND_METAL, 9));
      for (int x = 1; x < 16; x += 5) vline(c, x, 2, 9, ramp(BAND_METAL, 6));
      for (int x = 0; x < 16; x += 2) put(c, x, 13, ramp(BAND_METAL, 4));
      break;
  }
}

}  // namespace grimlot::demo
