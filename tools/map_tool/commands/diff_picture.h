// diff --png: a picture of what changed between two maps. Each stretch of
// the level that changed is drawn twice, A above and B below, as the
// editor's view draws it, with every change marked.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

#include "level/level.h"
#include "map_tool/engine/render.h"

namespace grimlot::map_tool {

constexpr int DEFAULT_MAX_WIDTH = 4096;  // PNG pixels
constexpr int MAX_MAX_WIDTH = 1 << 20;
// The narrowest picture, before scaling: room for the header's text.
constexpr int MIN_PICTURE_WIDTH = 320;
constexpr const char* FONT_FILE = "kvfonts1.pcx";

struct PictureRequest {
  std::string out;     // the PNG to write; "" draws none
  std::string assets;  // the asset folder; "" is B's folder
  int waves = 0;
  int scale = 1;
  int max_width = DEFAULT_MAX_WIDTH;  // PNG pixels
  std::string given;                  // the first picture option given, refused without --png
};

enum class OptionTaken { NOT_MINE, TAKEN, FAULT };

// Takes the picture option at args[i] and its value, leaving i at the
// last argument taken; on FAULT `fault` says what is wrong.
OptionTaken take_picture_option(const std::vector<std::string>& args, size_t& i, PictureRequest& r, std::string& fault);
// "" when the options given go together, else the fault.
std::string check_picture_request(const PictureRequest& r);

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

// Loads what the level in memory needs to be drawn as `strip` draws.
using AssetLoader = std::string (*)(const Strip& strip, RGB* palette);

// The picture of the change from `a` to `b`, at most `max_width` columns
// wide, drawn with the font in memory and what `load` brings in for each
// map (B's only when it needs other files than A's). "" when drawn, else
// the loader's problem.
std::string draw_change_picture(const Level& a, const Level& b, int waves, int max_width, AssetLoader load,
                                ChangePicture& out);

// The picture of the change from `a` to `b` written as `r` asks, its files
// found in `r.assets` or the folder of `b_path`; 0 after saying the problem.
int write_change_picture(const Level& a, const Level& b, const std::string& b_path, const PictureRequest& r);

}  // namespace grimlot::map_tool
