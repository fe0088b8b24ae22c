/*
 * Turns key presses into editor commands through two tables, one for commands that need no
 * position and one for those that act on a cell. A dispatcher walks its table from the top, takes
 * each press through the shared latch and runs the command between begin_change and end_change.
 * Commands act on the editor's globals at once, so a later key in the same pass already sees the
 * result.
 */
#include "shell/key_map.h"

#include <allegro.h>

#include "modes/attribute_mode.h"
#include "modes/image_commands.h"
#include "modes/key_help.h"
#include "modes/level_commands.h"
#include "modes/map_commands.h"
#include "modes/music.h"
#include "modes/overview.h"
#include "modes/thing_mode.h"
#include "modes/tile_chooser.h"
#include "modes/tile_pattern.h"
#include "modes/trigger_list.h"
#include "modes/trigger_marks.h"
#include "modes/trigger_mode.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/undo.h"

namespace grimlot {
namespace {

void scroll_to_start() { scroll_x = 0; }
// The limit is worked out at the key press, as it depends on the level's length and on whether the
// panel is shown.
void scroll_to_end() { scroll_x = max_scroll(); }
void blank_status_line() { status_message = ""; }

void toggle_panel() {
  if (!panel_hidden) {
    panel_hidden = 1;
    status_message = "";
    view_width = FRAME_W;
  } else {
    panel_hidden = 0;
    view_width = VIEW_WIDTH_WITH_PANEL;
  }
}

void save_asking_name() { save_map(0); }
// An untitled level (the start-up one, or one after N) has no file to save
// again into, so its name is asked for as S does.
void save_under_map_name() { save_map(map_name[0] ? 1 : 0); }
void load_and_scroll_to_start() {
  load_map();
  // A scroll position kept from the old level could lie past the end of a shorter one.
  scroll_x = 0;
}

// Ctrl+Shift+Z redoes, as Ctrl+Y does; Shift+Z alone does nothing.
void redo_with_ctrl() {
  if (ctrl_held()) redo_last_change();
}

// Every command key, tested in this order once a pass.
constexpr KeyBinding key_map[] = {
    {KEY_HOME, scroll_to_start, nullptr, nullptr},
    {KEY_END, scroll_to_end, nullptr, nullptr},
    {KEY_SLASH, blank_status_line, nullptr, nullptr},
    {KEY_F, toggle_panel, nullptr, nullptr},
    {KEY_S, save_asking_name, save_under_map_name, nullptr},
    {KEY_L, load_and_scroll_to_start, nullptr, nullptr},
    {KEY_C, change_tile_set, show_tile_set, nullptr},
    {KEY_X, set_next_scene, show_next_scene, nullptr},
    {KEY_B, change_background, show_background, nullptr},
    {KEY_N, new_level, nullptr, nullptr},
    {KEY_R, resize_level, nullptr, nullptr},
    {KEY_G, go_to_next_scene, nullptr, nullptr},
    {KEY_T, add_trigger_point, step_trigger_point, goto_trigger_point},
    {KEY_BACKSLASH, reset_trigger_points_asking, nullptr, nullptr},
    {KEY_O, report_trigger_point_here, nullptr, nullptr},
    {KEY_DEL, delete_trigger_point_here, nullptr, nullptr},
    {KEY_E, edit_trigger_point_here, nullptr, nullptr},
    {KEY_J, jump_to_x, nullptr, nullptr},
    {KEY_V, show_overview, nullptr, nullptr},
    {KEY_A, attribute_editing_mode, nullptr, nullptr},
    {KEY_M, set_music, show_music, nullptr},
    {KEY_I, thing_editing_mode, nullptr, nullptr},
    {KEY_F1, show_key_help, nullptr, nullptr},
    {KEY_F2, toggle_trigger_marks, nullptr, nullptr},
    {KEY_TAB, choose_tile, nullptr, nullptr},
    {KEY_Z, nullptr, redo_with_ctrl, undo_last_change},
    {KEY_Y, nullptr, nullptr, redo_last_change},
};

constexpr CellKeyBinding cell_key_map[] = {
    {KEY_P, lay_tile_pattern},
};

// Shift is tested first, so Ctrl+Shift+Z gives redo_with_ctrl, while Ctrl+Z gives
// undo_last_change. Z with neither gives nullptr, which the dispatcher skips.
Command command_for(const KeyBinding& binding) {
  if (shift_held()) return binding.with_shift ? binding.with_shift : binding.plain;
  if (binding.with_ctrl && ctrl_held()) return binding.with_ctrl;
  return binding.plain;
}

}  // namespace

void dispatch_command_keys() {
  for (const KeyBinding& binding : key_map) {
    // The latch is taken even when no command follows: Z pressed alone is used up, and adding Ctrl
    // while Z stays down does not undo.
    if (!key_pressed_once(binding.scancode)) continue;
    if (Command command = command_for(binding)) {
      begin_change();
      command();
      end_change(binding.scancode);
    }
  }
}

void dispatch_cell_keys(int column, int row) {
  for (const CellKeyBinding& binding : cell_key_map) {
    // Shift and Ctrl are not looked at here, so a cell key acts the same with either held.
    if (!key_pressed_once(binding.scancode) || !binding.command) continue;
    begin_change();
    binding.command(column, row);
    end_change(binding.scancode);
  }
}

}  // namespace grimlot
