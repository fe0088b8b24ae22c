// diff --png: the picture options and the picture of the change written
// to a file, drawn by the engine's change picture.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

#include "level/level.h"
#include "map_tool/cli/command_line.h"
#include "map_tool/engine/change_picture.h"

namespace grimlot::map_tool {

constexpr int DEFAULT_MAX_WIDTH = 4096;  // PNG pixels
constexpr int MAX_MAX_WIDTH = 1 << 20;
constexpr const char* FONT_FILE = "kvfonts1.pcx";

struct PictureRequest {
  std::string out;     // the PNG to write; "" draws none
  std::string assets;  // the asset folder; "" is B's folder
  int waves = 0;
  int scale = 1;
  int max_width = DEFAULT_MAX_WIDTH;  // PNG pixels
};

// diff's options, the picture's among them.
constexpr Option DIFF_OPTIONS[] = {{"--png", "OUT.png", OptionUse::ONCE, WRITES_FILE},
                                   {"--assets", "DIR"},
                                   {"--waves"},
                                   {"--scale", "N"},
                                   {"--max-width", "W"}};

// The picture diff's options ask for; "" when their values are sound and
// they go together, else the fault.
std::string read_picture_request(const CommandLine& line, PictureRequest& r);

// The picture of the change from `a` to `b` written as `r` asks, its files
// found in `r.assets` or the folder of `b_path`; 0 after saying the problem.
int write_change_picture(const Level& a, const Level& b, const std::string& b_path, const PictureRequest& r);

}  // namespace grimlot::map_tool
