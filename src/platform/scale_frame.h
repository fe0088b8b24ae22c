// The scaler of the window's picture: a rectangle of the 8-bit frame, each
// pixel turned into the screen's own colour and drawn as a square of
// scale x scale pixels.
#pragma once

#include <cstdint>

namespace grimlot {

// A rectangle of the frame, in frame pixels.
struct FrameArea {
  int x, y, width, height;
};

// Writes `area` of the frame whose rows are `source_rows` into the scaled
// rows `destination_rows`, which begin with the area's top row: frame pixel
// (x, y) lands at column x * scale of destination rows (y - area.y) * scale
// to (y - area.y) * scale + scale - 1. Each frame pixel
// becomes colours[index], stored in its low `bytes_per_pixel` bytes
// (1, 2, 3 or 4, in the machine's byte order). Nothing outside the scaled
// rectangle is written.
void scale_frame(const uint8_t* const* source_rows, FrameArea area, int scale, const uint32_t* colours,
                 int bytes_per_pixel, uint8_t* const* destination_rows);

}  // namespace grimlot
