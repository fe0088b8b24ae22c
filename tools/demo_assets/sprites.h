// The demo sprite frame file "grimlots.kff": 160 frames and the 200
// remap palettes.
#pragma once

#include <cstdint>
#include <vector>

namespace grimlot::demo {

constexpr int DEMO_FRAME_COUNT = 160;
constexpr int CURSOR_FRAME = 36;

struct DemoFrame {
  int x_offset;
  int y_offset;
  int width;
  int height;
  std::vector<uint8_t> pixels;
};

// Every frame of the file, by number. Empty if a scratch bitmap could not be made.
std::vector<DemoFrame> draw_frames();
// Entry (p, band) of the remap table: 0 for palette 0.
int remap_entry(int palette, int band);
// The whole file.
std::vector<uint8_t> encode_sprite_file(const std::vector<DemoFrame>& frames);

}  // namespace grimlot::demo
