// PNG files of the tool's pictures and the icon's: indexed or RGB, encoded
// into memory, with nothing else of the map tool.
#pragma once

#include <allegro.h>

#include <array>
#include <cstdint>
#include <vector>

namespace grimlot::map_tool {

// An 8-bit indexed PNG of the pixels, every pixel a `scale` x `scale`
// square, with `palette` (Allegro's 6-bit colours; colour 0 black, as the
// editor's screen shows it).
std::vector<uint8_t> encode_png(const std::vector<uint8_t>& pixels, int width, int height, const RGB* palette,
                                int scale);

// A palette colour in 8 bits a channel (Allegro keeps 6), colour 0 black as
// the editor's screen shows it.
std::array<uint8_t, 3> shown_colour(const RGB* palette, int index);

// An 8-bit RGB PNG of `rgb`, 3 bytes a pixel, row by row.
std::vector<uint8_t> encode_rgb_png(const std::vector<uint8_t>& rgb, int width, int height);

}  // namespace grimlot::map_tool
