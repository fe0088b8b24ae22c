// Tab at a map name prompt (L and S): the maps in the folder, to pick one
// instead of remembering its name.
#pragma once

#include "modes/list_chooser.h"

namespace grimlot {

constexpr int MAP_LIST_ROWS = 26;          // a column: as many as the frame holds
constexpr int MAP_LIST_COLUMN_WIDTH = 56;  // 12 characters of the datafile font and a gap

// Where the list of maps stands for the current view_width.
ListLayout map_list_layout();

// A typed beginning is completed as far as the maps that have it agree
// (to the whole name when only one has it); else a list chooser of the
// maps (those with that beginning, or all when none has it) opens over the
// prompt, a page at a time, the first highlighted: Up, Down, PgUp, PgDn,
// Home and End move the highlight, Enter or a click takes the name into
// the prompt; Esc goes back to the prompt with the name as it was.
void complete_map_name(char* buffer, int* length);

}  // namespace grimlot
