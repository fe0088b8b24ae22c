// grimlot-map render on the longest level: drawing 5041 blocks with 100
// things, beside libpng's own encoding of the same pixels in the same run.
// The goal: the drawing costs at most half of the encoding. And diff's
// picture of a change on that level: a few milliseconds for one cell, a
// change of every cell within render's time.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_assets/demo_assets.h"
#include "level/level.h"
#include "level/map_file.h"
#include "level/sprite_frames.h"
#include "map_tool/commands/diff_picture.h"
#include "map_tool/commands/map_tool.h"
#include "map_tool/engine/render.h"
#include "modes/map_commands.h"
#include "shell/editor_state.h"
#include "support/fixtures.h"

namespace grimlot {
namespace {

constexpr int LONGEST_LEVEL = MAX_LEVEL_CELLS / VIEW_ROWS;  // 5041 blocks
constexpr int THINGS = THING_SLOTS;

// The demo street with its real tiles, draw modes, background and sprites,
// its columns repeated out to 5041 blocks, and 100 things spread along it.
void build_longest_level() {
  testing::reset_world();
  testing::ScratchDir dir;
  demo::generate_demo_assets(dir.path.c_str());
  read_map("DEMO1.MAP");
  load_sprite_frames("grimlots.kff");
  const int demo_length = level.length;
  const std::vector<uint8_t> demo(level.tiles, level.tiles + VIEW_ROWS * demo_length);
  level.length = LONGEST_LEVEL;
  for (int r = 0; r < VIEW_ROWS; r++)
    for (int c = 0; c < LONGEST_LEVEL; c++) cell(r, c) = demo[r * demo_length + c % demo_length];
  level.thing_count = THINGS;
  for (int i = 0; i < THINGS; i++)
    level.things[i] = Thing{static_cast<int16_t>(i * 320 + 100), 0,
                            static_cast<int16_t>(130 + i % 60),  static_cast<uint8_t>(1 + i % 6),
                            static_cast<uint8_t>(i % 30),        5};
}

const map_tool::Strip whole_level() { return map_tool::Strip{0, LONGEST_LEVEL * BLOCK_SIZE, 1, 0}; }

void BM_RenderLongestLevel(benchmark::State& state) {
  build_longest_level();
  std::vector<uint8_t> pixels;
  for (auto _ : state) {
    map_tool::render_strip(level, whole_level(), pixels);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pixels.size()));
}
BENCHMARK(BM_RenderLongestLevel)->Unit(benchmark::kMillisecond);

void BM_LibpngEncodingOfTheSamePixels(benchmark::State& state) {
  build_longest_level();
  std::vector<uint8_t> pixels;
  map_tool::render_strip(level, whole_level(), pixels);
  std::vector<uint8_t> png;
  for (auto _ : state) {
    png = map_tool::encode_png(pixels, whole_level().width, FRAME_H, level_palette, 1);
    benchmark::DoNotOptimize(png.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pixels.size()));
  state.counters["png_bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_LibpngEncodingOfTheSamePixels)->Unit(benchmark::kMillisecond);

void BM_RenderLongestLevelToPng(benchmark::State& state) {
  build_longest_level();
  std::vector<uint8_t> pixels;
  for (auto _ : state) {
    map_tool::render_strip(level, whole_level(), pixels);
    const std::vector<uint8_t> png = map_tool::encode_png(pixels, whole_level().width, FRAME_H, level_palette, 1);
    benchmark::DoNotOptimize(png.data());
  }
}
BENCHMARK(BM_RenderLongestLevelToPng)->Unit(benchmark::kMillisecond);

// The thumbnailer's whole run as a file manager starts it, in the process:
// the longest level read from disk, its tile set, background and sprites
// loaded from its folder, the first screen drawn and shrunk to 256 x 160,
// and the PNG written through a temporary file. The goal: well under 100 ms.
void BM_ThumbnailOfTheLongestLevel(benchmark::State& state) {
  build_longest_level();
  const std::vector<uint8_t> map = encode_map(level);
  testing::ScratchDir dir;
  demo::generate_demo_assets(dir.path.c_str());
  testing::write_bytes("LONGEST.MAP", map);
  const std::vector<std::string> args{"render", "--size", "256", "LONGEST.MAP", "-o", "thumb.png"};
  for (auto _ : state)
    if (map_tool::run_map_tool(args) != map_tool::EXIT_OK) state.SkipWithError("the thumbnail was not written");
  state.counters["map_bytes"] = static_cast<double>(map.size());
}
BENCHMARK(BM_ThumbnailOfTheLongestLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The assets stay as build_longest_level loaded them, as render's figures
// count no loading either.
std::string assets_in_memory(const Level&, const map_tool::Strip&, RGB* palette) {
  std::memcpy(palette, level_palette, sizeof(PALETTE));
  return "";
}

// The picture of the change from the longest level to `after`, encoded.
void picture_to_png(benchmark::State& state, const Level& after, int max_width) {
  map_tool::ChangePicture pic;
  for (auto _ : state) {
    map_tool::draw_change_picture(level, after, 0, max_width, assets_in_memory, pic);
    const std::vector<uint8_t> png = map_tool::encode_png(pic.pixels, pic.width, pic.height, pic.palette, 1);
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["picture_width"] = pic.width;
}

void BM_DiffPictureOneCellLongestLevel(benchmark::State& state) {
  build_longest_level();
  static Level after;
  after = level;
  after.tiles[5 * LONGEST_LEVEL + LONGEST_LEVEL / 2] ^= 1;
  picture_to_png(state, after, map_tool::DEFAULT_MAX_WIDTH);
}
BENCHMARK(BM_DiffPictureOneCellLongestLevel)->Unit(benchmark::kMillisecond);

// Every cell changed: the whole level, cut at the default width, and (for
// information) drawn whole.
void BM_DiffPictureEveryCellLongestLevel(benchmark::State& state) {
  build_longest_level();
  static Level after;
  after = level;
  for (int i = 0; i < VIEW_ROWS * LONGEST_LEVEL; i++)
    after.tiles[i] = static_cast<uint8_t>((after.tiles[i] + 1) % TILE_COUNT);
  picture_to_png(state, after, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_DiffPictureEveryCellLongestLevel)
    ->Arg(map_tool::DEFAULT_MAX_WIDTH)
    ->Arg(map_tool::MAX_MAX_WIDTH)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace grimlot
