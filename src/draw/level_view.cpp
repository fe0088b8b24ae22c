#include "draw/level_view.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "draw/masked_square.h"
#include "level/level.h"
#include "level/tileset.h"
#include "shell/editor_state.h"

namespace grimlot {

namespace {

// Where there is nothing to show (outside the level, no background image,
// a tile number no tile set has) the view shows black, so the designer
// sees where the data ends.
constexpr uint8_t NOTHING_COLOUR = 0;

// The background pixels of one screen row, indexable by screen column.
// An image big enough for the view is read in place; a smaller one is
// repeated into `repeated`, so no read leaves the image.
struct BackgroundRow {
  const uint8_t* pixels;
  uint8_t repeated[FRAME_W];
};

void find_background_row(BackgroundRow& bg, int i, int bgx, int w) {
  const BITMAP* image = background_image;
  if (!image || image->w <= 0 || image->h <= 0) {
    std::memset(bg.repeated, NOTHING_COLOUR, sizeof bg.repeated);
    bg.pixels = bg.repeated;
    return;
  }
  if (image->h >= FRAME_H && image->w >= bgx + w) {
    bg.pixels = image->line[i] + bgx;
    return;
  }
  const uint8_t* source = image->line[i % image->h];
  for (int sx = 0; sx < w; sx++) bg.repeated[sx] = source[(bgx + sx) % image->w];
  bg.pixels = bg.repeated;
}

// One span: n screen columns from sx of the row `out`, showing the cell
// pixels `tile` (null where there is no tile to show) in draw mode `mode`.
inline void draw_span(uint8_t* out, const uint8_t* tile, int mode, const BackgroundRow& bg, int sx, int n) {
  if (!tile) {
    std::memset(out + sx, NOTHING_COLOUR, n);
    return;
  }
  switch (mode) {
    case TILE_SEE_THROUGH:
      std::memcpy(out + sx, bg.pixels + sx, n);
      break;
    case TILE_OPAQUE:
      std::memcpy(out + sx, tile, n);
      break;
    case TILE_MASKED:
      for (int k = 0; k < n; k++) out[sx + k] = tile[k] != 0 ? tile[k] : bg.pixels[sx + k];
      break;
    default:
      // Any other mode leaves the previous frame's pixels.
      break;
  }
}

// Cells of tile row `tr` that lie inside the level and the tile map store.
int cells_in_row(int tr) {
  if (tr >= level.rows || level.length <= 0) return 0;
  return std::clamp(MAX_LEVEL_CELLS - tr * level.length, 0, static_cast<int>(level.length));
}

void draw_view(int scroll, int w) {
  const bool transparent = level.transparency != 0;
  const int bgx = background_image ? background_offset(scroll, level.scroll_rate, background_image->w) : 0;
  BackgroundRow bg{};
  for (int i = 0; i < FRAME_H; i++) {
    const int tr = i / BLOCK_SIZE;
    const int pr = i % BLOCK_SIZE;
    const int cells = cells_in_row(tr);
    const uint8_t* row_cells = cells > 0 ? &level.tiles[tr * level.length] : nullptr;
    if (transparent) find_background_row(bg, i, bgx, w);
    uint8_t* out = double_buffer->line[i];

    int column = scroll / BLOCK_SIZE;
    int pc = scroll % BLOCK_SIZE;
    for (int sx = 0; sx < w; column++, pc = 0) {
      const int n = std::min(BLOCK_SIZE - pc, w - sx);
      // A cell outside the level counts as a tile number no tile set has.
      const int t = column < cells ? row_cells[column] : TILE_COUNT;
      const uint8_t* tile =
          t < TILE_COUNT ? &tile_set.tile_pixels[t * TILE_PIXELS + pr * BLOCK_SIZE + pc] : nullptr;
      // With transparency off every tile is drawn opaque and the
      // background is never read.
      const int mode = transparent && tile ? tile_set.tile_modes[t] : static_cast<int>(TILE_OPAQUE);
      // Whole tiles, the most of every row, get a copy of fixed size.
      if (n == BLOCK_SIZE)
        draw_span(out, tile, mode, bg, sx, BLOCK_SIZE);
      else
        draw_span(out, tile, mode, bg, sx, n);
      sx += n;
    }
  }
}

}  // namespace

int background_offset(int scroll_x, int scroll_rate, int background_width) {
  const int half = background_width / 2;
  // An image narrower than 2 pixels has no half to wrap in; it stands still.
  if (scroll_rate == 0 || half <= 0) return 0;
  int bgx = scroll_x / scroll_rate % half;
  if (bgx < 0) bgx += half;
  return bgx;
}

void draw_level_view_full(int scroll_x) { draw_view(scroll_x, FRAME_W); }

void draw_level_view(int scroll_x) { draw_view(scroll_x, view_width); }

// Tile numbers outside the set and pixels outside the buffer are skipped.
void draw_tile(int x, int y, int t) {
  if (t < 0 || t >= TILE_COUNT) return;
  draw_masked_square(&tile_set.tile_pixels[t * TILE_PIXELS], BLOCK_SIZE, x, y);
}

}  // namespace grimlot
