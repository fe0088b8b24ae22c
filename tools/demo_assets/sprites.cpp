/*
 * Draws the numbered frames of the demo sprite file, builds its remap table and turns both into
 * bytes. draw_frames gives each number a small filler shape, then replaces the cursor, enemy class
 * and item frames with their own pictures; apart from the cursor, they are painted on a scratch
 * bitmap and cut out by crop. encode_sprite_file writes the finished frames and table one after
 * the other. Filler shapes take their colour from the list of recolourable bands, and the remap
 * table moves bands within that list.
 */
#include "demo_assets/sprites.h"

#include <allegro.h>

#include <algorithm>

#include "demo_assets/art.h"
#include "demo_assets/figures.h"
#include "demo_assets/palette.h"
#include "level/byte_order.h"
#include "level/level.h"
#include "level/sprite_frames.h"

namespace grimlot::demo {

namespace {

struct ClassFigure {
  int frame;
  FigureStyle style;
};

// One figure per enemy class the editor shows.
const ClassFigure class_figures[] = {
    {6, {42, 8, 5, Hair::SHORT, BAND_WOOD, Arms::HANGING, BAND_BRICK, BAND_DENIM, -1, 0}},        // thug
    {15, {42, 7, 4, Hair::MOHAWK, BAND_ROSE, Arms::KNIFE, BAND_VIOLET, BAND_DENIM, -1, 0}},       // knife punk
    {35, {44, 9, 5, Hair::HAT, BAND_WOOD, Arms::HANGING, BAND_PALE, BAND_NIGHT, BAND_GREEN, 0}},  // boss in a coat
    {68, {40, 6, 4, Hair::PONYTAIL, BAND_GOLD, Arms::GUARD, BAND_ROSE, BAND_TEAL, -1, 0}},        // fighter
    {81, {46, 11, 7, Hair::BALD, BAND_WOOD, Arms::HANGING, BAND_AMBER, BAND_DENIM, -1, 3}},       // bruiser
    {100, {47, 12, 7, Hair::MASK, BAND_TEAL, Arms::GUARD, -1, BAND_BRICK, -1, 2}},                // wrestler
    {103, {38, 8, 5, Hair::HELMET, BAND_GOLD, Arms::HIPS, BAND_WOOD, BAND_DENIM, -1, 0}},         // biker
};

struct ItemFrame {
  int frame;
  Item item;
};

const ItemFrame item_pictures[] = {
    {147, Item::DRUM},        {148, Item::GEM},         {149, Item::SANDWICH},
    {150, Item::RANDOM_FOOD}, {151, Item::RANDOM_ITEM}, {154, Item::YOGURT},
};

// The bands that clothes, hair and props are painted in; a remap palette
// moves each of them to another band of this list.
constexpr int recolourable[] = {BAND_BRICK, BAND_AMBER, BAND_GREEN, BAND_DENIM, BAND_VIOLET,
                                BAND_TEAL,  BAND_ROSE,  BAND_WOOD,  BAND_METAL, BAND_GOLD};
constexpr int RECOLOURABLE = sizeof recolourable / sizeof recolourable[0];

// The drawn part of the canvas, standing on its point: centred, bottom
// row just above it.
DemoFrame crop(BITMAP* b) {
  // The box starts inside out, so the first drawn pixel sets all four sides. On a blank canvas x1
  // is still -1, and a frame of size 0 is returned.
  int x0 = b->w, y0 = b->h, x1 = -1, y1 = -1;
  for (int y = 0; y < b->h; ++y) {
    for (int x = 0; x < b->w; ++x) {
      if (b->line[y][x] == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  DemoFrame f{0, 0, 0, 0, {}};
  if (x1 < 0) return f;
  f.width = x1 - x0 + 1;
  f.height = y1 - y0 + 1;
  // The minus applies before the division, which rounds towards zero: width 17 gives -8, leaving 8
  // columns on each side of the point's own.
  f.x_offset = -f.width / 2;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) f.pixels.push_back(b->line[y][x]);
  }
  return f;
}

DemoFrame cursor_frame() {
  DemoFrame f{0, BLOCK_SIZE, BLOCK_SIZE, BLOCK_SIZE, std::vector<uint8_t>(BLOCK_SIZE * BLOCK_SIZE, 0)};
  for (int y = 0; y < BLOCK_SIZE; ++y) {
    for (int x = 0; x < BLOCK_SIZE; ++x) {
      // Distance to the nearest edge: 0 on the border, 1 just inside it. Larger values keep colour
      // 0, so the middle is clear.
      int ring = std::min(std::min(x, y), std::min(BLOCK_SIZE - 1 - x, BLOCK_SIZE - 1 - y));
      if (ring == 0) f.pixels[y * BLOCK_SIZE + x] = static_cast<uint8_t>(ramp(BAND_GOLD, 14));
      if (ring == 1) f.pixels[y * BLOCK_SIZE + x] = static_cast<uint8_t>(ramp(BAND_GOLD, 5));
    }
  }
  return f;
}

// Sparks, shadows and the like that the editor never shows: small shapes.
void draw_small_shape(BITMAP* b, int n) {
  clear_to_color(b, 0);
  int band = recolourable[n % RECOLOURABLE];
  // n % 4 picks both size and shape, so they go together: ellipses have size 3, diamonds 4, boxes
  // 5 and crosses 6. n = 7 is a cross of size 6 in recolourable[7], wood.
  int size = 3 + n % 4;
  int cx = b->w / 2, cy = b->h - 2 - size;
  switch (n % 4) {
    case 0: shaded_ellipse(b, cx, cy, size, size, band, 9); break;
    case 1:
      triangle(b, cx - size, cy, cx + size, cy, cx, cy - size, ramp(band, 11));
      triangle(b, cx - size, cy, cx + size, cy, cx, cy + size, ramp(band, 7));
      break;
    case 2: shaded_box(b, cx - size, cy - size, cx + size, cy + size, band, 8); break;
    default:
      shaded_capsule(b, cx - size, cy, cx + size, cy, 1, band, 9);
      shaded_capsule(b, cx, cy - size, cx, cy + size, 1, band, 9);
      break;
  }
}

// Entry (palette, band) of the remap table.
int remap_entry(int palette, int band) {
  if (palette == 0) return 0;
  // Both shifts lie in 1..9, so in a list of 10 no band maps to itself. Bands at even places use
  // one shift, those at odd places the other, and the pair repeats after 81 palettes. Two bands
  // may meet on one target: in palette 1 the shifts are 2 and 1, which take brick (place 0) and
  // amber (place 1) both to green.
  int shift_even = 1 + palette % (RECOLOURABLE - 1);
  int shift_odd = 1 + (palette / (RECOLOURABLE - 1)) % (RECOLOURABLE - 1);
  for (int i = 0; i < RECOLOURABLE; ++i) {
    if (recolourable[i] != band) continue;
    int target = recolourable[(i + (i % 2 ? shift_odd : shift_even)) % RECOLOURABLE];
    // Added to a colour number, this changes the band and keeps the level: brick to green is (7 -
    // 3) * 16 = 64, so colour 53, brick level 5, becomes 117, green level 5.
    return (target - band) * BAND_SIZE;
  }
  // Skin stays skin, except in every seventh palette, which tans it.
  if (band == BAND_SKIN && palette % 7 == 3) return (BAND_WOOD - BAND_SKIN) * BAND_SIZE;
  return 0;
}

}  // namespace

std::vector<DemoFrame> draw_frames() {
  std::vector<DemoFrame> frames(DEMO_FRAME_COUNT);
  BITMAP* canvas = create_bitmap_ex(8, 48, 56);
  BITMAP* small = create_bitmap_ex(8, 24, 24);
  if (!canvas || !small) {
    if (canvas) destroy_bitmap(canvas);
    if (small) destroy_bitmap(small);
    return {};
  }
  // Fills all numbers first; the steps below overwrite some of them, so they must come later. The
  // scratch bitmaps can be reused because each drawing function clears its canvas.
  for (int n = 0; n < DEMO_FRAME_COUNT; ++n) {
    draw_small_shape(small, n);
    frames[n] = crop(small);
  }
  frames[CURSOR_FRAME] = cursor_frame();
  for (const ClassFigure& c : class_figures) {
    draw_figure(canvas, c.style);
    frames[c.frame] = crop(canvas);
  }
  for (const ItemFrame& i : item_pictures) {
    draw_item(small, i.item);
    frames[i.frame] = crop(small);
  }
  destroy_bitmap(canvas);
  destroy_bitmap(small);
  return frames;
}

void fill_remap_table(RemapTable& table) {
  for (int p = 0; p < REMAP_PALETTES; ++p)
    for (int band = 0; band < REMAP_BANDS; ++band) table[p][band] = static_cast<int16_t>(remap_entry(p, band));
}

std::vector<uint8_t> encode_sprite_file(const std::vector<DemoFrame>& frames, const RemapTable& remap) {
  std::vector<uint8_t> out;
  append_u16_be(out, static_cast<int>(frames.size()));
  for (const DemoFrame& f : frames) {
    // Offsets are stored as one byte in two's complement, -8 as 248. Width and height must fit in
    // a byte as well.
    out.push_back(static_cast<uint8_t>(f.x_offset & 0xff));
    out.push_back(static_cast<uint8_t>(f.y_offset & 0xff));
    out.push_back(static_cast<uint8_t>(f.width));
    out.push_back(static_cast<uint8_t>(f.height));
    out.insert(out.end(), FRAME_HEADER_BYTES - 4, 0);
    out.insert(out.end(), f.pixels.begin(), f.pixels.end());
  }
  for (int p = 0; p < REMAP_PALETTES; ++p) {
    for (int band = 0; band < REMAP_BANDS; ++band) append_u16_be(out, remap[p][band]);
  }
  out.insert(out.end(), SPRITE_BLOCK4_BYTES + SPRITE_BLOCK5_BYTES, 0);
  return out;
}

}  // namespace grimlot::demo
