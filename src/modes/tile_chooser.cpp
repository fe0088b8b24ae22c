#include "modes/tile_chooser.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>

#include "draw/level_view.h"
#include "level/game_tables.h"
#include "level/level.h"
#include "level/tileset.h"
#include "modes/chooser_frame.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"

namespace grimlot {
namespace {

constexpr int TITLE_Y = 11;
constexpr int NUMBER_Y = BLOCK_SIZE + 1;  // below the tile, inside the cell
constexpr int INFO_Y = 170;
constexpr int HINT_Y = 180;
constexpr int ROWS_X = 240;  // room for "ROWS 11-16 OF 16" before the box's edge
constexpr int TEXT_BYTES = 48;
constexpr const char* TITLE = "CHOOSE TILE";
constexpr const char* HINT = "WHEEL, PGUP/PGDN: SCROLL  ARROWS, ENTER: PICK  ESC: CANCEL";
constexpr int LAST_TILE = TILE_COUNT - 1;
constexpr int BLACK = 0;

// By TileMode value.
constexpr const char* tile_mode_names[] = {"SEE-THROUGH", "OPAQUE", "MASKED"};

int cell_left(int column) { return TILE_GRID_X + column * TILE_CELL_W; }
int cell_top(int shown_row) { return TILE_GRID_Y + shown_row * TILE_CELL_H; }

// "TILE 20: MASKED"; a draw-mode file may hold values no mode has.
void describe_tile(const char* label, int t, char* text) {
  const int mode = tile_set.tile_modes[t];
  if (const char* name = table_entry(tile_mode_names, mode))
    std::snprintf(text, TEXT_BYTES, "%s %d: %s", label, t, name);
  else
    std::snprintf(text, TEXT_BYTES, "%s %d: MODE %d", label, t, mode);
}

// Each tile as its image is, colour 0 black, whatever its draw mode; the
// current tile framed in the border colour.
void draw_grid(int top_row) {
  char text[TEXT_BYTES];
  for (int r = 0; r < TILE_GRID_SHOWN_ROWS; r++)
    for (int c = 0; c < TILE_GRID_COLUMNS; c++) {
      const int t = (top_row + r) * TILE_GRID_COLUMNS + c;
      if (t >= TILE_COUNT) continue;
      const int x = cell_left(c) + 1;
      const int y = cell_top(r) + 1;
      if (t == current_tile) rect(double_buffer, x - 1, y - 1, x + BLOCK_SIZE, y + BLOCK_SIZE, CHOOSER_BORDER_COLOUR);
      rectfill(double_buffer, x, y, x + BLOCK_SIZE - 1, y + BLOCK_SIZE - 1, BLACK);
      draw_tile(x, y, t);
      std::snprintf(text, sizeof text, "%d", t);
      draw_datafile_text_centre(x + BLOCK_SIZE / 2, cell_top(r) + NUMBER_Y, text);
    }
}

// `hover`: the highlighted tile, or -1.
void draw_chooser(int top_row, int hover) {
  restore_caller_picture();
  draw_full_chooser_box();
  if (hover != -1) {
    const int c = hover % TILE_GRID_COLUMNS;
    const int r = hover / TILE_GRID_COLUMNS - top_row;
    draw_highlight(cell_left(c), cell_top(r), cell_left(c) + TILE_CELL_W - 1, cell_top(r) + TILE_CELL_H - 1);
  }
  draw_grid(top_row);
  draw_datafile_text_centre(FRAME_W / 2, TITLE_Y, TITLE);
  char text[TEXT_BYTES];
  if (hover != -1)
    describe_tile("TILE", hover, text);
  else
    describe_tile("CURRENT TILE", current_tile, text);
  draw_datafile_text(TILE_GRID_X, INFO_Y, text);
  std::snprintf(text, sizeof text, "ROWS %d-%d OF %d", top_row + 1, top_row + TILE_GRID_SHOWN_ROWS, TILE_GRID_ROWS);
  draw_datafile_text(ROWS_X, INFO_Y, text);
  draw_datafile_text_centre(FRAME_W / 2, HINT_Y, HINT);
}

int scrolled(int top_row) {
  top_row -= wheel_turned();
  if (key_pressed_once(KEY_PGUP)) top_row -= TILE_GRID_SHOWN_ROWS;
  if (key_pressed_once(KEY_PGDN)) top_row += TILE_GRID_SHOWN_ROWS;
  return std::clamp(top_row, 0, TILE_GRID_MAX_TOP_ROW);
}

// How far the arrow keys pressed in this pass move the highlight: a tile
// left or right, a row up or down.
int arrow_step() {
  int step = 0;
  if (key_pressed_once(KEY_LEFT)) step--;
  if (key_pressed_once(KEY_RIGHT)) step++;
  if (key_pressed_once(KEY_UP)) step -= TILE_GRID_COLUMNS;
  if (key_pressed_once(KEY_DOWN)) step += TILE_GRID_COLUMNS;
  return step;
}

// A step that would leave the tiles does not move the highlight.
int stepped_tile(int from, int step) {
  const int to = from + step;
  return to < 0 || to > LAST_TILE ? from : to;
}

// The grid scrolled just far enough to show tile t.
int top_row_showing(int t, int top_row) {
  const int row = t / TILE_GRID_COLUMNS;
  if (row < top_row) return row;
  if (row >= top_row + TILE_GRID_SHOWN_ROWS) return row - TILE_GRID_SHOWN_ROWS + 1;
  return top_row;
}

}  // namespace

int tile_at(int x, int y, int top_row) {
  if (x < TILE_GRID_X || y < TILE_GRID_Y) return -1;
  const int c = (x - TILE_GRID_X) / TILE_CELL_W;
  const int r = (y - TILE_GRID_Y) / TILE_CELL_H;
  if (c >= TILE_GRID_COLUMNS || r >= TILE_GRID_SHOWN_ROWS) return -1;
  const int t = (top_row + r) * TILE_GRID_COLUMNS + c;
  return t < TILE_COUNT ? t : -1;
}

// A pick completes when the button comes up, so the click that chose a
// tile cannot also paint it into the level under the chooser. Tab cancels
// as Esc does; Enter picks the highlighted tile, or cancels when none is.
// The highlight is the pointer's tile until an arrow key moves it, and
// again once the pointer moves or the grid scrolls under it.
void choose_tile() {
  int top_row = std::clamp(current_tile / TILE_GRID_COLUMNS, 0, TILE_GRID_MAX_TOP_ROW);
  int highlight = -1;  // the tile Enter picks
  int last_x = -1, last_y = -1, last_top_row = top_row;
  Chooser chooser{[&](int mx, int my) {
                    top_row = scrolled(top_row);
                    const int step = arrow_step();
                    if (step) {
                      highlight = stepped_tile(highlight != -1 ? highlight : current_tile, step);
                      top_row = top_row_showing(highlight, top_row);
                    }
                    const int pointed = tile_at(mx, my, top_row);
                    if (!step && (mx != last_x || my != last_y || top_row != last_top_row)) highlight = pointed;
                    last_x = mx;
                    last_y = my;
                    last_top_row = top_row;
                    draw_chooser(top_row, highlight);
                    return pointed;
                  },
                  PickOn::RELEASE, KEY_TAB,
                  [&] {
                    if (key_pressed_once(KEY_ENTER) | key_pressed_once(KEY_ENTER_PAD)) return highlight;
                    return STILL_CHOOSING;
                  }};
  const int picked = run_chooser(chooser);
  if (picked != -1) current_tile = picked;
}

}  // namespace grimlot
