#include "draw/level_view.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "draw/masked_square.h"
#include "draw/pixels16.h"
#include "level/level.h"
#include "level/tileset.h"
#include "platform/frame.h"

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

void find_background_row(BackgroundRow& bg, const BITMAP* image, int i, int bgx, int w) {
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

// One span of one row, pixel by pixel: n screen columns from sx of the row
// `out`, showing the cell pixels `tile` (null where there is no tile to
// show) in draw mode `mode`. Used where a row does not allow the vector
// forms below.
void draw_span(uint8_t* out, const uint8_t* tile, int mode, const uint8_t* bg, int sx, int n) {
  if (!tile) {
    std::memset(out + sx, NOTHING_COLOUR, n);
    return;
  }
  switch (mode) {
    case TILE_SEE_THROUGH: std::memcpy(out + sx, bg + sx, n); break;
    case TILE_OPAQUE: std::memcpy(out + sx, tile, n); break;
    case TILE_MASKED:
      for (int k = 0; k < n; k++) out[sx + k] = tile[k] != 0 ? tile[k] : bg[sx + k];
      break;
    default:
      // Any other mode leaves the previous frame's pixels.
      break;
  }
}

// The screen rows of one tile row of the view, 16 (the last only 8), with
// their background rows.
struct Band {
  int rows;
  uint8_t* out[BLOCK_SIZE];
  const uint8_t* bg[BLOCK_SIZE];
};

// Which pixels of a tile show the background, by draw mode: every one
// (see-through), none (opaque), or those of colour 0 (masked).
struct ModeMask {
  uint8_t always;
  uint8_t where_zero;
};
constexpr ModeMask mode_masks[] = {{0xFF, 0x00}, {0x00, 0x00}, {0x00, 0xFF}};

#if defined(__SSE2__)
inline Pixels16 show_background(Pixels16 tile, Pixels16 always, Pixels16 where_zero) {
  return _mm_or_si128(always, _mm_and_si128(where_zero, zero16(tile)));
}

// A tile wholly inside the view, from screen column sx: each row is one
// copy of 16 pixels, or for a masked tile one compare and one select.
void draw_whole_tile(const Band& band, const uint8_t* tile, int mode, int sx) {
  switch (mode) {
    case TILE_SEE_THROUGH:
      for (int pr = 0; pr < band.rows; pr++) store16(band.out[pr] + sx, load16(band.bg[pr] + sx));
      break;
    case TILE_OPAQUE:
      for (int pr = 0; pr < band.rows; pr++) store16(band.out[pr] + sx, load16(tile + pr * BLOCK_SIZE));
      break;
    default:
      for (int pr = 0; pr < band.rows; pr++) {
        store16(band.out[pr] + sx, masked_over(load16(tile + pr * BLOCK_SIZE), load16(band.bg[pr] + sx)));
      }
  }
}

// lanes(first, end): lanes first..end-1 set, the others clear; each of the
// two is a 16-byte window of this table.
alignas(16) constexpr uint8_t lane_spans[3 * BLOCK_SIZE] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0};
inline Pixels16 lanes(int first, int end) {
  return _mm_and_si128(load16(lane_spans + BLOCK_SIZE - first), load16(lane_spans + 2 * BLOCK_SIZE - end));
}

// The part of a tile at the left or right edge of the view: n columns from
// screen column sx, showing tile pixel columns pc..pc+n-1. Each row is one
// 16-pixel window that lies inside the view; its lanes outside the span
// are written back as they were.
void draw_part_tile(const Band& band, const uint8_t* tile, int mode, int sx, int pc, int n, int w) {
  // The tile between 16 spare pixels on each side, so the window can be
  // read from any pixel column.
  alignas(16) uint8_t padded[BLOCK_SIZE + TILE_PIXELS + BLOCK_SIZE];
  std::memset(padded, 0, BLOCK_SIZE);
  std::memcpy(padded + BLOCK_SIZE, tile, TILE_PIXELS);
  std::memset(padded + BLOCK_SIZE + TILE_PIXELS, 0, BLOCK_SIZE);
  const int window = std::min(sx, w - BLOCK_SIZE);
  const int lane = sx - window;
  const Pixels16 span = lanes(lane, lane + n);
  const Pixels16 always = all16(mode_masks[mode].always);
  const Pixels16 where_zero = all16(mode_masks[mode].where_zero);
  for (int pr = 0; pr < band.rows; pr++) {
    const Pixels16 t = load16(padded + BLOCK_SIZE + pr * BLOCK_SIZE + pc - lane);
    const Pixels16 drawn = select16(show_background(t, always, where_zero), load16(band.bg[pr] + window), t);
    uint8_t* out = band.out[pr] + window;
    store16(out, select16(span, drawn, load16(out)));
  }
}
#else
void draw_whole_tile(const Band& band, const uint8_t* tile, int mode, int sx) {
  const ModeMask m = mode_masks[mode];
  for (int pr = 0; pr < band.rows; pr++) {
    const uint8_t* t = tile + pr * BLOCK_SIZE;
    const uint8_t* bg = band.bg[pr] + sx;
    uint8_t* out = band.out[pr] + sx;
    for (int k = 0; k < BLOCK_SIZE; k++) {
      const uint8_t show_bg = m.always | (t[k] == 0 ? m.where_zero : 0);
      out[k] = static_cast<uint8_t>((bg[k] & show_bg) | (t[k] & ~show_bg));
    }
  }
}

