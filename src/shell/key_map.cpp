#include "shell/key_map.h"

#include <allegro.h>

#include "level/map_commands.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/undo.h"

namespace grimlot {
namespace {

void scroll_to_start() { scroll_x = 0; }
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
void save_under_map_name() {
  if (map_name[0]) save_map(1);
}
void load_and_scroll_to_start() {
  load_map();
  scroll_x = 0;
}
// Ctrl+Shift+Z redoes, as Ctrl+Y does; Shift+Z alone does nothing.
void redo_with_ctrl() {
  if (ctrl_held()) redo_last_change();
}

// Keys whose commands are not part of the editor yet are tested all the
// same, so every press is latched in its place in the order.
constexpr KeyBinding key_map[] = {
    {KEY_HOME, scroll_to_start, nullptr, nullptr},
    {KEY_END, scroll_to_end, nullptr, nullptr},
    {KEY_SLASH, blank_status_line, nullptr, nullptr},
    {KEY_F, toggle_panel, nullptr, nullptr},
    {KEY_S, save_asking_name, save_under_map_name, nullptr},
    {KEY_L, load_and_scroll_to_start, nullptr, nullptr},
    {KEY_C, nullptr, nullptr, nullptr},
    {KEY_X, nullptr, nullptr, nullptr},
    {KEY_B, nullptr, nullptr, nullptr},
    {KEY_N, nullptr, nullptr, nullptr},
    {KEY_R, nullptr, nullptr, nullptr},
    {KEY_G, go_to_next_scene, nullptr, nullptr},
    {KEY_T, nullptr, nullptr, nullptr},
    {KEY_BACKSLASH, nullptr, nullptr, nullptr},
    {KEY_O, nullptr, nullptr, nullptr},
    {KEY_DEL, nullptr, nullptr, nullptr},
    {KEY_E, nullptr, nullptr, nullptr},
    {KEY_J, nullptr, nullptr, nullptr},
    {KEY_A, nullptr, nullptr, nullptr},
    {KEY_M, nullptr, nullptr, nullptr},
    {KEY_I, nullptr, nullptr, nullptr},
    {KEY_Z, nullptr, redo_with_ctrl, undo_last_change},
    {KEY_Y, nullptr, nullptr, redo_last_change},
};

constexpr CellKeyBinding cell_key_map[] = {
    {KEY_P, nullptr},
};

Command command_for(const KeyBinding& binding) {
  if (shift_held()) return binding.with_shift ? binding.with_shift : binding.plain;
  if (binding.with_ctrl && ctrl_held()) return binding.with_ctrl;
  return binding.plain;
}

}  // namespace

void dispatch_command_keys() {
  for (const KeyBinding& binding : key_map) {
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
    if (!key_pressed_once(binding.scancode) || !binding.command) continue;
    begin_change();
    binding.command(column, row);
    end_change(binding.scancode);
  }
}

}  // namespace grimlot
