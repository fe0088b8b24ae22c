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
#include "shell/recovery_map.h"
#include "shell/unsaved_work.h"
#include "support/fixtures.h"
#include "support/level_samples.h"

namespace grimlot {
namespace {

constexpr const char* LONGEST_MAP = "LONGEST.MAP";

void build_longest_level() {
  testing::reset_world();
  testing::make_longest_level(level);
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

// One recovery copy of the longest level written whole on the caller's
// thread: encoded, then through the same safe save path as a save.
void BM_RecoveryWriteLongestMap(benchmark::State& state) {
  build_longest_level();
  testing::ScratchDir dir;
  start_recovery_map();
  CopyNote note;
  note.map_path = absolute_map_path("LONGEST.MAP");
  note.run = this_run();
  for (auto _ : state) {
    if (!write_recovery_map(encode_map(level), note)) {
      state.SkipWithError("the recovery copy was not written");
      break;
    }
  }
  remove_own_recovery_map();
}
BENCHMARK(BM_RecoveryWriteLongestMap)->UseRealTime();

// What the editing pass pays when the recovery copy is due: the level
// encoded and handed to the writing thread. The write itself, sync and
// all, goes on outside the pass and outside the measurement.
void BM_RecoveryWriteStartOnThePass(benchmark::State& state) {
  build_longest_level();
  testing::ScratchDir dir;
  start_recovery_map();
  CopyNote note;
  note.map_path = absolute_map_path("LONGEST.MAP");
  note.run = this_run();
  for (auto _ : state) {
    start_recovery_write(encode_map(level), note);
    state.PauseTiming();
    finish_recovery_write();
    state.ResumeTiming();
  }
  remove_own_recovery_map();
}
BENCHMARK(BM_RecoveryWriteStartOnThePass)->UseRealTime();

// The recovery poll on every pass while nothing changes: the level
// compared with the one last seen.
void BM_RecoveryPollWithoutChange(benchmark::State& state) {
  build_longest_level();
  testing::ScratchDir dir;
  start_keeping_unsaved_work();
  for (auto _ : state) keep_recovery_copy_on_time();
}
BENCHMARK(BM_RecoveryPollWithoutChange);

// The poll on a pass that painted a cell: the level encoded and put ready,
// under the lock, for a lost window to keep.
void BM_RecoveryPollWhilePainting(benchmark::State& state) {
  build_longest_level();
  testing::ScratchDir dir;
  start_keeping_unsaved_work();
  for (auto _ : state) {
    level.tiles[0] = static_cast<uint8_t>(level.tiles[0] + 1);
    keep_recovery_copy_on_time();
  }
}
BENCHMARK(BM_RecoveryPollWhilePainting);

}  // namespace
}  // namespace grimlot
