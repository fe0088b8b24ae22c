// Loading and saving the longest map (13 rows of 5041 blocks, 100 trigger
// points with full waves, 100 things) as the editor does it, beside a raw
// read and write of the same bytes through the same file calls.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "level/file_names.h"
#include "level/level.h"
#include "level/map_file.h"
#include "modes/map_commands.h"
#include "support/fixtures.h"

namespace grimlot {
namespace {

constexpr int LONGEST_LENGTH = MAX_LEVEL_CELLS / VIEW_ROWS;  // 5041 blocks
constexpr const char* LONGEST_MAP = "LONGEST.MAP";

// Every cell, trigger point, enemy and thing holds a value, so nothing is
// read or written as a run of zeros.
void build_longest_level() {
  testing::reset_world();
  level.rows = VIEW_ROWS;
  level.length = LONGEST_LENGTH;
  for (int r = 0; r < VIEW_ROWS; r++)
    for (int c = 0; c < LONGEST_LENGTH; c++) cell(r, c) = static_cast<uint8_t>((r * 7 + c * 13) % TILE_COUNT);
  for (int i = 0; i < TRIGGER_POINT_SLOTS; i++) {
    TriggerPoint& tp = level.trigger_points[i];
    tp.stop_scroll = static_cast<uint8_t>(i % 2);
    tp.x = i * 800 + 100;
    tp.max_at_once = 4;
    tp.enemy_count = ENEMY_SLOTS;
    for (int e = 0; e < ENEMY_SLOTS; e++)
      tp.enemies[e] = EnemySlot{static_cast<uint8_t>(e % 24), static_cast<uint8_t>(e % 13), static_cast<uint8_t>(e % 3),
                                static_cast<int16_t>(e * 20 - 100), static_cast<int16_t>(-e), static_cast<int16_t>(130 + e)};
  }
  level.thing_count = THING_SLOTS;
  for (int i = 0; i < THING_SLOTS; i++)
    level.things[i] = Thing{static_cast<int16_t>(i * 300), 0, static_cast<int16_t>(140 + i % 50),
                            static_cast<uint8_t>(1 + i % 6), static_cast<uint8_t>(i % 200), static_cast<uint8_t>(i % 7)};
}

// The map reader as read_map uses it: the file read, checked and parsed,
// then copied into the level.
void BM_LoadLongestMap(benchmark::State& state) {
  build_longest_level();
  testing::ScratchDir dir;
  const size_t size = encode_map(level).size();
  replace_file(LONGEST_MAP, encode_map(level));
  static Level scratch;
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    if (read_file_start(LONGEST_MAP, bytes, MAX_MAP_FILE_BYTES) != ReadStatus::OK ||
        parse_map(bytes.data(), bytes.size(), scratch) != MapDamage::NONE) {
      state.SkipWithError("the longest map did not load");
      break;
    }
    level = scratch;
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}
BENCHMARK(BM_LoadLongestMap);

// The whole of read_map, which also looks for the tile set, background and
// draw-mode files the map names (none is in the scratch folder, so the
// ones in use stay): three searches of the folder on top of the map.
void BM_ReadMapCommand(benchmark::State& state) {
  build_longest_level();
  testing::ScratchDir dir;
  replace_file(LONGEST_MAP, encode_map(level));
  for (auto _ : state) {
    if (!read_map(LONGEST_MAP)) {
      state.SkipWithError("the longest map did not load");
      break;
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReadMapCommand);

// The reference: the same file read into memory through the same calls,
// into a buffer of its own each time as read_map does.
void BM_RawReadLongestMap(benchmark::State& state) {
  build_longest_level();
  testing::ScratchDir dir;
  const std::vector<uint8_t> bytes = encode_map(level);
  replace_file(LONGEST_MAP, bytes);
  for (auto _ : state) {
    std::vector<uint8_t> read;
    read_file_start(LONGEST_MAP, read, MAX_MAP_FILE_BYTES);
    benchmark::DoNotOptimize(read.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_RawReadLongestMap);

// What the save command does once it has the name: the level encoded and
// the file replaced through a temporary file, synced before the swap.
void BM_SaveLongestMap(benchmark::State& state) {
  build_longest_level();
  testing::ScratchDir dir;
  for (auto _ : state) {
    if (!replace_file(LONGEST_MAP, encode_map(level))) {
      state.SkipWithError("the longest map was not saved");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(encode_map(level).size()));
}
BENCHMARK(BM_SaveLongestMap)->UseRealTime();

// The reference: the same bytes, already encoded, through the same calls.
void BM_RawWriteLongestMap(benchmark::State& state) {
  build_longest_level();
  testing::ScratchDir dir;
  const std::vector<uint8_t> bytes = encode_map(level);
  for (auto _ : state) {
    if (!replace_file(LONGEST_MAP, bytes)) {
      state.SkipWithError("the bytes were not written");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_RawWriteLongestMap)->UseRealTime();

}  // namespace
}  // namespace grimlot
