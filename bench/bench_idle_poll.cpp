// One poll of a waiting loop while the designer waits, on the longest
// level with every trigger point and thing in use: what each frame's look
// for unsaved work to copy costs, at the frame rate's clock.
#include <benchmark/benchmark.h>

#include "level/level.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/unsaved_work.h"
#include "support/fixtures.h"

namespace grimlot {
namespace {

constexpr int LONGEST_LENGTH = MAX_LEVEL_CELLS / VIEW_ROWS;
constexpr long long FRAME_MS = 1000 / 70;

long long clock_now = 0;
long long frame_clock() { return clock_now; }

void fill_longest_level() {
  level.rows = VIEW_ROWS;
  level.length = LONGEST_LENGTH;
  for (int i = 0; i < VIEW_ROWS * LONGEST_LENGTH; i++) level.tiles[i] = static_cast<uint8_t>(i % TILE_COUNT);
  for (int t = 0; t < TRIGGER_POINT_SLOTS; t++) {
    level.trigger_points[t].x = t * 600;
    level.trigger_points[t].enemy_count = ENEMY_SLOTS;
  }
  level.thing_count = THING_SLOTS;
  for (int t = 0; t < THING_SLOTS; t++) level.things[t].x = static_cast<int16_t>(t * 700);
}

void BM_IdlePoll(benchmark::State& state) {
  testing::ScratchDir dir;
  testing::reset_world();
  fill_longest_level();
  note_level_replaced(map_name);
  Platform timed = *platform;
  timed.milliseconds = frame_clock;
  const Platform* before = platform;
  platform = &timed;
  for (auto _ : state) {
    clock_now += FRAME_MS;
    keep_recovery_copy_on_time();
  }
  platform = before;
}
BENCHMARK(BM_IdlePoll)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grimlot
