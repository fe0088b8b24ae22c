/*
 * Paints standing people and item pictures into a caller's bitmap with shaded shapes and ramp
 * colours. Both entry points clear the bitmap to colour 0, build the picture from back to front so
 * that later parts cover earlier ones, and outline it at the end. For a figure, the style's height
 * fixes the head, shoulder and hip rows, and body, arms and hair are placed from those. Nothing is
 * kept between calls, so one bitmap can serve many pictures in turn.
 */
#include "demo_assets/figures.h"

#include "demo_assets/art.h"
#include "demo_assets/palette.h"

namespace grimlot::demo {

namespace {

constexpr int OUTLINE = BAND_NIGHT * BAND_SIZE;  // darkest navy, never recoloured

// Paints over the finished head, whose centre is (cx, head_y) and whose half width is r, so it
// must run after the face.
void draw_hair(BITMAP* b, const FigureStyle& s, int cx, int head_y, int r) {
  switch (s.hair) {
    case Hair::SHORT: shaded_ellipse(b, cx, head_y - r / 2, r, r / 2 + 1, s.hair_band, 6); break;
    case Hair::MOHAWK:
      for (int y = head_y - r - 5; y < head_y; ++y) shaded_box(b, cx - 1, y, cx + 1, y, s.hair_band, 9);
      break;
    case Hair::PONYTAIL:
      shaded_ellipse(b, cx, head_y - r / 2, r + 1, r / 2 + 1, s.hair_band, 9);
      shaded_capsule(b, cx + r, head_y - 2, cx + r + 3, head_y + 6, 1, s.hair_band, 8);
      break;
    case Hair::BALD: put(b, cx - 2, head_y - r + 1, ramp(BAND_SKIN, 14)); break;
    case Hair::HAT:
      shaded_box(b, cx - r - 3, head_y - r + 1, cx + r + 3, head_y - r + 2, s.hair_band, 5);
      shaded_box(b, cx - r + 1, head_y - r - 4, cx + r - 1, head_y - r + 1, s.hair_band, 6);
      hline(b, cx - r + 1, head_y - r - 1, cx + r - 1, ramp(BAND_BRICK, 6));
      break;
    case Hair::HELMET:
      shaded_ellipse(b, cx, head_y - 1, r + 2, r + 2, s.hair_band, 9);
      shaded_box(b, cx - r, head_y - 1, cx + r, head_y + 2, BAND_NIGHT, 6);
      hline(b, cx - r + 1, head_y - 1, cx + r - 1, ramp(BAND_NIGHT, 13));
      break;
    case Hair::MASK:
      shaded_ellipse(b, cx, head_y, r + 1, r + 1, s.hair_band, 8);
      // The step of 4 visits just x = -2 and x = 2. The mask ellipse has covered the head, so the
      // eyes are painted here; draw_figure leaves its own out for this style.
      for (int x = -2; x <= 2; x += 4) {
        ellipsefill(b, cx + x, head_y, 1, 1, ramp(BAND_PALE, 14));
        put(b, cx + x, head_y, OUTLINE);
      }
      break;
  }
}

// Joins shoulder (sx, sy), elbow (ex, ey) and hand (hx, hy). The upper arm takes the coat's band,
// else the shirt's, else skin, while the forearm is covered only by a coat: a shirt without a coat
// gives short sleeves. side is 0 or 1 and is taken off the shade, so the right arm is one level
// darker.
void draw_arm(BITMAP* b, const FigureStyle& s, int side, int sx, int sy, int ex, int ey, int hx, int hy) {
  int sleeve = s.coat_band >= 0 ? s.coat_band : s.shirt_band;
  int upper_band = sleeve >= 0 ? sleeve : BAND_SKIN;
  shaded_capsule(b, sx, sy, ex, ey, 2, upper_band, 8 - side);
  shaded_capsule(b, ex, ey, hx, hy, 2, s.coat_band >= 0 ? s.coat_band : BAND_SKIN, 8 - side);
  shaded_ellipse(b, hx, hy, 2, 2, BAND_SKIN, 9 - side);
}

}  // namespace

void draw_figure(BITMAP* b, const FigureStyle& s) {
  clear_to_color(b, 0);
  int cx = b->w / 2;
  int feet = b->h - 2;
  // The + 2 makes the body s.height rows tall, as the boots reach row feet + 1. On a canvas 56
  // high with height 42: feet 54, top 14, r 5, head_y 20, shoulder_y 28, hip_y 37; the head starts
  // at row 14 and the boots end at row 55.
  int top = feet - s.height + 2;
  int r = s.height / 10 + 1;
  int head_y = top + r + 1;
  int shoulder_y = head_y + r + 3;
  // Multiplies before dividing; 56 / 100 alone would be 0 in integers.
  int hip_y = top + s.height * 56 / 100;
  int leg = s.shoulders > 9 ? 3 : 2;

  // Legs and boots.
  for (int side = -1; side <= 1; side += 2) {
    // Sets the leg in by its own half width so that its outer side meets the torso's lower corner:
    // hips 5 and leg 2 give 4 + 2 = 6, which is hips + 1.
    int hx = cx + side * (s.hips - leg + 1);
    int fx = cx + side * (s.hips + 1);
    shaded_capsule(b, hx, hip_y, fx, feet - 3, leg, s.pants_band, side < 0 ? 8 : 6);
    shaded_ellipse(b, fx + side, feet - 1, leg + 1, 2, BAND_NIGHT, 5);
  }
  // Torso, belly and belt.
  int torso_band = s.shirt_band >= 0 ? s.shirt_band : BAND_SKIN;
  shaded_trapezoid(b, cx, shoulder_y - 1, s.shoulders, hip_y, s.hips + 1, torso_band, 8);
  if (s.belly > 0) shaded_ellipse(b, cx, hip_y - 6, s.hips + s.belly, 6, torso_band, 8);
  if (s.shirt_band < 0) {
    put(b, cx - 3, shoulder_y + 4, ramp(BAND_SKIN, 4));
    put(b, cx + 3, shoulder_y + 4, ramp(BAND_SKIN, 4));
    vline(b, cx, shoulder_y + 6, hip_y - 3, ramp(BAND_SKIN, 5));
  }
  if (s.coat_band >= 0) {
    // The coat hides the torso, so a narrow strip of it is painted again down the front. The belt
    // comes after both and crosses them.
    shaded_trapezoid(b, cx, shoulder_y - 1, s.shoulders, hip_y + 10, s.hips + 4, s.coat_band, 7);
    shaded_trapezoid(b, cx, shoulder_y + 2, 2, hip_y, 3, torso_band, 9);
  }
  hline(b, cx - s.hips - 1, hip_y, cx + s.hips + 1, ramp(BAND_NIGHT, 3));
  hline(b, cx - s.hips - 1, hip_y + 1, cx + s.hips + 1, ramp(BAND_NIGHT, 2));
  put(b, cx, hip_y, ramp(BAND_GOLD, 13));

  // Arms, by pose.
  int sy = shoulder_y + 1;
  int lx = cx - s.shoulders, rx = cx + s.shoulders;
  switch (s.arms) {
    case Arms::HANGING:
      draw_arm(b, s, 0, lx, sy, lx - 2, sy + 8, lx - 2, hip_y + 2);
      draw_arm(b, s, 1, rx, sy, rx + 2, sy + 8, rx + 2, hip_y + 2);
      break;
    case Arms::GUARD:
      draw_arm(b, s, 0, lx, sy, lx - 3, sy + 7, lx + 2, sy + 2);
      draw_arm(b, s, 1, rx, sy, rx + 3, sy + 7, rx - 1, sy + 1);
      break;
    case Arms::KNIFE:
      draw_arm(b, s, 0, lx, sy, lx - 2, sy + 8, lx - 1, hip_y + 1);
      draw_arm(b, s, 1, rx, sy, rx + 4, sy + 6, rx + 6, sy);
      // The hand reaches up to sy - 2, so the blade starts one row above it, leans right by k / 2
      // (0, 1, 1, 2, 2) and darkens from level 14 to level 10 at the tip.
      for (int k = 1; k <= 5; ++k) put(b, rx + 6 + k / 2, sy - 2 - k, ramp(BAND_METAL, 15 - k));
      break;
    case Arms::HIPS:
      draw_arm(b, s, 0, lx, sy, lx - 5, sy + 6, lx + 1, hip_y - 1);
      draw_arm(b, s, 1, rx, sy, rx + 5, sy + 6, rx - 1, hip_y - 1);
      break;
  }

  // Neck, head and face.
  shaded_box(b, cx - 1, head_y + r - 1, cx + 1, shoulder_y, BAND_SKIN, 6);
  shaded_ellipse(b, cx, head_y, r, r + 1, BAND_SKIN, 9);
  if (s.hair != Hair::MASK && s.hair != Hair::HELMET) {
    put(b, cx - 2, head_y, OUTLINE);
    put(b, cx + 2, head_y, OUTLINE);
    hline(b, cx - 1, head_y + 3, cx + 1, ramp(BAND_SKIN, 3));
  }
  draw_hair(b, s, cx, head_y, r);
  outline(b, 0, 0, b->w - 1, b->h - 1, OUTLINE);
}

void draw_item(BITMAP* b, Item item) {
  clear_to_color(b, 0);
  int cx = b->w / 2;
  // One row stays free below the picture. On a 24 x 24 canvas bottom is 22, and the tallest item,
  // the drum, reaches up to row 1.
  int bottom = b->h - 2;
  switch (item) {
    case Item::DRUM:
      shaded_box(b, cx - 7, bottom - 19, cx + 7, bottom, BAND_BRICK, 8);
      ellipsefill(b, cx, bottom - 19, 7, 2, ramp(BAND_BRICK, 4));
      ellipse(b, cx, bottom - 19, 7, 2, ramp(BAND_BRICK, 11));
      for (int y = bottom - 13; y < bottom; y += 7) hline(b, cx - 7, y, cx + 7, ramp(BAND_BRICK, 4));
      triangle(b, cx - 2, bottom - 8, cx + 2, bottom - 8, cx, bottom - 11, ramp(BAND_GOLD, 13));
      break;
    case Item::GEM:
      triangle(b, cx - 6, bottom - 8, cx + 6, bottom - 8, cx, bottom, ramp(BAND_TEAL, 7));
      triangle(b, cx - 6, bottom - 8, cx, bottom - 8, cx, bottom, ramp(BAND_TEAL, 10));
      triangle(b, cx - 4, bottom - 12, cx + 4, bottom - 12, cx + 6, bottom - 8, ramp(BAND_TEAL, 12));
      triangle(b, cx - 4, bottom - 12, cx - 6, bottom - 8, cx + 6, bottom - 8, ramp(BAND_TEAL, 13));
      put(b, cx - 2, bottom - 10, ramp(BAND_PALE, 15));
      break;
    case Item::SANDWICH:
      shaded_trapezoid(b, cx, bottom - 9, 3, bottom - 2, 8, BAND_WOOD, 12);
      hline(b, cx - 8, bottom - 4, cx + 8, ramp(BAND_GREEN, 10));
      hline(b, cx - 7, bottom - 5, cx + 7, ramp(BAND_BRICK, 9));
      hline(b, cx - 8, bottom - 6, cx + 8, ramp(BAND_GOLD, 12));
      hline(b, cx - 8, bottom - 1, cx + 8, ramp(BAND_WOOD, 10));
      break;
    case Item::RANDOM_FOOD:
      shaded_ellipse(b, cx - 2, bottom - 5, 5, 5, BAND_BRICK, 9);
      shaded_ellipse(b, cx + 4, bottom - 4, 4, 4, BAND_GREEN, 9);
      vline(b, cx - 2, bottom - 12, bottom - 10, ramp(BAND_WOOD, 5));
      put(b, cx - 1, bottom - 12, ramp(BAND_GREEN, 10));
      break;
    case Item::RANDOM_ITEM:
      shaded_box(b, cx - 7, bottom - 13, cx + 7, bottom, BAND_WOOD, 9);
      rect(b, cx - 7, bottom - 13, cx + 7, bottom, ramp(BAND_WOOD, 4));
      textout_ex(b, font, "?", cx - 3, bottom - 10, ramp(BAND_GOLD, 14), -1);
      break;
    case Item::YOGURT:
      shaded_trapezoid(b, cx, bottom - 10, 4, bottom, 3, BAND_PALE, 10);
      rectfill(b, cx - 4, bottom - 7, cx + 4, bottom - 4, ramp(BAND_ROSE, 10));
      shaded_box(b, cx - 5, bottom - 12, cx + 5, bottom - 11, BAND_METAL, 12);
      break;
  }
  outline(b, 0, 0, b->w - 1, b->h - 1, OUTLINE);
}

}  // namespace grimlot::demo
