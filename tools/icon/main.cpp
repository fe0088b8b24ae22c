// grimlot-icon OUT.png SCALE: the desktop icon, a corner of the demo street
// laid from the demo tile set (a lit window in a brick wall under the
// moon), every pixel a SCALE x SCALE square.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "demo_assets/palette.h"
#include "demo_assets/tiles.h"
#include "level/file_names.h"
#include "map_tool/engine/png_file.h"

namespace grimlot::demo {
namespace {

constexpr int ICON_TILES = 3;  // a square of 3 x 3 tiles, 48 pixels a side
constexpr int ICON_SIDE = ICON_TILES * BLOCK_SIZE;
constexpr int MAX_ICON_SCALE = 8;
constexpr int NIGHT_SKY = tile::MOON - 1;  // the starry sky beside the moon
constexpr int icon_tiles[ICON_TILES][ICON_TILES] = {
    {NIGHT_SKY, tile::MOON, NIGHT_SKY},
    {tile::WINDOW_LIT, tile::WINDOW_LIT + 1, tile::BRICK_LAMP},
    {tile::WINDOW_LIT + 2, tile::WINDOW_LIT + 3, tile::BRICK},
};

int write_icon(const char* path, int scale) {
  uint8_t modes[TILE_COUNT];
  BITMAP* tiles = paint_tile_set(modes);
  if (!tiles) return 0;
  std::vector<uint8_t> pixels(ICON_SIDE * ICON_SIDE);
  for (int y = 0; y < ICON_SIDE; y++)
    for (int x = 0; x < ICON_SIDE; x++) {
      const int t = icon_tiles[y / BLOCK_SIZE][x / BLOCK_SIZE];
      pixels[y * ICON_SIDE + x] = static_cast<uint8_t>(
          getpixel(tiles, t % 16 * BLOCK_SIZE + x % BLOCK_SIZE, t / 16 * BLOCK_SIZE + y % BLOCK_SIZE));
    }
  destroy_bitmap(tiles);
  PALETTE palette;
  build_palette(palette);
  const std::vector<uint8_t> png = map_tool::encode_png(pixels, ICON_SIDE, ICON_SIDE, palette, scale);
  return !png.empty() && replace_path(path, png);
}

}  // namespace
}  // namespace grimlot::demo

int main(int argc, char** argv) {
  const int scale = argc == 3 ? std::atoi(argv[2]) : 0;
  if (scale < 1 || scale > grimlot::demo::MAX_ICON_SCALE) {
    std::printf("Usage: grimlot-icon OUT.png SCALE   (SCALE from 1 to %d)\n", grimlot::demo::MAX_ICON_SCALE);
    return 1;
  }
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::printf("Error: Could not initialise Allegro\n");
    return 1;
  }
  if (!grimlot::demo::write_icon(argv[1], scale)) {
    std::printf("Error: could not write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
END_OF_MAIN()
