// Drawing a stretch of the level, of any width, with the editor's level
// view renderer and sprite actors, and writing it as an indexed PNG.
#pragma once

#include <allegro.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "level/level.h"
#include "map_tool/engine/png_file.h"

namespace grimlot::map_tool {

// The dashed line at each trigger point's x when the waves are shown: the
// highlight colour of the editor's choosers.
constexpr int TRIGGER_MARK_COLOUR = 71;
// The largest N of --scale N: every pixel an N x N square.
constexpr int MAX_SCALE = 8;

struct Strip {
  int from;    // level x of the strip's first column
  int width;   // columns
  int things;  // draw the things
  int waves;   // draw every trigger point's wave in place and mark its x
};

// Rows 0..199 of the strip of `lvl`, `width` bytes each, drawn with the
// tile set, draw modes, background and sprite frames in memory, as the
// editor's view draws them. The strip is drawn one view of 320 columns at a
// time; the background runs on unbroken from where the view at `from`
// shows it.
void render_strip(const Level& lvl, const Strip& strip, std::vector<uint8_t>& pixels);

// The tile set, its draw modes, the background and the sprite frames that
// `lvl` needs to be drawn as `strip`, found in the working directory as the
// editor finds them; "" when all are there, else the problem ("tile set
// KVBLOX1.PCX: not found").
std::string load_strip_assets(const Level& lvl, const Strip& strip, RGB* palette);
// A loader's problem ("NOT FOUND") in the tool's words ("not found").
std::string problem_words(const char* problem);

// The thumbnail of a picture of `width` x `height` pixels: shrunk to fit in
// `size` x `size` (never enlarged) keeping its proportions, each pixel the
// mean of the colours it covers, as RGB bytes of `*fitted_width` x
// `*fitted_height` pixels.
std::vector<uint8_t> fit_in_square(const std::vector<uint8_t>& pixels, int width, int height, const RGB* palette,
                                   int size, int* fitted_width, int* fitted_height);

}  // namespace grimlot::map_tool
