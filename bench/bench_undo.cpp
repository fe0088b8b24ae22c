// The undo history on the longest level (5041 blocks, every trigger point
// and thing in use): what 100 steps that each change the whole level cost
// in time and hold in memory, with and without a change of the tile set in
// every step, and the cost of one paint stroke's step.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/key_map.h"
#include "level/level.h"
#include "level/tileset.h"
#include "shell/undo.h"
#include "support/fixtures.h"

namespace grimlot {
namespace {

constexpr int LONGEST_LENGTH = MAX_LEVEL_CELLS / VIEW_ROWS;  // 5041 blocks

// Every cell, trigger point, enemy and thing takes values of its own for
// state `s`, so the step from s - 1 to s changes all of them.
void fill_level(int s) {
  level.rows = VIEW_ROWS;
  level.length = LONGEST_LENGTH;
  for (int i = 0; i < VIEW_ROWS * LONGEST_LENGTH; i++) level.tiles[i] = static_cast<uint8_t>((i + s) % TILE_COUNT);
  for (int t = 0; t < TRIGGER_POINT_SLOTS; t++) {
    TriggerPoint& tp = level.trigger_points[t];
    tp.x = t * 600 + s;
    tp.max_at_once = 6;
    tp.enemy_count = ENEMY_SLOTS;
    for (EnemySlot& e : tp.enemies)
      e = EnemySlot{static_cast<uint8_t>(s % 24), 3, 1, static_cast<int16_t>(s), static_cast<int16_t>(-s), 150};
  }
  level.thing_count = THING_SLOTS;
  for (int t = 0; t < THING_SLOTS; t++)
    level.things[t] = Thing{static_cast<int16_t>(t * 700 + s), 0, 150, 5, static_cast<uint8_t>(s % 200), 0};
  level.music = static_cast<uint8_t>(s % 9);
}

void BM_HundredWholeLevelSteps(benchmark::State& state) {
  testing::reset_world();
  const int change_tile_set = static_cast<int>(state.range(0));
  for (auto _ : state) {
    clear_undo_history();
    fill_level(0);
    for (int s = 1; s <= UNDO_STEPS; s++) {
      begin_change();
      fill_level(s);
      if (change_tile_set) tile_set.tile_pixels[s] ^= 0xFF;
      end_change(key_step(KEY_N));
    }
  }
  state.counters["steps"] = undo_steps();
  state.counters["history_MB"] = static_cast<double>(undo_history_bytes()) / (1 << 20);
  state.counters["bound_MB"] = static_cast<double>(UNDO_MEMORY_BYTES) / (1 << 20);
}
BENCHMARK(BM_HundredWholeLevelSteps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A click that paints one cell of the longest level: the state taken at
// button down, the delta made at button up.
void BM_PaintStep(benchmark::State& state) {
  testing::reset_world();
  fill_level(0);
  int s = 0;
  for (auto _ : state) {
    begin_change();
    level.tiles[(s * 977) % (VIEW_ROWS * LONGEST_LENGTH)] ^= 1;
    end_change(PAINT_STEP);
    s++;
  }
  state.counters["history_MB"] = static_cast<double>(undo_history_bytes()) / (1 << 20);
}
BENCHMARK(BM_PaintStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grimlot
