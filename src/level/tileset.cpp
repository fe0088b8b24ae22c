/*
 * Turns PCX files into the shared tile pixels and background image, and a companion file into one
 * draw mode per tile. Both image loaders go through load_image, which gives an 8-bit bitmap that
 * its caller must destroy, or null with a problem text. They change shared state only after their
 * checks pass, so a failed load keeps the old picture. load_tile_set leaves the draw modes alone;
 * load_tile_modes_for has to follow it with the same name.
 */
#include "level/tileset.h"

#include <cstring>
#include <map>
#include <vector>

#include "level/file_names.h"
#include "level/pcx_check.h"

namespace grimlot {

TileSet tile_set;
BITMAP* background_image = nullptr;

namespace {

constexpr int TILE_NAME_STEM_CHARS = 8;

// A bitmap without holds has no entry, so count() alone tells whether it is held.
std::map<BITMAP*, int> background_holds;

// The draw-mode file that goes with a tile set image: the name up to its
// first full stop, at most 8 characters, then ".TRA".
void tile_modes_name(const char* image_name, char* out) {
  // BRICKS.PCX gives BRICKS.TRA, and LONGTILESET.PCX gives LONGTILE.TRA.
  int n = 0;
  while (n < TILE_NAME_STEM_CHARS && n < NAME_BYTES - 1 && image_name[n] && image_name[n] != '.') {
    out[n] = image_name[n];
    n++;
  }
  // The fifth byte is the terminator.
  std::memcpy(out + n, ".TRA", 5);
}

}  // namespace

BITMAP* load_image(const char* file_name, RGB* palette, const char** problem) {
  ReadStatus read = ReadStatus::OK;
  const PcxDamage damage = check_pcx_file(file_name, &read);
  if (read != ReadStatus::OK || damage != PcxDamage::NONE) {
    *problem = read == ReadStatus::MISSING ? IMAGE_NOT_FOUND
               : read != ReadStatus::OK    ? "CANNOT BE READ"
                                           : pcx_problem(damage);
    return nullptr;
  }
  BITMAP* image = load_pcx(find_file(file_name).c_str(), palette);
  if (!image) {
    *problem = "CANNOT BE READ";
    return nullptr;
  }
  // cut_tile copies one byte per pixel, which only fits an 8-bit image.
  if (bitmap_color_depth(image) != 8) {
    destroy_bitmap(image);
    *problem = "IS NOT 8-BIT";
    return nullptr;
  }
  return image;
}

const char* load_tile_set(const char* file_name, RGB* palette) {
  // The colours land here first, because the image can still be refused for its size after its
  // palette was read.
  PALETTE image_palette;
  const char* problem = nullptr;
  BITMAP* image = load_image(file_name, image_palette, &problem);
  if (!image) return problem;
  if (image->w < TILE_SET_IMAGE_SIZE || image->h < TILE_SET_IMAGE_SIZE) {
    destroy_bitmap(image);
    return "IS SMALLER THAN 256 X 256";
  }
  for (int t = 0; t < TILE_COUNT; t++) cut_tile(image, t);
  destroy_bitmap(image);
  std::memcpy(palette, image_palette, sizeof(PALETTE));
  return nullptr;
}

void cut_tile(BITMAP* image, int t) {
  // Tile 35 stands in column 3 (35 % 16) and row 2 (35 / 16). The caller must pass an image of at
  // least 256 x 256 and a t below TILE_COUNT.
  const int left = BLOCK_SIZE * (t % TILES_PER_IMAGE_ROW);
  const int top = BLOCK_SIZE * (t / TILES_PER_IMAGE_ROW);
  uint8_t* out = &tile_set.tile_pixels[t * TILE_PIXELS];
  for (int py = 0; py < BLOCK_SIZE; py++) std::memcpy(out + py * BLOCK_SIZE, image->line[top + py] + left, BLOCK_SIZE);
}

void default_tile_modes() { std::memset(tile_set.tile_modes, TILE_OPAQUE, sizeof tile_set.tile_modes); }

void read_tile_modes(const char* file_name) {
  // The defaults come first: a file of 100 bytes sets tiles 0 to 99 and leaves the rest opaque.
  default_tile_modes();
  std::vector<uint8_t> bytes;
  // Bytes after the 254th are not read.
  if (read_file_start(file_name, bytes, TILE_COUNT) != ReadStatus::OK) return;
  std::memcpy(tile_set.tile_modes, bytes.data(), bytes.size() < TILE_COUNT ? bytes.size() : TILE_COUNT);
}

void load_tile_modes_for(const char* file_name) {
  char modes_name[NAME_BYTES];
  tile_modes_name(file_name, modes_name);
  read_tile_modes(modes_name);  // all opaque when there is no such file
}

const char* load_background(const char* file_name) {
  PALETTE unused;  // the screen keeps the palette set at start-up
  const char* problem = nullptr;
  BITMAP* image = load_image(file_name, unused, &problem);
  if (!image) return problem;
  // A held image is left for release_background to destroy at its last release.
  if (background_image && !background_holds.count(background_image)) destroy_bitmap(background_image);
  background_image = image;
  return nullptr;
}

void hold_background(BITMAP* image) {
  if (image) background_holds[image]++;
}

void release_background(BITMAP* image) {
  auto held = background_holds.find(image);
  // After two holds the first release only lowers the count to 1; the second goes on. An image
  // without an entry, null included, is ignored.
  if (held == background_holds.end() || --held->second > 0) return;
  background_holds.erase(held);
  if (image != background_image) destroy_bitmap(image);
}

}  // namespace grimlot
