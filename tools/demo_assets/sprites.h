// The demo sprite frame file "grimlots.kff": 160 frames and the 200
// remap palettes.
#pragma once

#include <cstdint>
#include <vector>

#include "level/sprite_frames.h"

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
using RemapTable = int16_t[REMAP_PALETTES][REMAP_BANDS];

// The demo pack's remap table: palette 0 all zero, the others moving the
// clothing bands to other ramps.
void fill_remap_table(RemapTable& table);
// The whole file: the frames, the remap table, then blocks 4 and 5 as zeros.
std::vector<uint8_t> encode_sprite_file(const std::vector<DemoFrame>& frames, const RemapTable& remap);

}  // namespace grimlot::demo
