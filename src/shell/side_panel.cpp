/*
 * Steps the current tile from the arrow keys and draws the panel that shows it. Both work on
 * shared editor state, so a tile stepped here appears at the next draw. A picture handed in
 * beforehand can take the tile's place.
 */
#include "shell/side_panel.h"

#include <algorithm>

#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "shell/prompt.h"

namespace grimlot {
namespace {

constexpr int SHIFT_TILE_STEP = 10;

CurrentPicture current_picture = {nullptr, nullptr};

}  // namespace

void set_current_picture(CurrentPicture picture) { current_picture = picture; }

// A held Up or Down steps the tile on the pass it goes down, then once
// every 15 passes.
void select_tile_with_arrow_keys(int steps_of_ten) {
  const int up = key_down(KEY_UP);
  const int down = key_down(KEY_DOWN);
  if (up) key_repeat_count = (key_repeat_count + 1) % TILE_REPEAT_PASSES;
  if (down) key_repeat_count = (key_repeat_count + 1) % TILE_REPEAT_PASSES;
  // Equal means neither or both are held; the zero makes the next single press count 1 and step at
  // once.
  if (up == down) key_repeat_count = 0;
  if (down && key_repeat_count == 1) {
    if (steps_of_ten)
      current_tile = std::max(current_tile - SHIFT_TILE_STEP, 0);
    else if (current_tile > 0)
      current_tile--;
  }
  if (up && key_repeat_count == 1) {
    if (steps_of_ten)
      current_tile = std::min(current_tile + SHIFT_TILE_STEP, MAX_TILE);
    else if (current_tile < MAX_TILE)
      current_tile++;
  }
}

void draw_side_panel() {
  clear_panel();
  draw_text(0, STATUS_Y, status_message);
  draw_text(0, 0, "X=");
  draw_number(16, 0, scroll_x);
  draw_text(PANEL_X, 0, "CURR");
  // With no picture set, shown is null and the tile is drawn; draw has no check of its own.
  if (current_picture.shown && current_picture.shown()) {
    current_picture.draw();
    return;
  }
  draw_text(PANEL_X, 8, "TILE");
  draw_tile(296, 16, current_tile);
  draw_number_padded(292, 32, current_tile, 3);
}

}  // namespace grimlot
