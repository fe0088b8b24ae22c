// The item and palette choosers: full-screen mouse pickers that the thing
// editing mode opens over the frozen editor picture. They change nothing
// themselves; the caller decides what a pick or a cancel means.
#pragma once

namespace grimlot {

// What the item chooser is asked for; it only changes the second title line.
constexpr int ITEM_ROLE_TYPE = 0;
constexpr int ITEM_ROLE_CONTENTS = 1;

// A row of item_table (0..6), or -1 when Esc cancels.
int choose_item(int role);
// A palette number (0..199) for a thing of this type, previewed with the
// type's sprite, or -1 when Esc cancels.
int choose_palette(int type);

}  // namespace grimlot
