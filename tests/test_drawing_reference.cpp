// The level view and the sprites are drawn with vector spans; here they
// are checked, byte for byte, against a plain drawing that follows the
// pixel rules one pixel at a time, over random levels, tile sets, sprites
// and positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "draw/actors.h"
#include "draw/level_view.h"
#include "draw/masked_square.h"
#include "level/level.h"
#include "level/sprite_frames.h"
#include "level/tileset.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "support/fixtures.h"

namespace grimlot {
namespace {

using Frame = std::vector<uint8_t>;  // 320 x 200 pixels, row after row

Frame copy_of_buffer() {
  Frame f(FRAME_W * FRAME_H);
  for (int y = 0; y < FRAME_H; y++) std::memcpy(&f[y * FRAME_W], double_buffer->line[y], FRAME_W);
  return f;
}

// What the previous frame left: a different pattern every time.
void fill_buffer_randomly(std::mt19937& rng) {
  const unsigned a = rng(), b = rng() | 1;
  for (int y = 0; y < FRAME_H; y++)
    for (int x = 0; x < FRAME_W; x++) double_buffer->line[y][x] = static_cast<uint8_t>((a + y * 131 + x * b) >> 3);
}

int random_in(std::mt19937& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

// The level view's pixel rule for screen column sx of row i. A cell outside
// the level, a tile number past the set and a missing background show 0; a
// background smaller than the view repeats.
uint8_t reference_view_pixel(int sx, int i, int scroll, uint8_t old) {
  const int lx = scroll + sx;
  const int tr = i / BLOCK_SIZE;
  const int column = lx / BLOCK_SIZE;
  const bool in_level = tr < level.rows && column < level.length && tr * level.length + column < MAX_LEVEL_CELLS;
  const int t = in_level ? level.tiles[tr * level.length + column] : TILE_COUNT;
  if (t >= TILE_COUNT) return 0;
  const uint8_t p = tile_set.tile_pixels[t * TILE_PIXELS + (i % BLOCK_SIZE) * BLOCK_SIZE + lx % BLOCK_SIZE];
  if (level.transparency == 0) return p;
  uint8_t b = 0;
  if (background_image) {
    const int bgx = background_offset(scroll, level.scroll_rate, background_image->w);
    b = background_image->line[i % background_image->h][(bgx + sx) % background_image->w];
  }
  switch (tile_set.tile_modes[t]) {
    case TILE_SEE_THROUGH: return b;
    case TILE_OPAQUE: return p;
    case TILE_MASKED: return p != 0 ? p : b;
    default: return old;
  }
}

Frame reference_view(const Frame& before, int scroll, int w) {
  Frame f = before;
  for (int i = 0; i < FRAME_H; i++)
    for (int sx = 0; sx < w; sx++) f[i * FRAME_W + sx] = reference_view_pixel(sx, i, scroll, before[i * FRAME_W + sx]);
  return f;
}

// A random tile set with every draw mode (and two that are none), colour 0
// in about a third of the pixels; a random level of 1 to 13 rows, shorter
// or longer than the view, with now and then a tile number past the set.
void build_random_world(std::mt19937& rng) {
  const uint8_t modes[] = {TILE_SEE_THROUGH, TILE_OPAQUE, TILE_MASKED, 3, 255};
  for (int t = 0; t < TILE_COUNT; t++) {
    for (int k = 0; k < TILE_PIXELS; k++)
      tile_set.tile_pixels[t * TILE_PIXELS + k] = random_in(rng, 0, 2) == 0 ? 0 : static_cast<uint8_t>(rng());
    tile_set.tile_modes[t] = modes[random_in(rng, 0, 4)];
  }
  level.rows = random_in(rng, 1, VIEW_ROWS);
  level.length = random_in(rng, 1, 3) == 1 ? random_in(rng, 1, 25) : random_in(rng, 21, 300);
  for (int k = 0; k < level.rows * level.length; k++)
    level.tiles[k] = random_in(rng, 0, 50) == 0 ? 254 : static_cast<uint8_t>(random_in(rng, 0, TILE_COUNT - 1));
  level.transparency = random_in(rng, 0, 1) ? static_cast<uint8_t>(random_in(rng, 1, 255)) : 0;
  level.scroll_rate = static_cast<int8_t>(random_in(rng, -5, 5));
  for (int y = 0; y < background_image->h; y++)
    for (int x = 0; x < background_image->w; x++) background_image->line[y][x] = static_cast<uint8_t>(rng());
}

class DrawingReference : public testing::EditorTest {};

TEST_F(DrawingReference, LevelViewEqualsThePixelRuleOverRandomLevels) {
  std::mt19937 rng(1234);
  for (int world = 0; world < 60; world++) {
    build_random_world(rng);
    for (int view = 0; view < 6; view++) {
      panel_hidden = static_cast<uint8_t>(random_in(rng, 0, 1));
      const bool full = random_in(rng, 0, 1);
      const int w = full ? FRAME_W : view_width();
      // Every pixel column of a tile, and now and then past the level's end.
      const int scroll = random_in(rng, 0, std::max(0, level.length * BLOCK_SIZE - w + (view == 5 ? 40 : 0)));
      SCOPED_TRACE(::testing::Message() << "world " << world << " scroll " << scroll << " width " << w
                                        << " transparency " << int{level.transparency} << " rows " << level.rows
                                        << " length " << level.length);
      fill_buffer_randomly(rng);
      const Frame before = copy_of_buffer();
      if (full)
        draw_level_view_full(scroll);
      else
        draw_level_view(scroll);
      ASSERT_EQ(copy_of_buffer(), reference_view(before, scroll, w));
    }
  }
}

TEST_F(DrawingReference, LevelViewEqualsThePixelRuleOverSmallOrMissingBackgrounds) {
  std::mt19937 rng(99);
  build_random_world(rng);
  level.transparency = 1;
  BITMAP* full_size = background_image;
  BITMAP* small = create_bitmap_ex(8, 37, 23);
  for (int y = 0; y < small->h; y++)
    for (int x = 0; x < small->w; x++) small->line[y][x] = static_cast<uint8_t>(rng());
  for (BITMAP* image : {small, static_cast<BITMAP*>(nullptr)}) {
    background_image = image;
    for (int scroll : {0, 7, 16, 123}) {
      SCOPED_TRACE(::testing::Message() << (image ? "small" : "no") << " background, scroll " << scroll);
      fill_buffer_randomly(rng);
      const Frame before = copy_of_buffer();
      draw_level_view_full(scroll);
      ASSERT_EQ(copy_of_buffer(), reference_view(before, scroll, FRAME_W));
    }
  }
  background_image = full_size;
  destroy_bitmap(small);
}

// The sprite rule: the frame's pixel k at (c - c0, r - r0), or mirrored,
// covers the screen pixel unless it is 0, recoloured by the palette row.
int reference_actor(Frame& f, const Actor& a, bool own_colours) {
  SpriteFrame s;
  if (a.frame == -1 || !get_sprite_frame(a.frame, &s)) return 0;
  const bool mirrored = a.flip != 0;
  const int c0 = static_cast<int16_t>(a.x - scroll_x + (mirrored ? -(s.width + s.x_offset) : s.x_offset));
  const int r0 = static_cast<int16_t>(a.y + a.z + s.y_offset - s.height);
  if (c0 >= view_width() || r0 >= FRAME_H || c0 <= -s.width || r0 <= -s.height) return 0;
  for (int r = std::max(r0, 0); r < std::min(r0 + s.height, FRAME_H); r++)
    for (int c = std::max(c0, 0); c < std::min(c0 + s.width, view_width()); c++) {
      const int column = mirrored ? s.width - 1 - (c - c0) : c - c0;
      const int k = s.pixels[(r - r0) * s.width + column];
      if (k == 0) continue;
      const int shift = own_colours || a.palette >= REMAP_PALETTES ? 0 : palette_remap[a.palette][k / 16];
      f[r * FRAME_W + c] = static_cast<uint8_t>(k + shift);
    }
  return 1;
}

// Random frames from 1 x 1 to 70 x 80 pixels with transparent pixels in
// random places, and random remap rows (shifts that wrap both ways).
void load_random_frames(std::mt19937& rng, int count) {
  std::vector<testing::FrameSpec> frames;
  for (int k = 0; k < count; k++) {
    const int w = random_in(rng, 1, 70);
    const int h = random_in(rng, 1, 80);
    std::vector<uint8_t> pixels(w * h);
    for (uint8_t& p : pixels) p = random_in(rng, 0, 3) == 0 ? 0 : static_cast<uint8_t>(rng());
    frames.push_back(testing::FrameSpec{random_in(rng, -40, 40), random_in(rng, -40, 40), w, h, pixels});
  }
  std::vector<std::vector<int16_t>> remap(REMAP_PALETTES, std::vector<int16_t>(REMAP_BANDS, 0));
  for (int p = 1; p < REMAP_PALETTES; p++) {
    const int moved = random_in(rng, 0, REMAP_BANDS);
    for (int b = 0; b < REMAP_BANDS; b++)
      if (random_in(rng, 0, REMAP_BANDS - 1) < moved) remap[p][b] = static_cast<int16_t>(random_in(rng, -400, 400));
  }
  const std::vector<uint8_t> file = testing::make_sprite_file(frames, remap);
  ASSERT_EQ(parse_sprite_frames(file.data(), file.size()), nullptr);
}

TEST_F(DrawingReference, SpritesEqualThePixelRuleClippedAtEveryEdge) {
  std::mt19937 rng(4321);
  constexpr int FRAMES = 24;
  load_random_frames(rng, FRAMES);
  for (int round = 0; round < 1500; round++) {
    panel_hidden = static_cast<uint8_t>(random_in(rng, 0, 1));
    scroll_x = random_in(rng, 0, 100);
    Actor a{};
    init_actor(&a);
    a.frame = random_in(rng, 0, FRAMES - 1);
    a.flip = static_cast<int8_t>(random_in(rng, 0, 1));
    a.palette = static_cast<uint8_t>(random_in(rng, 0, 5) == 0 ? random_in(rng, 200, 255) : random_in(rng, 0, 199));
    SpriteFrame s;
    ASSERT_TRUE(get_sprite_frame(a.frame, &s));
    // The sprite's left column and top row, from wholly off one edge of
    // the view to wholly off the other, so every edge clips it.
    const int c0 = random_in(rng, -s.width - 2, view_width() + 2);
    const int r0 = random_in(rng, -s.height - 2, FRAME_H + 2);
    const int x = c0 + scroll_x - (a.flip ? -(s.width + s.x_offset) : s.x_offset);
    place_actor(&a, x, 0, r0 - s.y_offset + s.height);
    const bool plain = random_in(rng, 0, 3) == 0;
    SCOPED_TRACE(::testing::Message() << "round " << round << " frame " << a.frame << " (" << s.width << " x "
                                      << s.height << ") at " << c0 << ", " << r0 << " flip " << int{a.flip}
                                      << " palette " << int{a.palette} << " view " << view_width()
                                      << (plain ? " plain" : ""));
    fill_buffer_randomly(rng);
    Frame expected = copy_of_buffer();
    const int expected_result = reference_actor(expected, a, plain);
    ASSERT_EQ(plain ? draw_actor_plain(&a) : draw_actor(&a), expected_result);
    ASSERT_EQ(copy_of_buffer(), expected);
  }
}

// Glyphs (8 x 8), tile previews (16 x 16) and other sizes, clipped at
// every edge of the buffer: colour 0 leaves the pixel under it.
TEST_F(DrawingReference, MaskedSquaresEqualThePixelRuleClippedAtEveryEdge) {
  std::mt19937 rng(77);
  for (int round = 0; round < 400; round++) {
    const int size = std::vector<int>{8, 16, 5, 21, 40}[random_in(rng, 0, 4)];
    std::vector<uint8_t> pixels(size * size);
    for (uint8_t& p : pixels) p = random_in(rng, 0, 2) == 0 ? 0 : static_cast<uint8_t>(rng());
    const int x = random_in(rng, -size - 1, FRAME_W + 1);
    const int y = random_in(rng, -size - 1, FRAME_H + 1);
    SCOPED_TRACE(::testing::Message() << "size " << size << " at " << x << ", " << y);
    fill_buffer_randomly(rng);
    Frame expected = copy_of_buffer();
    for (int r = 0; r < size; r++)
      for (int c = 0; c < size; c++)
        if (x + c >= 0 && x + c < FRAME_W && y + r >= 0 && y + r < FRAME_H && pixels[r * size + c] != 0)
          expected[(y + r) * FRAME_W + x + c] = pixels[r * size + c];
    draw_masked_square(double_buffer, pixels.data(), size, x, y);
    ASSERT_EQ(copy_of_buffer(), expected);
  }
}

}  // namespace
}  // namespace grimlot
