// A picture of what changed between two maps, in memory: each stretch of
// the level that changed drawn twice, A above and B below, as the editor's
// view draws it, with every change marked. No files, no printing.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

#include "level/level.h"
#include "map_tool/engine/render.h"

namespace grimlot::map_tool {

// The narrowest picture, before scaling: room for the header's text.
constexpr int MIN_PICTURE_WIDTH = 320;
// One stretch of the level, drawn twice. The panels stand side by side
// in the order of the level, in as many bands as the width needs.
struct Panel {
  int from;        // level x of its first column
  int width;       // columns drawn
  int full_width;  // columns of the stretch; more than `width` when cut
  int left;        // picture column of its first column
  int top_a;       // picture row of A's row 0
  int top_b;       // picture row of B's row 0
};

struct ChangePicture {
  std::vector<uint8_t> pixels;  // width x height
  int width;
  int height;
  PALETTE palette;  // B's tile set's; A's pixels are taken to its nearest colours
  int mark_colour;  // the colour of the marks, the one farthest from the pictures'
  std::vector<Panel> panels;
  std::vector<std::string> header;  // the lines of text above the panels
};

// Loads what `lvl` needs to be drawn as `strip` draws.
using AssetLoader = std::string (*)(const Level& lvl, const Strip& strip, RGB* palette);

// The picture of the change from `a` to `b`, at most `max_width` columns
// wide, drawn with the font in memory and what `load` brings in for each
// map (B's only when it needs other files than A's). "" when drawn, else
// the loader's problem.
std::string draw_change_picture(const Level& a, const Level& b, int waves, int max_width, AssetLoader load,
                                ChangePicture& out);

}  // namespace grimlot::map_tool
