#include "modes/tile_pattern.h"

#include <allegro.h>

#include <cstdint>

#include "draw/level_view.h"
#include "level/level.h"
#include "modes/chooser_frame.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "shell/prompt.h"
#include "shell/quit.h"
#include "shell/side_panel.h"

namespace grimlot {
namespace {

constexpr int CANCELLED = -1;

// The cell the pattern starts from, framed while the tiles are picked.
void mark_start_cell(int column, int row) {
  if (column >= level.length || row >= level.rows) return;
  const int left = column * BLOCK_SIZE - scroll_x;
  const int top = row * BLOCK_SIZE;
  rect(double_buffer, left, top, left + BLOCK_SIZE - 1, top + BLOCK_SIZE - 1, CHOOSER_HIGHLIGHT_COLOUR);
}

// One element: the designer steps current_tile with Up and Down and takes
// it with Enter, or leaves with Esc (CANCELLED). Only the left Shift steps
// by 10.
int pick_pattern_tile(int k, int column, int row) {
  set_status("PICK PATTERN TILE #%d", k + 1);
  while (!key_pressed_once(KEY_ENTER)) {
    if (key_pressed_once(KEY_ESC) || keep_work_and_check_quit()) return CANCELLED;
    select_tile_with_arrow_keys(key_down(KEY_LSHIFT));
    draw_level_view(scroll_x);
    mark_start_cell(column, row);
    draw_side_panel();
    platform->show_frame(double_buffer, WAIT_FOR_RETRACE);
  }
  return current_tile;
}

// The run is tested cell by cell before each write, so an element equal to
// the run's tile does not end it early.
void lay_along_run(int column, int row, const uint8_t* pattern, int n) {
  // Right of the level's end, or below the last row of a map with fewer
  // than 13 rows, there is no cell to start from.
  if (column >= level.length || row >= level.rows) return;
  const int start = row * level.length + column;
  const int row_end = (row + 1) * level.length;
  const uint8_t run_tile = level.tiles[start];
  for (int p = start; p < row_end && level.tiles[p] == run_tile; p++) level.tiles[p] = pattern[(p - start) % n];
}

}  // namespace

void lay_tile_pattern(int column, int row) {
  const int n = ask_number("PATTERN LENGTH:");
  if (n < 0) {
    status_message = "CAN'T ENTER A NEGATIVE VALUE.";
    return;
  }
  if (n == 0) {
    status_message = "PATTERN LENGTH CAN'T BE ZERO.";
    return;
  }
  if (n > MAX_PATTERN_LENGTH) {
    status_message = "PATTERN LENGTH CAN'T EXCEED 8.";
    return;
  }
  uint8_t pattern[MAX_PATTERN_LENGTH];
  const int tile_before = current_tile;
  for (int k = 0; k < n; k++) {
    const int picked = pick_pattern_tile(k, column, row);
    if (picked == CANCELLED) {
      current_tile = tile_before;
      status_message = "PATTERN CANCELLED.";
      return;
    }
    pattern[k] = static_cast<uint8_t>(picked);
  }
  lay_along_run(column, row, pattern, n);
  status_message = "PATTERN COMPLETED.";
}

}  // namespace grimlot
