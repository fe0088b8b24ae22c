// The trigger point editing mode: one trigger point's stop-scroll flag, its
// most-at-once limit and its wave of enemies, edited and shown in place;
// and the enemy chooser.
#pragma once

#include "level/game_tables.h"
#include "modes/key_help.h"

namespace grimlot {

// The mode's keys, shown by F1 in the mode.
constexpr KeyHelpRow trigger_mode_key_rows[] = {
    {"Rows", "Left / Right", "the previous / next row: stop scroll, most at once, the wave's size, the enemies", ""},
    {"Rows", "Up / Down", "stop scroll yes / no; most enemies at once (1 to 6); the wave's size (0 to 16)", ""},
    {"Enemies", "Up / Down", "select the previous / next enemy of the wave", ""},
    {"Enemies", "- / =", "the previous / next kind of enemy", ""},
    {"Enemies", "Enter", "choose the kind of enemy (a click picks, Esc cancels)", ""},
    {"Enemies", "Brackets", "the previous / next entrance (the left / right bracket key)", ""},
    {"Enemies", "H", "choose the entrance (a click picks, Esc cancels)", ""},
    {"Enemies", "0 / 1 / 2", "difficulty: all, medium and hard, hard only", ""},
    {"Enemies", "X / Y / Z", "type the position (x from the trigger point)", ""},
    {"Enemies", "Keypad 4 / 6, A / D", "move left / right while held", "one step a press"},
    {"Enemies", "Keypad 8 / 2, R / F", "move back / forward while held", "one step a press"},
    {"Enemies", "Keypad - / +, U / J", "move up / down while held (not below the floor)", "one step a press"},
    {"Enemies", "Keypad 5, S", "put it mid-screen on the floor", ""},
    {"Enemies", "Click", "put the selected enemy at the pointer, in the walkable depth band", ""},
    {"Enemies", "Insert",
     "a blank entry at the selected one: the entries after it move down one place and the wave's last entry drops off",
     ""},
    {"Enemies", "Del", "remove the selected entry: the entries after it move up one place", ""},
    {"Other", "Tab", "the next trigger point", "the previous trigger point"},
    {"Other", "I", "hide / show the things", ""},
    {"Other", "F1", "show these keys", ""},
    {"Other", "E / Esc", "leave the mode", ""},
};

constexpr KeyHelpTable TRIGGER_MODE_KEY_HELP = key_help_table("TRIGGER POINT MODE KEYS", trigger_mode_key_rows);

// The roster row under the pointer in the enemy chooser, or -1.
int enemy_pick(int mouse_x, int mouse_y);

// Edits trigger point current_trigger until E or Esc.
void trigger_editing_mode();
// The mode on trigger point `slot`, the view at it; with enemy `enemy` of
// its wave selected in the enemy row when the wave has it.
void edit_trigger_point_at(int slot, int enemy);
// Key E: the mode on the trigger point the view stands on, if any.
void edit_trigger_point_here();
// The chosen roster row, or -1 on Esc. Leaves double_buffer as it found it.
int choose_enemy();

}  // namespace grimlot
