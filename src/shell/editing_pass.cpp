#include "shell/editing_pass.h"

#include <algorithm>

#include "draw/actors.h"
#include "draw/font.h"
#include "draw/level_view.h"
#include "level/level.h"
#include "level/sprite_frames.h"
#include "modes/trigger_marks.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/key_map.h"
#include "shell/prompt.h"
#include "shell/quit.h"
#include "shell/recovery_map.h"
#include "shell/recovery_timer.h"
#include "shell/tile_gestures.h"
#include "shell/unsaved_work.h"
#include "shell/undo.h"
#include "shell/window_title.h"

namespace grimlot {
namespace {

constexpr int SHIFT_SCROLL_STEP = 10;
constexpr int WHEEL_SCROLL_STEP = 16;  // one notch, one block
constexpr int SHIFT_WHEEL_SCROLL_STEP = 160;
constexpr int SHIFT_TILE_STEP = 10;
constexpr int FLASH_PALETTE = 5;

// The pointer as the pass read it: the cursor, painting and the pointer
// pixel all use this one position.
int pointer_x = 0;
int pointer_y = 0;

void scroll_with_arrow_keys() {
  const int limit = max_scroll();
  if (key_down(KEY_LEFT)) {
    if (shift_held())
      scroll_x = std::max(scroll_x - SHIFT_SCROLL_STEP, 0);
    else if (scroll_x > 0)
      scroll_x--;
  }
  if (key_down(KEY_RIGHT)) {
    if (shift_held())
      scroll_x = std::min(scroll_x + SHIFT_SCROLL_STEP, limit);
    else if (scroll_x < limit)
      scroll_x++;
  }
}

// Turning the wheel towards the user scrolls on along the level, away from
// the user back towards its start; clamped as the Shift-arrows are.
void scroll_with_wheel() {
  const int notches = wheel_turned();
  if (notches == 0) return;
  const int step = shift_held() ? SHIFT_WHEEL_SCROLL_STEP : WHEEL_SCROLL_STEP;
  const long long moved = static_cast<long long>(scroll_x) - static_cast<long long>(notches) * step;
  if (notches > 0)
    scroll_x = static_cast<int>(std::max<long long>(moved, 0));
  else
    scroll_x = static_cast<int>(std::min<long long>(moved, max_scroll()));
}

}  // namespace

// A held Up or Down steps the tile on the pass it goes down, then once
// every 15 passes.
void select_tile_with_arrow_keys(int steps_of_ten) {
  const int up = key_down(KEY_UP);
  const int down = key_down(KEY_DOWN);
  if (up) key_repeat_count = (key_repeat_count + 1) % TILE_REPEAT_PASSES;
  if (down) key_repeat_count = (key_repeat_count + 1) % TILE_REPEAT_PASSES;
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

namespace {

void flash_pointer_and_cursor() {
  pointer_colour = pointer_colour == 2 ? 1 : 2;
  cursor_actor.palette = cursor_actor.palette == 0 ? FLASH_PALETTE : 0;
}

}  // namespace

void stage_thing_actors() {
  int count = 0;
  for (int i = 0; i < level.thing_count && i < THING_SLOTS; i++) {
    const Thing& thing = level.things[i];
    if (thing.type == 0) continue;
    SpriteFrame frame;
    const int frame_number = item_frame(thing.type);
    if (!get_sprite_frame(frame_number, &frame)) continue;
    const int left = thing.x + frame.x_offset;
    const int visible = left < scroll_x + view_width && left + frame.width - 1 >= scroll_x;
    if (!visible || count >= ACTOR_POOL_SIZE) continue;
    Actor& actor = actor_pool[count++];
    actor.frame = frame_number;
    place_actor(&actor, thing.x, thing.y, thing.z);
    actor.palette = thing.palette;
    actor.flip = 0;
  }
  for (; count < ACTOR_POOL_SIZE; count++) {
    Actor& actor = actor_pool[count];
    actor.frame = -1;
    place_actor(&actor, NOWHERE, NOWHERE, NOWHERE);
    actor.palette = 0;
    actor.flip = 0;
  }
}

void draw_side_panel() {
  clear_panel();
  draw_text(0, STATUS_Y, status_message);
  draw_text(0, 0, "X=");
  draw_number(16, 0, scroll_x);
  draw_text(PANEL_X, 0, "CURR");
  if (brush_held()) {
    draw_brush_panel();
    return;
  }
  draw_text(PANEL_X, 8, "TILE");
  draw_tile(296, 16, current_tile);
  draw_number_padded(292, 32, current_tile, 3);
}

void compose_frame() {
  draw_level_view_full(scroll_x);
  draw_actor_pool();
  if (trigger_marks_shown) draw_trigger_marks();
  draw_brush_preview();
  if (panel_hidden) return;
  draw_side_panel();
  if (trigger_marks_shown) name_trigger_point_here();
  draw_actor(&cursor_actor);
  if (pointer_x >= 0 && pointer_x < FRAME_W && pointer_y >= 0 && pointer_y < FRAME_H)
    double_buffer->line[pointer_y][pointer_x] = static_cast<uint8_t>(pointer_colour);
}

void editing_pass() {
  scroll_with_arrow_keys();
  scroll_with_wheel();
  select_tile_with_arrow_keys(shift_held());
  leave_brush_on_tile_keys();
  dispatch_command_keys();
  view_width = panel_hidden ? FRAME_W : VIEW_WIDTH_WITH_PANEL;

  pointer_x = platform->mouse_x();
  pointer_y = platform->mouse_y();
  const int column = (scroll_x + pointer_x) / BLOCK_SIZE;
  const int row = pointer_y / BLOCK_SIZE;
  // Actor positions are 16-bit; the cursor's screen column is worked out
  // in 16 bits too, so past level x 32767 it still lands on its cell.
  place_actor(&cursor_actor, column * BLOCK_SIZE, row * BLOCK_SIZE, cursor_actor.z);

  dispatch_cell_keys(column, row);
  follow_mouse_on_level(column, row);
  if (scroll_x > max_scroll()) scroll_x = max_scroll();
  update_window_title();

  stage_thing_actors();
  compose_frame();
  platform->show_frame(double_buffer, 1);
  flash_pointer_and_cursor();
}

// The level at start is what "unsaved" is measured against; whichever way
// the editor ends, unsaved work goes to the recovery map.
int run_editor() {
  start_recovery_map();
  start_quit_requests();
  restart_recovery_timer();
  note_level_saved();
  int status = 0;
  do {
    while (!key_pressed_once(KEY_ESC) && !quit_requested()) editing_pass();
  } while (!end_of_run(&status));
  return status;
}

}  // namespace grimlot
