// The tile chooser (Tab): the loaded tile set's tiles at their real size in
// a scrolling grid, picked with the mouse or the keyboard.
#pragma once

namespace grimlot {

constexpr int TILE_GRID_X = 16;        // left of the first cell
constexpr int TILE_GRID_Y = 20;        // top of the first shown row
constexpr int TILE_CELL_W = 18;        // a tile and a pixel of highlight each side
constexpr int TILE_CELL_H = 24;        // a tile, its number and the highlight round them
constexpr int TILE_GRID_COLUMNS = 16;  // as in the tile set image
constexpr int TILE_GRID_ROWS = 16;     // 254 tiles in rows of 16
constexpr int TILE_GRID_SHOWN_ROWS = 6;
constexpr int TILE_GRID_MAX_TOP_ROW = TILE_GRID_ROWS - TILE_GRID_SHOWN_ROWS;

// The tile whose cell holds the pointer, with `top_row` the first row
// shown; -1 outside the grid and for the places of 254 and 255, which the
// map takes as markers.
int tile_at(int x, int y, int top_row);

// Runs until a left click on a tile or Enter on the highlighted one, which
// becomes current_tile, or Esc (or Tab), which leaves it. The arrow keys
// move the highlight (the grid follows it); the wheel and PgUp/PgDn scroll
// the grid. The caller's picture is left as it was.
void choose_tile();

}  // namespace grimlot