void draw_part_tile(const Band& band, const uint8_t* tile, int mode, int sx, int pc, int n, int) {
  for (int pr = 0; pr < band.rows; pr++) draw_span(band.out[pr], tile + pr * BLOCK_SIZE + pc, mode, band.bg[pr], sx, n);
}
#endif

// Cells of tile row `tr` that lie inside the level and the tile map store.
int cells_in_row(const Level& lvl, int tr) {
  if (tr >= lvl.rows || lvl.length <= 0) return 0;
  return std::clamp(MAX_LEVEL_CELLS - tr * lvl.length, 0, static_cast<int>(lvl.length));
}

// Tile row by tile row, and within it tile by tile: the cell, its tile and
// its draw mode are looked up once for the 16 screen rows it covers.
void draw_view(const Level& lvl, const View& view, const BITMAP* background, int bgx) {
  const int scroll = view.scroll_x;
  const int w = view.width;
  const bool transparent = lvl.transparency != 0;
  BackgroundRow bg[BLOCK_SIZE];
  for (int tr = 0; tr * BLOCK_SIZE < FRAME_H; tr++) {
    Band band;
    band.rows = std::min(BLOCK_SIZE, FRAME_H - tr * BLOCK_SIZE);
    for (int pr = 0; pr < band.rows; pr++) {
      const int i = tr * BLOCK_SIZE + pr;
      // With transparency off the background is never shown, but the
      // vector forms read a row of it all the same.
      if (transparent) {
        find_background_row(bg[pr], background, i, bgx, w);
      } else {
        std::memset(bg[pr].repeated, NOTHING_COLOUR, w);
        bg[pr].pixels = bg[pr].repeated;
      }
      band.bg[pr] = bg[pr].pixels;
      band.out[pr] = view.target->line[i];
    }
    const int cells = cells_in_row(lvl, tr);
    const uint8_t* row_cells = cells > 0 ? &lvl.tiles[tr * lvl.length] : nullptr;

    int column = scroll / BLOCK_SIZE;
    int pc = scroll % BLOCK_SIZE;
    for (int sx = 0; sx < w; column++, pc = 0) {
      const int n = std::min(BLOCK_SIZE - pc, w - sx);
      // A cell outside the level counts as a tile number no tile set has.
      const int t = column < cells ? row_cells[column] : TILE_COUNT;
      const uint8_t* tile = t < TILE_COUNT ? &tile_set.tile_pixels[t * TILE_PIXELS] : nullptr;
      const int mode = transparent && tile ? tile_set.tile_modes[t] : static_cast<int>(TILE_OPAQUE);
      if (tile && mode <= TILE_MASKED && n == BLOCK_SIZE)
        draw_whole_tile(band, tile, mode, sx);
      else if (tile && mode <= TILE_MASKED && w >= BLOCK_SIZE)
        draw_part_tile(band, tile, mode, sx, pc, n, w);
      else
        for (int pr = 0; pr < band.rows; pr++)
          draw_span(band.out[pr], tile ? tile + pr * BLOCK_SIZE + pc : nullptr, mode, band.bg[pr], sx, n);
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

void draw_level_view(const Level& lvl, const View& view) {
  const int bgx = background_image ? background_offset(view.scroll_x, lvl.scroll_rate, background_image->w) : 0;
  draw_view(lvl, view, background_image, bgx);
}

void draw_level_view(const Level& lvl, const View& view, const BITMAP* background, int background_x) {
  draw_view(lvl, view, background, background_x);
}

// Tile numbers outside the set and pixels outside the bitmap are skipped.
void draw_tile(BITMAP* target, int x, int y, int t) {
  if (t < 0 || t >= TILE_COUNT) return;
  draw_masked_square(target, &tile_set.tile_pixels[t * TILE_PIXELS], BLOCK_SIZE, x, y);
}

}  // namespace grimlot
