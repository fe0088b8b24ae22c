// The editor's datafile "grimlot.dat", in Allegro's datafile format: the
// two off-view enemy markers, the choosers' mouse pointer and their colour
// font, as objects 0 to 3.
#pragma once

#include <cstdint>
#include <vector>

namespace grimlot::demo {

struct Picture {
  int width;
  int height;
  std::vector<uint8_t> pixels;  // colour 0 is clear
};

Picture marker_left();
Picture marker_below();
Picture mouse_pointer();

// The datafile's bytes after the packfile's own "slh." header.
std::vector<uint8_t> encode_datafile();
// 1 when `path` was written.
int write_datafile(const char* path);

}  // namespace grimlot::demo
