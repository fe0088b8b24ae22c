// Tile sets with their draw modes, and the background image.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "level/level.h"

namespace grimlot {

// The problem load_image gives for an image that is not there at all.
constexpr const char* IMAGE_NOT_FOUND = "NOT FOUND";

constexpr int TILE_PIXELS = BLOCK_SIZE * BLOCK_SIZE;
constexpr int TILES_PER_IMAGE_ROW = 16;
constexpr int TILE_SET_IMAGE_SIZE = 256;
constexpr const char* START_TILE_MODES_FILE = "kvblox1.tra";

enum TileMode : uint8_t { TILE_SEE_THROUGH = 0, TILE_OPAQUE = 1, TILE_MASKED = 2 };

struct TileSet {
  uint8_t tile_pixels[TILE_COUNT * TILE_PIXELS];
  uint8_t tile_modes[TILE_COUNT];
};

extern TileSet tile_set;
extern BITMAP* background_image;

// An 8-bit PCX image from the working directory, its structure checked
// whole first, or nullptr with *problem saying why ("NOT FOUND", "CANNOT BE
// READ", "IS NOT 8-BIT", "IS TOO LARGE", "IS DAMAGED").
BITMAP* load_image(const char* file_name, RGB* palette, const char** problem);

// Fills tile_pixels from the image and `palette` with the image's colours.
// When the image cannot be read, or is smaller than 256 x 256, the previous
// tiles and `palette` stay and the problem is returned; nullptr on success.
const char* load_tile_set(const char* file_name, RGB* palette);
void cut_tile(BITMAP* image, int t);
void default_tile_modes();
void read_tile_modes(const char* file_name);
void load_tile_modes_for(const char* file_name);
// Replaces background_image; the previous image stays when the new one
// cannot be read. nullptr on success, else the problem.
const char* load_background(const char* file_name);
// The undo history keeps the backgrounds it can bring back: a held image is
// not destroyed when another replaces it. Each hold is released once; the
// last release destroys the image unless it is the background in use.
void hold_background(BITMAP* image);
void release_background(BITMAP* image);

}  // namespace grimlot
