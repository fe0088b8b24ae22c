// The frame every loop composes and the platform shows: the size of the
// game's display mode, and the largest whole factor a window scales it by.
#pragma once

namespace grimlot {

constexpr int FRAME_W = 320;
constexpr int FRAME_H = 200;
constexpr int LARGEST_SCALE = 4;

}  // namespace grimlot
