// Start-up: Allegro, the asset files, the empty level and the editor state.
#pragma once

namespace grimlot {

constexpr const char* DATAFILE_NAME = "grimlot.dat";
constexpr const char* FONT_FILE_NAME = "kvfonts1.pcx";
constexpr const char* START_TILE_SET = "KVBLOX1.PCX";
constexpr const char* START_BACKGROUND = "DEFAULTB.PCX";

// The editor state, the undo history and the window title as at start-up.
void reset_editor();
// Every start-up step that needs no display, in order. Prints the one-line
// reason and returns 0 when an asset cannot be used.
int load_start_up_assets();
// The whole start-up with the window; 0 when the editor cannot start.
int start_editor(int scale);

}  // namespace grimlot
