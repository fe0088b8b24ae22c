/*
 * Paints the whole tile image from a table that names a painter and a variant for each tile.
 * paint_tile_set walks the tile numbers, turns each into a row and column, and lets the painter
 * work on a sub-bitmap of that cell. mode_of then chooses the draw mode, reading the painted
 * pixels for tiles below the sky row, so painting has to come first.
 */
#include "demo_assets/tiles.h"

#include "demo_assets/tile_painters.h"
#include "level/tileset.h"

namespace grimlot::demo {

namespace {

// One image row of tiles: a painter per tile and its variants in order.
struct TileRow {
  TilePainter painters[TILES_PER_IMAGE_ROW];
  int variants[TILES_PER_IMAGE_ROW];
};

using P = TilePainter;
constexpr P S = sky, C = cloud, N = night_sky, B = brick, F = brick_feature, ST = stone;
constexpr P FL = floor_tile, WB = window_big, WS = window_small, D = door, PP = pillar_pipe;
constexpr P CB = crate_barrel, FE = fence, SG = sign, PL = plant, E = edge, A = alt_wall;
constexpr P FU = furniture, M = metalwork;

// Row * 16 + column is the tile number, so the order here must agree with the constants in
// tiles.h: MOON = 12 is row 0, column 12, night_sky with variant 1. The loop in paint_tile_set
// ends at tile 253, so the two null painters at the end are not called.
constexpr TileRow rows[TILES_PER_IMAGE_ROW] = {
    {{S, S, S, S, S, C, C, C, C, C, C, N, N, N, N, S}, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 5}},
    {{B, B, B, B, F, F, F, F, B, F, F, B, B, F, F, F}, {0, 1, 2, 3, 0, 1, 2, 3, 4, 4, 5, 5, 6, 6, 7, 8}},
    {{ST, ST, ST, ST, ST, ST, ST, ST, ST, ST, ST, ST, ST, ST, ST, ST},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {{FL, FL, FL, FL, FL, FL, FL, FL, FL, FL, FL, FL, FL, FL, FL, FL},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {{WB, WB, WB, WB, WB, WB, WB, WB, WS, WS, WS, WS, WS, WS, WS, WS},
     {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7}},
    {{D, D, D, D, D, D, D, D, D, D, D, D, D, D, D, D}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {{PP, PP, PP, PP, PP, PP, PP, PP, PP, PP, PP, PP, PP, PP, PP, PP},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {{CB, CB, CB, CB, CB, CB, CB, CB, CB, CB, CB, CB, CB, CB, CB, CB},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {{FE, FE, FE, FE, FE, FE, FE, FE, FE, FE, FE, FE, FE, FE, FE, FE},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {{SG, SG, SG, SG, SG, SG, SG, SG, SG, SG, SG, SG, SG, SG, SG, SG},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {{PL, PL, PL, PL, PL, PL, PL, PL, PL, PL, PL, PL, PL, PL, PL, PL},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {{E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {{A, A, A, A, A, A, A, A, A, A, A, A, A, A, A, A}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {{FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {{FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU, FU},
     {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
    {{M, M, M, M, M, M, M, M, M, M, M, M, M, M, nullptr, nullptr},
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 0}},
};

// The sky row is see-through; any other tile with colour-0 pixels is
// masked, the rest opaque.
uint8_t mode_of(BITMAP* cell, int t) {
  // Decided by number before the pixel scan, so these tiles are see-through whatever they contain.
  if (t < TILES_PER_IMAGE_ROW) return TILE_SEE_THROUGH;
  for (int y = 0; y < BLOCK_SIZE; ++y) {
    for (int x = 0; x < BLOCK_SIZE; ++x) {
      if (cell->line[y][x] == 0) return TILE_MASKED;
    }
  }
  return TILE_OPAQUE;
}

}  // namespace

// The caller has to destroy the returned bitmap. After nullptr, some of modes may already be
// filled.
BITMAP* paint_tile_set(uint8_t modes[TILE_COUNT]) {
  BITMAP* image = create_bitmap_ex(8, TILE_SET_IMAGE_SIZE, TILE_SET_IMAGE_SIZE);
  if (!image) return nullptr;
  clear_to_color(image, 0);
  for (int t = 0; t < TILE_COUNT; ++t) {
    int column = t % TILES_PER_IMAGE_ROW;
    const TileRow& row = rows[t / TILES_PER_IMAGE_ROW];
    // A sub-bitmap shares the image's memory: painting it fills the image, and destroying it
    // leaves the pixels in place.
    BITMAP* cell =
        create_sub_bitmap(image, column * BLOCK_SIZE, (t / TILES_PER_IMAGE_ROW) * BLOCK_SIZE, BLOCK_SIZE, BLOCK_SIZE);
    if (!cell) {
      destroy_bitmap(image);
      return nullptr;
    }
    // Each tile gets its own seed, so its random details do not depend on the tiles painted before
    // it, and the + 1 keeps the seed from being 0.
    Rng rng = seeded(static_cast<uint32_t>(t + 1));
    row.painters[column](cell, rng, row.variants[column]);
    modes[t] = mode_of(cell, t);
    destroy_bitmap(cell);
  }
  return image;
}

}  // namespace grimlot::demo
