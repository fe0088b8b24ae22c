/*
 * Runs the commands behind key presses from two constant tables, one for general commands and one
 * for commands that take the cell under the pointer. In each pass dispatch_command_keys comes
 * first, and dispatch_cell_keys follows once that cell is known. Both put the command between
 * begin_change and end_change, with the table's step describing the change for undo. The tables
 * can also be read by index or scancode, so other code need not repeat them.
 */
#include "app/key_map.h"

#include "app/stretch_selection.h"

#include <allegro.h>

#include <iterator>

#include "modes/attribute_mode.h"
#include "modes/column_commands.h"
#include "modes/image_commands.h"
#include "modes/key_help.h"
#include "modes/level_commands.h"
#include "modes/map_commands.h"
#include "modes/music.h"
#include "modes/overview.h"
#include "modes/pointer_readout.h"
#include "modes/problem_list.h"
#include "modes/restore_chooser.h"
#include "modes/stretch_commands.h"
#include "modes/thing_mode.h"
#include "modes/tile_chooser.h"
#include "modes/tile_pattern.h"
#include "modes/trigger_list.h"
#include "modes/trigger_marks.h"
#include "modes/trigger_mode.h"
#include "platform/platform.h"
#include "shell/editor_state.h"

namespace grimlot {
namespace {

void scroll_to_start() { scroll_x = 0; }
void scroll_to_end() { scroll_x = max_scroll(); }
void blank_status_line() { status_message = ""; }

// Hiding also drops the current message, so showing the panel again does not bring old text back.
void toggle_panel() {
  panel_hidden = !panel_hidden;
  if (panel_hidden) status_message = "";
}

void save_asking_name() { save_map(ASK_NAME); }
// An untitled level (the start-up one, or one after N) has no file to save
// again into, so its name is asked for as S does.
void save_under_map_name() { save_map(map_name[0] ? UNDER_MAP_NAME : ASK_NAME); }
// The view goes back to the start whatever came of the load, as load_map's outcome is not looked
// at here.
void load_and_scroll_to_start() {
  load_map();
  scroll_x = 0;
}

// Ctrl+Shift+Z redoes, as Ctrl+Y does; Shift+Z alone does nothing.
void redo_with_ctrl() {
  // Ctrl has to be tested here: with Shift down, command_for picks the Shift command without
  // looking at Ctrl.
  if (ctrl_held()) redo_last_change();
}

// Ctrl+C and Ctrl+X act on the selected columns, wherever the pointer is.
int selection_or_say(int* first, int* count) {
  // On 0 the status line already tells the user what to do, and first and count must not be used.
  if (selected_columns(first, count)) return 1;
  status_message = "SELECT COLUMNS FIRST: SHIFT+RIGHT DRAG.";
  return 0;
}
void copy_selection(int, int) {
  int first, count;
  if (selection_or_say(&first, &count)) copy_columns(first, count);
}
void cut_selection(int, int) {
  int first, count;
  if (!selection_or_say(&first, &count)) return;
  // The selection goes only when cut_columns reports success; after a cut that did not happen it
  // stays for another try.
  if (cut_columns(first, count)) clear_stretch_selection();
}
void paste_at_pointer(int column, int) { paste_columns(column); }

// Whether a key's step puts a whole other level in place.
constexpr int BRINGS_LEVEL = 1;
constexpr int KEEPS_LEVEL = 0;

// Every command key, tested in this order once a pass.
constexpr KeyBinding key_map[] = {
    {KEY_HOME, scroll_to_start, nullptr, nullptr, NO_STEP, "Home / End"},
    {KEY_END, scroll_to_end, nullptr, nullptr, NO_STEP, "Home / End"},
    {KEY_SLASH, blank_status_line, nullptr, nullptr, NO_STEP, "/"},
    {KEY_F, toggle_panel, nullptr, nullptr, NO_STEP, "F"},
    {KEY_S, save_asking_name, save_under_map_name, nullptr, NO_STEP, "S"},
    {KEY_L, load_and_scroll_to_start, nullptr, nullptr, {"LOAD", BRINGS_LEVEL}, "L"},
    {KEY_C, change_tile_set, show_tile_set, nullptr, {"TILE SET CHANGE", KEEPS_LEVEL}, "C"},
    {KEY_X, set_next_scene, show_next_scene, nullptr, {"NEXT SCENE CHANGE", KEEPS_LEVEL}, "X"},
    {KEY_B, change_background, show_background, nullptr, {"BACKGROUND CHANGE", KEEPS_LEVEL}, "B"},
    {KEY_N, new_level, nullptr, nullptr, {"NEW LEVEL", BRINGS_LEVEL}, "N"},
    {KEY_R, resize_level, nullptr, nullptr, {"RESIZE", KEEPS_LEVEL}, "R"},
    {KEY_G, go_to_next_scene, nullptr, nullptr, {"GO TO NEXT SCENE", BRINGS_LEVEL}, "G"},
    {KEY_F3, restore_unsaved_work, nullptr, nullptr, {"RESTORE", BRINGS_LEVEL}, "F3"},
    {KEY_T, add_trigger_point, step_trigger_point, goto_trigger_point, {"NEW TRIGGER POINT", KEEPS_LEVEL}, "T"},
    {KEY_BACKSLASH, reset_trigger_points_asking, nullptr, nullptr, {"TRIGGER POINT RESET", KEEPS_LEVEL}, "\\"},
    {KEY_O, report_trigger_point_here, nullptr, nullptr, NO_STEP, "O"},
    {KEY_DEL, delete_trigger_point_here, nullptr, nullptr, {"TRIGGER POINT DELETE", KEEPS_LEVEL}, "Del"},
    {KEY_E, edit_trigger_point_here, nullptr, nullptr, TRIGGER_POINT_EDITING_STEP, "E"},
    {KEY_J, jump_to_x, nullptr, nullptr, NO_STEP, "J"},
    {KEY_V, show_overview, nullptr, nullptr, NO_STEP, "V"},
    {KEY_A, attribute_editing_mode, nullptr, nullptr, {"ATTRIBUTE EDITING", KEEPS_LEVEL}, "A"},
    {KEY_M, set_music, show_music, nullptr, {"MUSIC CHANGE", KEEPS_LEVEL}, "M"},
    {KEY_I, thing_editing_mode, nullptr, nullptr, THING_EDITING_STEP, "I"},
    {KEY_F1, show_key_help, nullptr, nullptr, NO_STEP, "F1"},
    {KEY_F2, toggle_trigger_marks, nullptr, nullptr, NO_STEP, "F2"},
    {KEY_F4, show_level_problems, nullptr, nullptr, NO_STEP, "F4"},
    {KEY_F5, toggle_pointer_readout, nullptr, nullptr, NO_STEP, "F5"},
    {KEY_TAB, choose_tile, nullptr, nullptr, NO_STEP, "Tab"},
    {KEY_Z, nullptr, redo_with_ctrl, undo_last_change, NO_STEP, "Ctrl+Z"},
    {KEY_Y, nullptr, nullptr, redo_last_change, NO_STEP, "Ctrl+Y"},
};

// An entry without the final 1 runs with or without Ctrl, as P does. Del, C, X and V also stand in
// key_map, where they are the plain commands; Insert and P stand only here.
constexpr CellKeyBinding cell_key_map[] = {
    {KEY_P, lay_tile_pattern, {"PATTERN", KEEPS_LEVEL}, "P"},
    {KEY_INSERT, insert_column_at, {"COLUMN INSERT", KEEPS_LEVEL}, "Ctrl+Insert", 1},
    {KEY_DEL, delete_column_at, {"COLUMN DELETE", KEEPS_LEVEL}, "Ctrl+Del", 1},
    {KEY_C, copy_selection, NO_STEP, "Ctrl+C", 1},
    {KEY_X, cut_selection, {"STRETCH CUT", KEEPS_LEVEL}, "Ctrl+X", 1},
    {KEY_V, paste_at_pointer, {"STRETCH PASTE", KEEPS_LEVEL}, "Ctrl+V", 1},
};

// With Ctrl held, a key that has a Ctrl cell key is that key's alone.
int left_to_cell_keys(int scancode) {
  // Without Ctrl no press is held back, so plain C still changes the tile set while Ctrl+C copies.
  // Shift is not looked at, so Ctrl+Shift+C goes to the cell key too.
  if (!ctrl_held()) return 0;
  for (const CellKeyBinding& binding : cell_key_map)
    if (binding.scancode == scancode && binding.with_ctrl) return 1;
  return 0;
}

// Shift is decided before Ctrl: Ctrl+Shift+Z gives redo_with_ctrl, not undo. An empty slot falls
// back to plain, so Shift+N makes a new level and Ctrl+S saves as S does. The result is nullptr
// where plain is empty as well, as for Z alone.
Command command_for(const KeyBinding& binding) {
  if (shift_held()) return binding.with_shift ? binding.with_shift : binding.plain;
  if (binding.with_ctrl && ctrl_held()) return binding.with_ctrl;
  return binding.plain;
}

}  // namespace

// The pass calls this before it works out the pointer's cell, so a key that scrolls, such as Home,
// has moved the view by the time the cell keys get their column.
void dispatch_command_keys() {
  // The loop goes on after a command, so several keys going down in one pass all run, in table
  // order; reordering the table changes which comes first.
  for (const KeyBinding& binding : key_map) {
    // The Ctrl test stands first so that key_pressed_once is not asked here about a press that
    // belongs to dispatch_cell_keys.
    if (left_to_cell_keys(binding.scancode) || !key_pressed_once(binding.scancode)) continue;
    // A press with no command, such as Z alone, opens no change at all.
    if (Command command = command_for(binding)) {
      begin_change();
      command();
      end_change(binding.step);
    }
  }
}

void dispatch_cell_keys(int column, int row) {
  for (const CellKeyBinding& binding : cell_key_map) {
    // As above, the modifier is tested before the press: Del without Ctrl is not asked about here,
    // having been dealt with among the command keys.
    if ((binding.with_ctrl && !ctrl_held()) || !key_pressed_once(binding.scancode) || !binding.command) continue;
    begin_change();
    binding.command(column, row);
    end_change(binding.step);
  }
}

int command_key_count() { return static_cast<int>(std::size(key_map)); }
// index runs from 0 to command_key_count() - 1 and is not checked; cell_key has the same rule with
// cell_key_count().
const KeyBinding& command_key(int index) { return key_map[index]; }
int cell_key_count() { return static_cast<int>(std::size(cell_key_map)); }
const CellKeyBinding& cell_key(int index) { return cell_key_map[index]; }

// The command keys are searched first, so a scancode in both tables gives the command key's step:
// KEY_DEL gives "TRIGGER POINT DELETE", not "COLUMN DELETE". The reference points into a constant
// table or at NO_STEP, so callers may keep it.
const UndoStep& key_step(int scancode) {
  for (const KeyBinding& binding : key_map)
    if (binding.scancode == scancode) return binding.step;
  for (const CellKeyBinding& binding : cell_key_map)
    if (binding.scancode == scancode) return binding.step;
  return NO_STEP;
}

}  // namespace grimlot
