// The attribute editing mode: the 24 level attributes as a list over the
// level view, changed by steps or typed values within each row's limits.
#pragma once

#include "modes/key_help.h"

namespace grimlot {

// The mode's keys, shown by F1 in the mode.
constexpr KeyHelpRow attribute_mode_key_rows[] = {
    {"Attributes", "Up / Down", "select the previous / next row", ""},
    {"Attributes", "Left / Right", "step its value down / up, within its limits", ""},
    {"Attributes", "Enter", "type its value", ""},
    {"Attributes", "F1", "show these keys", ""},
    {"Attributes", "A / Esc", "leave the mode, keeping every change", ""},
};

constexpr KeyHelpTable ATTRIBUTE_MODE_KEY_HELP = key_help_table("ATTRIBUTE MODE KEYS", attribute_mode_key_rows);

// Runs until A or Esc, then writes the values into the level; both keys
// keep the changes.
void attribute_editing_mode();

}  // namespace grimlot
