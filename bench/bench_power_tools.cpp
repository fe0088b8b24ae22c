// Fill, replace and the level overview on the longest level (13 rows of
// 5041 blocks): a fill of the whole map beside a memset of the same cells,
// a fill with a 3 x 2 brush, a tile replaced in the whole map, and opening the overview (its picture drawn,
// one frame shown through the scripted platform, which keeps a copy of it,
// closed again).
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cstring>

#include "level/brush.h"
#include "level/fill.h"
#include "level/level.h"
#include "level/replace_tiles.h"
#include "modes/overview.h"
#include "support/fixtures.h"

namespace grimlot {
namespace {

constexpr int LONGEST_LENGTH = MAX_LEVEL_CELLS / VIEW_ROWS;  // 5041 blocks
constexpr int LONGEST_CELLS = VIEW_ROWS * LONGEST_LENGTH;    // 65533

void use_longest_level() {
  testing::reset_world();
  level.rows = VIEW_ROWS;
  level.length = LONGEST_LENGTH;
  std::memset(level.tiles, 3, LONGEST_CELLS);
}

// Each fill takes the whole map from one tile to the other.
void BM_FillWholeLongestLevel(benchmark::State& state) {
  use_longest_level();
  uint8_t tile = 3;
  for (auto _ : state) {
    tile = tile == 3 ? 9 : 3;
    benchmark::DoNotOptimize(fill_area(level, LONGEST_LENGTH / 2, 6, single_tile_brush(tile)));
    benchmark::ClobberMemory();
  }
  state.counters["cells"] = LONGEST_CELLS;
}
BENCHMARK(BM_FillWholeLongestLevel)->Unit(benchmark::kMicrosecond);

void BM_MemsetLongestLevel(benchmark::State& state) {
  use_longest_level();
  uint8_t tile = 3;
  for (auto _ : state) {
    tile = tile == 3 ? 9 : 3;
    std::memset(level.tiles, tile, LONGEST_CELLS);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetLongestLevel)->Unit(benchmark::kMicrosecond);

// The area stays tile 3 and 4 in turn: the brush holds neither.
void BM_BrushFillWholeLongestLevel(benchmark::State& state) {
  use_longest_level();
  Brush brushes[2] = {};
  for (int b = 0; b < 2; b++) {
    brushes[b].columns = 3;
    brushes[b].rows = 2;
    for (int i = 0; i < 6; i++) brushes[b].cells[i] = static_cast<uint8_t>(b == 0 ? 4 : 3);
  }
  int which = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fill_area(level, LONGEST_LENGTH / 2, 6, brushes[which]));
    which ^= 1;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BrushFillWholeLongestLevel)->Unit(benchmark::kMicrosecond);

// Ctrl+Shift+click on the longest level: every third cell holds the
// clicked tile, which turns into the other one and back in turn.
void BM_ReplaceTileLongestLevel(benchmark::State& state) {
  use_longest_level();
  for (int i = 0; i < LONGEST_CELLS; i++) level.tiles[i] = static_cast<uint8_t>(i % 3 == 0 ? 19 : i % TILE_COUNT);
  uint8_t tile = 58;
  for (auto _ : state) {
    benchmark::DoNotOptimize(replace_tile_everywhere(level, 0, 0, single_tile_brush(tile)));
    tile = tile == 58 ? 19 : 58;
    benchmark::ClobberMemory();
  }
  state.counters["cells"] = LONGEST_CELLS;
}
BENCHMARK(BM_ReplaceTileLongestLevel)->Unit(benchmark::kMicrosecond);

// Every cell a different tile than its neighbours' pattern would give, so
// the picture is drawn cell by cell; every trigger point and thing marked.
void BM_OpenOverviewLongestLevel(benchmark::State& state) {
  use_longest_level();
  for (int i = 0; i < LONGEST_CELLS; i++) level.tiles[i] = static_cast<uint8_t>(i * 7 % TILE_COUNT);
  for (int t = 0; t < TRIGGER_POINT_SLOTS; t++) level.trigger_points[t].x = t * 800;
  level.thing_count = THING_SLOTS;
  for (int t = 0; t < THING_SLOTS; t++) level.things[t] = Thing{static_cast<int16_t>(t * 700), 0, 150, 5, 0, 0};
  for (auto _ : state) {
    testing::use_scripted_platform();  // forgets the frames shown so far
    testing::add_pass(testing::PassInput{});
    testing::add_pass(testing::PassInput{{KEY_ESC}});
    show_overview();
  }
}
BENCHMARK(BM_OpenOverviewLongestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grimlot
