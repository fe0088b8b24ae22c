// The window's scaler against a plain per-pixel scaling, byte for byte, at
// every scale and screen depth, over rectangles at the frame's edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/scale_frame.h"

namespace grimlot::testing {
namespace {

constexpr int W = 320;
constexpr int H = 200;
constexpr uint8_t UNTOUCHED = 0xA5;

struct Picture {
  int scale, bytes_per_pixel;
  std::vector<uint8_t> bytes;
  Picture(int s, int b) : scale(s), bytes_per_pixel(b), bytes(static_cast<size_t>(W * s * b) * H * s, UNTOUCHED) {}
  uint8_t* row(int y) { return &bytes[static_cast<size_t>(y) * W * scale * bytes_per_pixel]; }
};

// Each scaled pixel on its own: its frame pixel's colour, low bytes first.
void scale_per_pixel(const std::vector<uint8_t>& frame, FrameArea a, const uint32_t* colours, Picture* to) {
  const int s = to->scale;
  for (int y = a.y * s; y < (a.y + a.height) * s; y++)
    for (int x = a.x * s; x < (a.x + a.width) * s; x++) {
      const uint32_t c = colours[frame[(y / s) * W + x / s]];
      for (int b = 0; b < to->bytes_per_pixel; b++)
        to->row(y)[x * to->bytes_per_pixel + b] = static_cast<uint8_t>(c >> (8 * b));
    }
}

TEST(ScaleFrame, MatchesAPerPixelScalingAtEveryScaleAndDepth) {
  std::mt19937 random(21);
  std::vector<uint8_t> frame(W * H);
  for (uint8_t& p : frame) p = static_cast<uint8_t>(random());
  std::vector<const uint8_t*> frame_rows;
  for (int y = 0; y < H; y++) frame_rows.push_back(&frame[y * W]);
  // Every byte of each colour differs, so a byte written from the wrong
  // colour, or a lane beyond the pixel's own bytes, shows.
  uint32_t colours[256];
  for (uint32_t& c : colours) c = static_cast<uint32_t>(random());

  const FrameArea areas[] = {
      {0, 0, W, H},      {0, 0, 1, 1},         {W - 1, H - 1, 1, 1}, {W - 17, 0, 17, 9}, {0, H - 5, 23, 5},
      {1, 3, W - 1, 50}, {W - 3, 7, 3, H - 7}, {150, 190, 7, 10},    {0, 100, W, 1},     {13, 0, 1, H},
  };
  for (const int bytes_per_pixel : {1, 2, 3, 4})
    for (const int scale : {1, 2, 3, 4, 5})
      for (const FrameArea& a : areas) {
        Picture expected(scale, bytes_per_pixel), scaled(scale, bytes_per_pixel);
        scale_per_pixel(frame, a, colours, &expected);
        std::vector<uint8_t*> rows;
        for (int y = a.y * scale; y < H * scale; y++) rows.push_back(scaled.row(y));
        scale_frame(frame_rows.data(), a, scale, colours, bytes_per_pixel, rows.data());
        ASSERT_EQ(scaled.bytes, expected.bytes)
            << bytes_per_pixel << " bytes a pixel, scale " << scale << ", rectangle " << a.x << "," << a.y << " "
            << a.width << "x" << a.height;
      }
}

}  // namespace
}  // namespace grimlot::testing
