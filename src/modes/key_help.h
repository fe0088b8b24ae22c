// The key help (F1): every key of the editing pass, or of the mode F1 is
// pressed in, in groups, drawn in the editor's font over the frozen
// picture, a page at a time.
#pragma once

namespace grimlot {

struct KeyHelpRow {
  const char* group;
  const char* key;
  const char* plain;
  const char* with_shift;    // "" when Shift changes nothing
  bool starts_page = false;  // the row, and its group, begin a page of their own
};

// A titled list of keys; each is said again, row by row, by a table of
// README.md, and a test holds the two together.
struct KeyHelpTable {
  const char* title;
  const KeyHelpRow* rows;
  int count;
};

template <int N>
constexpr KeyHelpTable key_help_table(const char* title, const KeyHelpRow (&rows)[N]) {
  return KeyHelpTable{title, rows, N};
}

// The one list of the editing pass's keys. README.md's key table says the
// same, group by group and row by row; a test holds the two together.
constexpr KeyHelpRow key_help_rows[] = {
    {"View", "Left / Right", "scroll 1 pixel", "scroll 10 pixels"},
    {"View", "Mouse wheel", "scroll 16 pixels a notch", "scroll 160 pixels a notch"},
    {"View", "Home / End", "go to the start / end of the level", ""},
    {"View", "J", "jump the view to a typed x position", ""},
    {"View", "V", "show the whole level; a click there moves the view (wheel, PgUp/PgDn scroll it)", ""},
    {"View", "F", "hide / show the side panel", ""},
    {"View", "F5", "show / hide where the pointer is, above the status line: its column, row and tile, and x in pixels",
     ""},
    {"Tiles", "Up / Down", "next / previous tile (repeats while held)", "10 tiles on"},
    {"Tiles", "Tab", "choose a tile from the tile set (a click, or the arrows and Enter)", ""},
    {"Tiles", "Left mouse button", "paint the current tile (drag for a trail)", ""},
    {"Tiles", "Right mouse button", "pick the tile under the pointer", ""},
    {"Tiles", "Right drag",
     "take the cells between press and release as a brush, up to 64 x 13 (Up, Down, Tab, Esc or a right "
     "click: one tile again)",
     ""},
    {"Tiles", "Left + brush", "stamp the brush at the pointer; a drag lays it side by side", ""},
    {"Tiles", "Ctrl+Left", "fill the area of equal tiles under the pointer with the tile or the brush",
     "replace every cell of the clicked tile in the level with the tile or the brush"},
    {"Tiles", "P",
     "lay a pattern of up to 8 tiles (Up/Down, Enter; Esc cancels) along the run of equal tiles from the pointer", ""},
    {"Tiles", "C", "change the tile set", "show the tile set name"},
    {"Files", "S", "save the map under a typed name", "save again under its own name (an untitled level asks for one)"},
    {"Files", "L",
     "load a map (Tab at the name prompts of L and S completes the name as far as the maps agree, then lists them: "
     "the arrows, PgUp/PgDn, Home/End and Enter, or a click)",
     ""},
    {"Files", "G", "go to the next scene", ""},
    {"Files", "F3", "restore unsaved work an earlier run kept (Del there discards a copy)", ""},
    {"Level", "N", "start an empty, untitled level of a typed length (asks no confirmation)", ""},
    {"Level", "R",
     "resize the level to a typed length, keeping the columns both share (asks first if trigger points or things would "
     "lie past the end)",
     ""},
    {"Level", "Ctrl+Insert", "put in an empty column at the pointer; what lies right of it moves right", ""},
    {"Level", "Ctrl+Del", "take out the column at the pointer (asks first if trigger points or things are on it)", ""},
    {"Level", "Shift+Right drag", "select whole columns for Ctrl+C and Ctrl+X (Esc lets them go)", ""},
    {"Level", "Ctrl+C", "copy the selected columns with all on them, kept across L and runs", ""},
    {"Level", "Ctrl+X", "cut the selected columns", ""},
    {"Level", "Ctrl+V", "paste the copied columns in at the pointer", ""},
    {"Level", "X", "set the next scene", "show the next scene"},
    {"Level", "B", "change the background", "show the background name"},
    {"Level", "M", "choose the music", "show the music"},
    {"Level", "A", "edit the level attributes", ""},
    {"Level", "F4",
     "list the level's problems as grimlot-map check finds them; Enter on one goes there (a trigger point or thing "
     "opens in its mode, selected), and the list comes back after the mode",
     ""},
    {"Trigger points", "T", "add a trigger point (Ctrl+T: go to one by number)", "step through the trigger points"},
    {"Trigger points", "\\", "reset all trigger points", ""},
    {"Trigger points", "O", "report the trigger point here", ""},
    {"Trigger points", "Del", "delete the trigger point here", ""},
    {"Trigger points", "E", "edit the trigger point here", ""},
    {"Trigger points", "F2",
     "show / hide the trigger point marks: a dashed line with its number at each one in view, and the panel names the "
     "one here",
     ""},
    {"Things", "I", "edit the things (items)", ""},
    {"Other", "Ctrl+Z", "undo the last change", "redo (Ctrl+Shift+Z)"},
    {"Other", "Ctrl+Y", "redo", ""},
    {"Other", "/", "blank the status line", ""},
    {"Other", "F1", "show the keys", ""},
    {"Other", "Esc",
     "quit (unsaved changes are kept in a recovery copy); with a brush held: one tile again; with columns selected: "
     "let them go",
     ""},
    {"Modes", "E", "the trigger point mode, on the trigger point here", "", true},
    {"Modes", "I", "the thing mode", ""},
    {"Modes", "A", "the attribute mode", ""},
    {"Modes", "F1", "in a mode: that mode's keys", ""},
};

constexpr KeyHelpTable MAIN_KEY_HELP = key_help_table("KEYS", key_help_rows);

// Runs until Esc, F1 or Enter; Up/Down and PgUp/PgDn turn the pages. The
// caller's picture is left as it was.
void show_key_table(const KeyHelpTable& table);
// F1 in the editing pass: the table above.
void show_key_help();

}  // namespace grimlot
