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

// What the command line asks for.
constexpr int ARGUMENTS_BAD = 0;   // named, with the usage, on standard error
constexpr int ARGUMENTS_RUN = 1;   // start the editor
constexpr int ARGUMENTS_HELP = 2;  // --help: the usage is on standard output

// The command line, [--scale N] or --help: ARGUMENTS_RUN with the scale
// (0 when none is asked for), ARGUMENTS_HELP, or ARGUMENTS_BAD.
int read_arguments(int argc, const char* const* argv, int* scale);

}  // namespace grimlot
