// The thing editing mode: things are added, copied, deleted, selected,
// placed with the keypad and changed, then put in order of x.
#pragma once

#include <cstdint>

#include "modes/key_help.h"

namespace grimlot {

// The mode's keys, shown by F1 in the mode.
constexpr KeyHelpRow thing_mode_key_rows[] = {
    {"Things", "N",
     "add a thing: its type, its place (keypad or a click, then Enter), its palette and a drum's contents", ""},
    {"Things", "C", "copy the selected thing", ""},
    {"Things", "Del", "delete the selected thing", ""},
    {"Things", "Enter", "ask again for everything of the selected thing", ""},
    {"Things", "T / P / K", "change only the type / the palette / a drum's contents", ""},
    {"Things", "X / Y / Z", "type a coordinate (-32768 to 32767)", ""},
    {"Select", "Up / Down", "the previous / next thing", ""},
    {"Select", "PgUp / PgDn", "a page of the list up / down", ""},
    {"Select", "Home / End", "the top / bottom of the list shown, then the first / last thing", ""},
    {"Select", "W", "describe the selected thing on the bottom line", ""},
    {"Move", "Keypad 4 / 6, A / D", "move left / right while held", "one step a press"},
    {"Move", "Keypad 8 / 2, R / F", "move back / forward while held", "one step a press"},
    {"Move", "Keypad - / +, U / J", "move up / down while held (not below the floor)", "one step a press"},
    {"Move", "Keypad 5, S", "put it at the view centre", ""},
    {"Move", "Click", "while placing: put it at the pointer", ""},
    {"Move", "Left / Right", "scroll 1 pixel", "scroll 10 pixels (left Shift)"},
    {"Other", "Click / Esc", "in the item and palette choosers: pick / cancel", ""},
    {"Other", "F1", "show these keys", ""},
    {"Other", "I / Esc", "leave the mode; the things are put in order of x", ""},
};

constexpr KeyHelpTable THING_MODE_KEY_HELP = key_help_table("THING MODE KEYS", thing_mode_key_rows);

constexpr int THING_LIST_ROWS = 24;  // rows of the panel list
// A thing's x is stored in 16 signed bits: the keypad and the centring stop
// here, so a thing on a long level never wraps to its start.
constexpr int MAX_THING_X = INT16_MAX;

// Runs until I or Esc, then orders the things by x.
void thing_editing_mode();
// The mode with thing `index` selected, the view centred on it.
void edit_thing(int index);
// Stages the things the view shows as the pool's actors; the rest of the
// pool is hidden.
void stage_thing_actors();
// Puts thing `index` at the view centre and lets the keypad move it until
// Enter (either Enter key).
void place_thing(int index);
// Orders things first..last by x (signed), ascending; not stable.
void sort_things(int first, int last);

}  // namespace grimlot
