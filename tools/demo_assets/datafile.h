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

// An object of a datafile: its name property, its kind and its content.
struct DatafileObject {
  const char* name;
  uint32_t type;
  std::vector<uint8_t> data;
};

// A bitmap object's content: its depth (8), width, height and pixels.
std::vector<uint8_t> bitmap_data(const Picture& p);

// The datafile's bytes after the packfile's own "slh." header: the
// editor's four objects, then `more` (a game's datafile holds at least the
// four).
std::vector<uint8_t> encode_datafile(const std::vector<DatafileObject>& more = {});
// A FILE object's content: `objects`, each after its name.
std::vector<uint8_t> nested_datafile_data(const std::vector<DatafileObject>& objects);
// 1 when `path` was written.
int write_datafile(const char* path, const std::vector<DatafileObject>& more = {});

}  // namespace grimlot::demo
