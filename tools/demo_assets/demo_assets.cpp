// Writes the whole demo asset pack into one directory.
#include "demo_assets/demo_assets.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "demo_assets/background.h"
#include "demo_assets/datafile.h"
#include "demo_assets/demo_maps.h"
#include "demo_assets/font_image.h"
#include "demo_assets/palette.h"
#include "demo_assets/sprites.h"
#include "demo_assets/tiles.h"

namespace grimlot::demo {

namespace {

std::string path_in(const char* dir, const char* name) { return std::string(dir) + "/" + name; }

// Every file of the pack is written through one of these two, which say
// what failed.
int write_bytes(const char* dir, const char* name, const std::vector<uint8_t>& bytes) {
  std::string path = path_in(dir, name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::printf("Error: Could not create %s\n", path.c_str());
    return 0;
  }
  // A short write does not skip the fclose, so the handle is released either way. The close is
  // checked too, since buffered bytes may reach the disk only then and a full disk can show up
  // that late.
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    std::printf("Error: Could not write %s\n", path.c_str());
    return 0;
  }
  return 1;
}

// Saves and destroys `image`; a null image is a failed painting.
int write_image(const char* dir, const char* name, BITMAP* image, PALETTE pal) {
  std::string path = path_in(dir, name);
  if (!image) {
    std::printf("Error: Could not make the picture for %s\n", path.c_str());
    return 0;
  }
  // save_pcx returns 0 on success. The bitmap is destroyed before the result is looked at, so a
  // failed save does not leak it and callers must not use `image` again.
  int saved = save_pcx(path.c_str(), image, pal) == 0;
  destroy_bitmap(image);
  if (!saved) std::printf("Error: Could not write %s\n", path.c_str());
  return saved;
}

}  // namespace

int generate_demo_assets(const char* dir) {
  std::error_code error;
  // The result is in `error`, not in the return value, which is also false when the folder already
  // exists.
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::printf("Error: Could not create the folder %s\n", dir);
    return 0;
  }
  PALETTE pal;
  build_palette(pal);
  // paint_tile_set gets this array before "kvblox1.tra" is written from it. The || chain runs left
  // to right and stops at the first failure, so the picture has to stay ahead of the .tra file.
  uint8_t modes[TILE_COUNT] = {};
  if (!write_image(dir, "KVBLOX1.PCX", paint_tile_set(modes), pal) ||
      !write_bytes(dir, "kvblox1.tra", std::vector<uint8_t>(modes, modes + TILE_COUNT)) ||
      !write_image(dir, "DEFAULTB.PCX", paint_background(), pal) ||
      !write_image(dir, "kvfonts1.pcx", paint_font_image(), pal)) {
    return 0;
  }
  std::vector<DemoFrame> frames = draw_frames();
  if (frames.empty()) {
    std::printf("Error: Could not make the sprite frames for %s\n", path_in(dir, "grimlots.kff").c_str());
    return 0;
  }
  // Static storage keeps the table off the stack; it is filled again on each call.
  static RemapTable remap;
  fill_remap_table(remap);
  if (!write_bytes(dir, "grimlots.kff", encode_sprite_file(frames, remap))) return 0;
  std::string datafile = path_in(dir, "grimlot.dat");
  if (!write_datafile(datafile.c_str())) {
    std::printf("Error: Could not write %s\n", datafile.c_str());
    return 0;
  }
  // build_demo_map works in the shared `level`, so after a full run that still holds the last map.
  for (int which = 0; which < DEMO_MAPS; ++which) {
    if (!write_bytes(dir, demo_map_names[which], build_demo_map(which))) return 0;
  }
  return 1;
}

}  // namespace grimlot::demo
