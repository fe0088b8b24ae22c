// The cost of one frame: the level view alone, the whole composition of an
// editing pass with 30 sprites, the same scene through Allegro's general
// blitters for reference, and a plain copy of the frame as the floor.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/editing_pass.h"
#include "draw/actors.h"
#include "draw/level_view.h"
#include "level/level.h"
#include "level/sprite_frames.h"
#include "level/tileset.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "support/fixtures.h"

namespace grimlot {
namespace {

constexpr int BENCH_LENGTH = 2000;   // blocks: a long level
constexpr int BENCH_SCROLL = 12345;  // not a multiple of 16: 21 spans per row
constexpr int BENCH_SCROLL_RATE = 3;
constexpr int SPRITE_W = 32;
constexpr int SPRITE_H = 64;
constexpr int SPRITE_COUNT = ACTOR_POOL_SIZE;

// Tiles with some colour-0 pixels, modes see-through, opaque and masked in
// turn; cells varied along the level; transparency on; 30 sprites of
// 32 x 64 pixels (a quarter transparent), some mirrored, some recoloured,
// spread over the view at different depths.
void build_scene() {
  testing::reset_world();
  for (int t = 0; t < TILE_COUNT; t++) {
    for (int i = 0; i < TILE_PIXELS; i++)
      tile_set.tile_pixels[t * TILE_PIXELS + i] = i % 7 == 0 ? 0 : static_cast<uint8_t>((t * 17 + i) % 255 + 1);
    tile_set.tile_modes[t] = static_cast<uint8_t>(t % 3);
  }
  level.rows = VIEW_ROWS;
  level.length = BENCH_LENGTH;
  for (int r = 0; r < VIEW_ROWS; r++)
    for (int c = 0; c < BENCH_LENGTH; c++) cell(r, c) = static_cast<uint8_t>((r * 29 + c * 11) % TILE_COUNT);
  level.transparency = 1;
  level.scroll_rate = BENCH_SCROLL_RATE;
  scroll_x = BENCH_SCROLL;

  std::vector<testing::FrameSpec> frames;
  for (int f = 0; f < SPRITE_COUNT; f++) {
    std::vector<uint8_t> pixels(SPRITE_W * SPRITE_H);
    for (size_t i = 0; i < pixels.size(); i++)
      pixels[i] = static_cast<int>(i % 4) == f % 4 ? 0 : static_cast<uint8_t>((i + f) % 255 + 1);
    frames.push_back(testing::FrameSpec{-SPRITE_W / 2, 0, SPRITE_W, SPRITE_H, pixels});
  }
  std::vector<std::vector<int16_t>> remap(REMAP_PALETTES, std::vector<int16_t>(REMAP_BANDS, 0));
  for (int p = 0; p < REMAP_PALETTES; p++)
    for (int b = 0; b < REMAP_BANDS; b++) remap[p][b] = static_cast<int16_t>(p * 16 % 256);
  const std::vector<uint8_t> file = testing::make_sprite_file(frames, remap);
  parse_sprite_frames(file.data(), file.size());

  for (int i = 0; i < SPRITE_COUNT; i++) {
    Actor& a = actor_pool[i];
    init_actor(&a);
    a.frame = i;
    a.flip = static_cast<int8_t>(i % 2);
    a.palette = static_cast<uint8_t>(i % 5);
    place_actor(&a, BENCH_SCROLL + 16 + (i * 37) % 256, 0, 80 + (i * 13) % 120);
  }
  current_tile = 42;
}

void BM_LevelViewFull(benchmark::State& state) {
  build_scene();
  for (auto _ : state) {
    draw_level_view_full(scroll_x);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LevelViewFull);

// What an editing pass does to build its frame: the view, depth keys and
// sort, the actors, panel, status line and cursor.
void BM_EditingPassFrame(benchmark::State& state) {
  build_scene();
  for (auto _ : state) {
    compose_frame();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EditingPassFrame);

// The same scene with Allegro's general calls: the background blitted,
// tiles blitted or masked-blitted from a 256 x 256 tile image, sprites
// through draw_sprite from one bitmap per frame (no recolouring), and the
// panel and status line through Allegro's text output.
void BM_AllegroReference(benchmark::State& state) {
  build_scene();
  BITMAP* tiles = create_bitmap_ex(8, TILE_SET_IMAGE_SIZE, TILE_SET_IMAGE_SIZE);
  for (int t = 0; t < TILE_COUNT; t++)
    for (int r = 0; r < BLOCK_SIZE; r++)
      std::memcpy(tiles->line[t / TILES_PER_IMAGE_ROW * BLOCK_SIZE + r] + t % TILES_PER_IMAGE_ROW * BLOCK_SIZE,
                  &tile_set.tile_pixels[t * TILE_PIXELS + r * BLOCK_SIZE], BLOCK_SIZE);
  std::vector<BITMAP*> sprites;
  for (int f = 0; f < SPRITE_COUNT; f++) {
    SpriteFrame frame;
    get_sprite_frame(f, &frame);
    BITMAP* b = create_bitmap_ex(8, frame.width, frame.height);
    for (int r = 0; r < frame.height; r++) std::memcpy(b->line[r], frame.pixels + r * frame.width, frame.width);
    sprites.push_back(b);
  }
  compute_depth_keys();
  sort_actors(actor_order, 0, ACTOR_POOL_SIZE - 1);
  const int bgx = background_offset(scroll_x, level.scroll_rate, background_image->w);

  for (auto _ : state) {
    blit(background_image, double_buffer, bgx, 0, 0, 0, FRAME_W, FRAME_H);
    const int first_column = scroll_x / BLOCK_SIZE;
    const int shift = scroll_x % BLOCK_SIZE;
    for (int r = 0; r < VIEW_ROWS; r++)
      for (int c = first_column; c <= (scroll_x + FRAME_W - 1) / BLOCK_SIZE; c++) {
        const int t = cell(r, c);
        const int sx = t % TILES_PER_IMAGE_ROW * BLOCK_SIZE;
        const int sy = t / TILES_PER_IMAGE_ROW * BLOCK_SIZE;
        const int x = (c - first_column) * BLOCK_SIZE - shift;
        if (tile_set.tile_modes[t] == TILE_OPAQUE)
          blit(tiles, double_buffer, sx, sy, x, r * BLOCK_SIZE, BLOCK_SIZE, BLOCK_SIZE);
        else if (tile_set.tile_modes[t] == TILE_MASKED)
          masked_blit(tiles, double_buffer, sx, sy, x, r * BLOCK_SIZE, BLOCK_SIZE, BLOCK_SIZE);
      }
    for (Actor* a : actor_order) {
      if (a->frame < 0) continue;
      SpriteFrame frame;
      get_sprite_frame(a->frame, &frame);
      const int x = a->x - scroll_x;
      const int y = a->y + a->z + frame.y_offset - frame.height;
      if (a->flip)
        draw_sprite_h_flip(double_buffer, sprites[a->frame], x - frame.width - frame.x_offset, y);
      else
        draw_sprite(double_buffer, sprites[a->frame], x + frame.x_offset, y);
    }
    rectfill(double_buffer, PANEL_X, 0, FRAME_W - 1, FRAME_H - 1, 0);
    textout_ex(double_buffer, font, status_message, 0, STATUS_Y, 15, -1);
    textprintf_ex(double_buffer, font, 0, 0, 15, -1, "X=%d", scroll_x);
    textout_ex(double_buffer, font, "CURR", PANEL_X, 0, 15, -1);
    textout_ex(double_buffer, font, "TILE", PANEL_X, 8, 15, -1);
    masked_blit(tiles, double_buffer, current_tile % TILES_PER_IMAGE_ROW * BLOCK_SIZE,
                current_tile / TILES_PER_IMAGE_ROW * BLOCK_SIZE, 296, 16, BLOCK_SIZE, BLOCK_SIZE);
    textprintf_ex(double_buffer, font, 292, 32, 15, -1, "%3d", current_tile);
    benchmark::ClobberMemory();
  }
  for (BITMAP* b : sprites) destroy_bitmap(b);
  destroy_bitmap(tiles);
}
BENCHMARK(BM_AllegroReference);

// The floor: one plain copy of a whole 320 x 200 frame.
void BM_CopyWholeFrame(benchmark::State& state) {
  std::vector<uint8_t> from(FRAME_W * FRAME_H, 7);
  std::vector<uint8_t> to(FRAME_W * FRAME_H);
  for (auto _ : state) {
    benchmark::DoNotOptimize(from.data());
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyWholeFrame);

}  // namespace
}  // namespace grimlot

BENCHMARK_MAIN();
