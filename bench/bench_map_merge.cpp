// grimlot-map merge on three longest maps (13 x 5041 cells, 100 trigger
// points of 16 enemies, 100 things), beside reading the three files, and
// with everything in conflict. The goal: the merge takes a few
// milliseconds, a report of every cell well under a second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "level/file_names.h"
#include "level/map_file.h"
#include "map_tool/engine/map_merge.h"
#include "map_tool/commands/map_tool.h"
#include "support/fixtures.h"
#include "support/level_samples.h"

namespace grimlot {
namespace {

constexpr const char* SIDE_FILES[3] = {"BASE.MAP", "OURS.MAP", "THEIRS.MAP"};
constexpr int CHANGED_CELLS = 500;

Level sides[3];
Level merged;

// Each side changes its own cells, a wave and a thing, and both change
// some cells alike, so every field is merged and none conflicts.
void build_sides() {
  testing::make_longest_level(sides[0]);
  for (int s = 1; s < 3; s++) {
    std::memcpy(&sides[s], &sides[0], sizeof sides[0]);
    Level& l = sides[s];
    for (int i = 0; i < CHANGED_CELLS; i++) l.tiles[(i * 131 + s * 7) % MAX_LEVEL_CELLS] = static_cast<uint8_t>(s);
    for (int i = 0; i < CHANGED_CELLS; i++) l.tiles[i * 97 % MAX_LEVEL_CELLS] = 3;
    l.trigger_points[s * 10].max_at_once = 9;
    l.things[s * 20].palette = 3;
  }
}

void BM_ReadThreeLongestMaps(benchmark::State& state) {
  build_sides();
  testing::ScratchDir dir;
  for (int s = 0; s < 3; s++) replace_file(SIDE_FILES[s], encode_map(sides[s]));
  for (auto _ : state) {
    for (int s = 0; s < 3; s++) {
      std::string problem;
      if (map_tool::read_map_path(SIDE_FILES[s], sides[s], &problem) != map_tool::MapRead::OK) {
        state.SkipWithError("a longest map did not load");
        return;
      }
    }
    benchmark::DoNotOptimize(sides);
  }
}
BENCHMARK(BM_ReadThreeLongestMaps)->Unit(benchmark::kMillisecond);

void BM_MergeThreeLongestMaps(benchmark::State& state) {
  build_sides();
  for (auto _ : state) {
    const std::vector<map_tool::MergeConflict> conflicts = map_tool::merge_levels(sides[0], sides[1], sides[2], merged);
    if (!conflicts.empty()) {
      state.SkipWithError("the sides conflict");
      return;
    }
    benchmark::DoNotOptimize(merged);
  }
}
BENCHMARK(BM_MergeThreeLongestMaps)->Unit(benchmark::kMillisecond);

// The worst report: both sides repaint every cell of the longest level
// differently, and each moves every thing and trigger point elsewhere, so
// every cell conflicts (grouped into rectangles) and every object too.
void BM_MergeEverythingInConflict(benchmark::State& state) {
  testing::make_longest_level(sides[0]);
  for (int s = 1; s < 3; s++) {
    std::memcpy(&sides[s], &sides[0], sizeof sides[0]);
    Level& l = sides[s];
    for (int i = 0; i < l.rows * l.length; i++) l.tiles[i] = static_cast<uint8_t>(s + i % 7);
    for (TriggerPoint& tp : l.trigger_points)
      if (tp.x != FREE_TRIGGER_X) tp.x += s;
    for (int i = 0; i < l.thing_count; i++) l.things[i].x = static_cast<int16_t>(l.things[i].x + s);
  }
  size_t reported = 0;
  for (auto _ : state) {
    reported = map_tool::merge_levels(sides[0], sides[1], sides[2], merged).size();
    benchmark::DoNotOptimize(merged);
  }
  state.counters["conflicts"] = static_cast<double>(reported);
}
BENCHMARK(BM_MergeEverythingInConflict)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace grimlot
