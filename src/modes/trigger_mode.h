// The trigger point editing mode: one trigger point's stop-scroll flag, its
// most-at-once limit and its wave of enemies, edited and shown in place;
// and the enemy chooser, with the roster of the kinds of enemy.
#pragma once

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
    {"Enemies", "Keypad 4 / 6", "move left / right while held", "one step a press"},
    {"Enemies", "Keypad 8 / 2", "move back / forward while held", "one step a press"},
    {"Enemies", "Keypad - / +", "move up / down while held (not below the floor)", "one step a press"},
    {"Enemies", "Keypad 5", "put it mid-screen on the floor", ""},
    {"Enemies", "Insert", "a blank entry at the selected one: the entries after it move down one place and the wave's last entry drops off", ""},
    {"Enemies", "Del", "remove the selected entry: the entries after it move up one place", ""},
    {"Other", "Tab", "the next trigger point", "the previous trigger point"},
    {"Other", "I", "hide / show the things", ""},
    {"Other", "F1", "show these keys", ""},
    {"Other", "E / Esc", "leave the mode", ""},
};

constexpr KeyHelpTable TRIGGER_MODE_KEY_HELP = key_help_table("TRIGGER POINT MODE KEYS", trigger_mode_key_rows);

struct EnemyKind {
  const char* name;
  int class_code;
  int palette;
  int health;
  int extra;  // carried for the game; the editor does not use it
};

constexpr int ENEMY_KINDS = 24;
constexpr int CLASS_FRAMES = 19;
constexpr int FIRST_CLASS_CODE = 1000;
constexpr int DIFFICULTIES = 3;

constexpr EnemyKind enemy_roster[ENEMY_KINDS] = {
    {"KORB", 1000, 0, 30, 0},
    {"VOSK", 1000, 6, 45, 0},
    {"PELLO", 1000, 1, 55, 1},
    {"TURSK", 1000, 2, 75, 2},
    {"BRANTIK", 1001, 7, 70, 0},
    {"SNEEB", 1001, 9, 100, 1},
    {"FIZZO", 1001, 0, 120, 1},
    {"MORTIX", 1001, 8, 150, 2},
    {"MUFFLE CALICO", 1009, 14, 180, 20},
    {"SCRAGLET", 1009, 15, 90, 0},
    {"DROMAN", 1009, 16, 120, 1},
    {"VELISA", 1004, 11, 40, 0},
    {"PRIMM", 1004, 4, 70, 0},
    {"NESKA", 1004, 10, 90, 0},
    {"GRETKA", 1004, 8, 130, 1},
    {"IVEK", 1002, 11, 115, 0},
    {"KESTOR", 1002, 12, 150, 0},
    {"MARSK", 1002, 13, 200, 1},
    {"BRUISEWALL", 1010, 17, 300, 0},
    {"BOLM", 1010, 18, 220, 0},
    {"TADDO", 1008, 19, 28, 0},
    {"WENDLE", 1008, 20, 42, 0},
    {"KIPPS", 1008, 21, 72, 0},
    {"ZEBBIN", 1008, 22, 100, 1},
};

// The kinds the enemy chooser marks "BOSS".
constexpr int boss_kinds[] = {8, 18};

// Sprite frame of each class: index 0 for code 0, index code - 999 for the
// codes 1000..1017; -1 has no frame.
constexpr int class_frames[CLASS_FRAMES] = {-1, 6, 15, 81, -1, 68, -1, -1, -1, 103, 35, 100, -1, -1, -1, -1, -1, -1, -1};

constexpr const char* difficulty_names[DIFFICULTIES] = {"ALL", "MED,HARD", "HARD"};

// The frame the editor shows a kind with; -1 for a kind outside the roster.
int kind_frame(int kind);
// The roster row under the pointer in the enemy chooser, or -1.
int enemy_pick(int mouse_x, int mouse_y);

// Edits trigger point current_trigger until E or Esc.
void trigger_editing_mode();
// Key E: the mode on the trigger point the view stands on, if any.
void edit_trigger_point_here();
// The chosen roster row, or -1 on Esc. Leaves double_buffer as it found it.
int choose_enemy();

}  // namespace grimlot
