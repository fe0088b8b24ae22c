// The editor's command line: grimlot-editor [--scale N] [MAP], --help or
// --version.
#pragma once

#include <string>

#include "shell/editor_state.h"

namespace grimlot {

// What the command line asks for.
constexpr int ARGUMENTS_BAD = 0;      // named, with the usage, on standard error
constexpr int ARGUMENTS_RUN = 1;      // start the editor
constexpr int ARGUMENTS_HELP = 2;     // --help: the help is on standard output
constexpr int ARGUMENTS_VERSION = 3;  // --version: the version is on standard output

struct Arguments {
  int scale = 0;                   // 0 when none is asked for
  std::string folder;              // the map's folder, "" without a map
  // The map's file name in its folder: in capitals as L takes a typed one
  // when it could be typed, else as it stands; "" without a map.
  char map_name[MAP_NAME_BYTES] = {};
  std::string given_name;  // the file name as given
  // Why the map named is not open, for the status line; "" when it is.
  char not_opened[STATUS_BUFFER_BYTES] = {};
};

// ARGUMENTS_RUN with `out` filled in, ARGUMENTS_HELP, ARGUMENTS_VERSION or
// ARGUMENTS_BAD.
int read_arguments(int argc, const char* const* argv, Arguments* out);

// The editor opens its map in the map's own folder, where the game keeps
// the assets beside its maps. A folder that cannot be entered is said on
// standard error, and the editor starts in the working folder with the
// status line saying why the map is not open (`not_opened`): 0 then.
int enter_map_folder(Arguments* arguments);
// Once the editor has started and keeps unsaved work: the map named (none
// when blank), opened as L opens it (title and status line as after L; a
// missing or damaged map leaves the empty, untitled level and says why),
// unless start-up named copies of unsaved work, which the status line keeps.
// `not_opened`, when given, says why no map is open and outranks all.
void open_start_map(const char* name, const char* not_opened = "");

}  // namespace grimlot
