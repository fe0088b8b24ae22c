#include "app/editing_pass.h"

#include "app/arguments.h"

#include <algorithm>

#include "app/brush_drawing.h"
#include "app/key_map.h"
#include "app/stretch_selection.h"
#include "app/tile_gestures.h"
#include "draw/actors.h"
#include "draw/font.h"
#include "draw/level_view.h"
#include "level/level.h"
#include "modes/pointer_readout.h"
#include "modes/thing_mode.h"
#include "modes/trigger_marks.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "shell/prompt.h"
#include "shell/quit.h"
#include "shell/side_panel.h"
#include "shell/undo.h"
#include "shell/unsaved_work.h"
#include "shell/window_title.h"

namespace grimlot {
namespace {

constexpr int WHEEL_SCROLL_STEP = 16;  // one notch, one block
constexpr int SHIFT_WHEEL_SCROLL_STEP = 160;
constexpr int FLASH_PALETTE = 5;

// The pointer as the pass read it: the cursor, painting and the pointer
// pixel all use this one position.
int pointer_x = 0;
int pointer_y = 0;

void scroll_with_arrow_keys() {
  if (key_down(KEY_LEFT)) scroll_by_arrow_key(-1);
  if (key_down(KEY_RIGHT)) scroll_by_arrow_key(+1);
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

// Esc puts a held brush down first, then lets a selection of columns go;
// with neither it quits.
int esc_quits() { return key_pressed_once(KEY_ESC) && !leave_brush_on_esc() && !clear_stretch_selection(); }

void flash_pointer_and_cursor() {
  pointer_colour = pointer_colour == 2 ? 1 : 2;
  cursor_actor.palette = cursor_actor.palette == 0 ? FLASH_PALETTE : 0;
}

}  // namespace

void compose_frame() {
  draw_level_view_full(scroll_x);
  draw_actor_pool();
  if (trigger_marks_shown) draw_trigger_marks();
  draw_brush_preview();
  draw_stretch_selection();
  if (pointer_readout_shown) draw_pointer_readout(pointer_x, pointer_y);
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
  if (!leave_brush_on_tile_keys()) select_tile_with_arrow_keys(shift_held());
  dispatch_command_keys();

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
  platform->show_frame(double_buffer, WAIT_FOR_RETRACE);
  flash_pointer_and_cursor();
}

// The level at start is what "unsaved" is measured against, so the map
// named on the command line is opened only then; whichever way the editor
// ends, unsaved work goes to the recovery copy.
int run_editor(const char* start_map, const char* not_opened) {
  start_keeping_unsaved_work();
  open_start_map(start_map, not_opened);
  start_quit_requests();
  int status = 0;
  do {
    while (!esc_quits() && !keep_work_and_check_quit()) editing_pass();
  } while (!end_of_run(&status));
  return status;
}

}  // namespace grimlot
