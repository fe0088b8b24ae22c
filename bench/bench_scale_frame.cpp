// The window's scaling at scale 4 on a 32-bit desktop: the scaler alone,
// the scaler as the platform uses it (bands copied into a bitmap of the
// screen's size and depth, standing in for the screen), Allegro's
// stretch_blit of the 8-bit frame as the platform used it before, and the
// floor: one memcpy of the scaled frame.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/scale_frame.h"
#include "support/fixtures.h"

namespace grimlot {
namespace {

constexpr int W = 320;
constexpr int H = 200;
constexpr int SCALE = 4;
constexpr int DEPTH = 32;
constexpr int BYTES_PER_PIXEL = 4;
constexpr int BAND_ROWS = 8;  // as the platform's

BITMAP* started_bitmap(int depth, int w, int h) {
  testing::start_headless_allegro();
  return create_bitmap_ex(depth, w, h);
}

struct Scene {
  BITMAP* frame = started_bitmap(8, W, H);
  BITMAP* scaled = started_bitmap(DEPTH, W* SCALE, H* SCALE);
  uint32_t colours[256];
  Scene() {
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) frame->line[y][x] = static_cast<uint8_t>(x * 7 + y * 13);
    for (int i = 0; i < 256; i++) colours[i] = 0x010203u * static_cast<uint32_t>(i);
  }
  ~Scene() {
    destroy_bitmap(frame);
    destroy_bitmap(scaled);
  }
};

void BM_ScaleFrame(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    scale_frame(s.frame->line, FrameArea{0, 0, W, H}, SCALE, s.colours, BYTES_PER_PIXEL, s.scaled->line);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScaleFrame);

void BM_ScaleFrameInBands(benchmark::State& state) {
  Scene s;
  BITMAP* band = create_bitmap_ex(DEPTH, W * SCALE, BAND_ROWS * SCALE);
  for (auto _ : state) {
    for (int y = 0; y < H; y += BAND_ROWS) {
      scale_frame(s.frame->line, FrameArea{0, y, W, BAND_ROWS}, SCALE, s.colours, BYTES_PER_PIXEL, band->line);
      blit(band, s.scaled, 0, 0, 0, y * SCALE, W * SCALE, BAND_ROWS * SCALE);
    }
    benchmark::ClobberMemory();
  }
  destroy_bitmap(band);
}
BENCHMARK(BM_ScaleFrameInBands);

// Before: the 8-bit frame stretched into an 8-bit screen, which Allegro's
// X driver then converted to the desktop's depth (not counted here).
void BM_StretchBlit(benchmark::State& state) {
  Scene s;
  BITMAP* screen8 = create_bitmap_ex(8, W * SCALE, H * SCALE);
  for (auto _ : state) {
    stretch_blit(s.frame, screen8, 0, 0, W, H, 0, 0, W * SCALE, H * SCALE);
    benchmark::ClobberMemory();
  }
  destroy_bitmap(screen8);
}
BENCHMARK(BM_StretchBlit);

// The floor: the scaled frame written once, as one plain copy.
void BM_CopyScaledFrame(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(W * SCALE) * H * SCALE * BYTES_PER_PIXEL;
  std::vector<uint8_t> from(bytes, 7);
  std::vector<uint8_t> to(bytes);
  for (auto _ : state) {
    benchmark::DoNotOptimize(from.data());
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyScaledFrame);

}  // namespace
}  // namespace grimlot
