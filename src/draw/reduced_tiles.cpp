/*
 * Boils each tile down to one palette index and paints grids of cells with those indices.
 * reduced_tile_colours keeps copies of the last pixels and palette beside the table made from
 * them, and redoes the table when either differs. It returns that shared table itself, so a later
 * call with other input rewrites what earlier callers still hold.
 */
#include "draw/reduced_tiles.h"

#include <cstring>
#include <limits>

namespace grimlot {
namespace {

constexpr int PALETTE_SIZE = 256;

uint8_t pixels_seen[TILE_COUNT * TILE_PIXELS];
RGB palette_seen[PALETTE_SIZE];
uint8_t colours[TILE_COUNT];
// 0 until the first table is made, so the zeroed copies above can't pass for a match.
int worked_out = 0;

int nearest_colour(int red, int green, int blue, const RGB* palette) {
  int best = 0;
  int best_distance = std::numeric_limits<int>::max();
  for (int i = 0; i < PALETTE_SIZE; i++) {
    const int dr = palette[i].r - red;
    const int dg = palette[i].g - green;
    const int db = palette[i].b - blue;
    const int distance = dr * dr + dg * dg + db * db;
    // Strictly less, so the lowest index wins among equal distances.
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  return best;
}

uint8_t reduced_colour(const uint8_t* pixels, const RGB* palette) {
  int red = 0, green = 0, blue = 0, counted = 0;
  for (int i = 0; i < TILE_PIXELS; i++) {
    if (pixels[i] == 0) continue;
    red += palette[pixels[i]].r;
    green += palette[pixels[i]].g;
    blue += palette[pixels[i]].b;
    counted++;
  }
  // A tile of colour 0 alone has no mean; returning here avoids a division by zero.
  if (counted == 0) return 0;
  return static_cast<uint8_t>(nearest_colour(red / counted, green / counted, blue / counted, palette));
}

}  // namespace

const uint8_t* reduced_tile_colours(const TileSet& tiles, const RGB* palette) {
  if (worked_out && std::memcmp(pixels_seen, tiles.tile_pixels, sizeof pixels_seen) == 0 &&
      std::memcmp(palette_seen, palette, sizeof palette_seen) == 0)
    return colours;
  std::memcpy(pixels_seen, tiles.tile_pixels, sizeof pixels_seen);
  std::memcpy(palette_seen, palette, sizeof palette_seen);
  for (int t = 0; t < TILE_COUNT; t++) colours[t] = reduced_colour(&tiles.tile_pixels[t * TILE_PIXELS], palette);
  worked_out = 1;
  return colours;
}

void draw_reduced_cells(BITMAP* dest, int x, int y, int scale, const uint8_t* cells, int stride, int columns, int rows,
                        const uint8_t* colours) {
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < columns; c++) {
      const uint8_t t = cells[r * stride + c];
      if (t >= TILE_COUNT) continue;
      const int left = x + c * scale;
      const int top = y + r * scale;
      // rectfill includes both corners: left 8 at scale 4 fills columns 8 to 11.
      if (scale == 1)
        putpixel(dest, left, top, colours[t]);
      else
        rectfill(dest, left, top, left + scale - 1, top + scale - 1, colours[t]);
    }
}

}  // namespace grimlot
