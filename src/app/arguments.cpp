/*
 * Turns the command line into an Arguments record and carries it through start-up. main calls
 * read_arguments first, then enter_map_folder, which changes the working folder before
 * start_editor reads any asset; run_editor calls open_start_map once unsaved work is being kept. A
 * blank map_name means there is no map to open, and a filled not_opened tells that last step why.
 */
#include "app/arguments.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "grimlot_version.h"
#include "level/file_names.h"
#include "modes/map_commands.h"
#include "platform/frame.h"
#include "shell/editor_state.h"

namespace grimlot {
namespace {

void print_usage(FILE* out) {
  std::fprintf(out, "Usage: grimlot-editor [--scale N] [MAP]   (N from 1 to %d)\n", LARGEST_SCALE);
}

void print_help() {
  print_usage(stdout);
  std::printf(
      "       grimlot-editor --help | --version\n"
      "\n"
      "The GRIMLOT level editor. MAP is opened as L opens a map, in the map's own\n"
      "folder: the editor works there, reading the game's assets beside the map. A\n"
      "map that is missing or damaged leaves the empty level, and the status line\n"
      "says why. Without MAP the editor starts on an empty level in the working\n"
      "folder. Unsaved work is kept in $XDG_STATE_HOME/grimlot-editor/recovery (by\n"
      "default ~/.local/state/grimlot-editor/recovery); F3 restores it.\n"
      "\n"
      "  --scale N  every pixel an N x N square, N from 1 to %d (default: the largest\n"
      "             that fits the desktop)\n"
      "  --help     print this help and exit\n"
      "  --version  print the version and exit\n"
      "\n"
      "Exit status: 0 nothing was lost, 1 a bad argument, an editor that could not\n"
      "start, or unsaved work that could not be kept.\n",
      LARGEST_SCALE);
}

// Returns ARGUMENTS_BAD so that a caller can print its own line about the problem and then leave
// with "return usage()".
int usage() {
  print_usage(stderr);
  return ARGUMENTS_BAD;
}

int read_scale(const char* text, int* scale) {
  char* end = nullptr;
  // strtol reports an overflow only through errno and never clears it, so an older error would
  // make a good number look bad.
  errno = 0;
  const long n = std::strtol(text, &end, 10);
  // The whole text must be one number in range: "" stops at its start, "3x" leaves the x, and "0"
  // is below 1. *scale is written only after this test.
  if (end == text || *end || errno || n < 1 || n > LARGEST_SCALE) return 0;
  *scale = static_cast<int>(n);
  return 1;
}

// The map's folder and its file name: in capitals, as L would take the
// name typed, when the prompt could take it; as it stands when it is
// longer or holds other characters (a blank), so any map file opens. 0 for
// a path that names no file in a folder.
int read_map_path(const char* path, Arguments* out) {
  const char* slash = std::strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  // "maps/a.map" gives the folder "maps" and "a.map" gives "."; for "/a.map" the slash itself is
  // kept, since cutting before it would leave "", which stands for no map.
  out->folder = slash ? std::string(path, slash == path ? 1 : static_cast<size_t>(slash - path)) : ".";
  const size_t length = std::strlen(name);
  if (!is_bare_name(name) || length >= MAP_NAME_BYTES) return 0;
  int typable = length < NAME_BYTES;
  // One character the prompt would refuse keeps the whole name as given, so a name is never
  // capitalised in part.
  for (size_t i = 0; i < length; i++) typable = typable && is_name_character(ascii_upper(static_cast<unsigned char>(name[i])));
  for (size_t i = 0; i < length; i++) out->map_name[i] = typable ? ascii_upper(static_cast<unsigned char>(name[i])) : name[i];
  out->map_name[length] = 0;
  out->given_name = name;
  return 1;
}

}  // namespace

int read_arguments(int argc, const char* const* argv, Arguments* out) {
  *out = Arguments{};
  // A pass of its own, so --help or --version wins wherever it stands, even after an argument the
  // second pass would refuse.
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--help") == 0) {
      print_help();
      return ARGUMENTS_HELP;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("grimlot-editor %s\n", PROJECT_VERSION);
      return ARGUMENTS_VERSION;
    }
  }
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    if (std::strcmp(a, "--scale") == 0) {
      if (++i >= argc) {
        std::fprintf(stderr, "grimlot-editor: --scale needs a number\n");
        return usage();
      }
      if (!read_scale(argv[i], &out->scale)) {
        std::fprintf(stderr, "grimlot-editor: bad scale '%s'\n", argv[i]);
        return usage();
      }
    } else if (a[0] == '-' || out->map_name[0]) {
      // Reached by an unknown option and also by a second map, since a map already taken has left
      // map_name filled.
      std::fprintf(stderr, "grimlot-editor: bad argument '%s'\n", a);
      return usage();
    } else if (!read_map_path(a, out)) {
      std::fprintf(stderr, "grimlot-editor: bad map name '%s': no file name in a folder\n", a);
      return usage();
    }
  }
  return ARGUMENTS_RUN;
}

int enter_map_folder(Arguments* arguments) {
  if (arguments->folder.empty()) return 1;
  if (chdir(arguments->folder.c_str()) == 0) {
    // The file named is the file opened and saved: where the name in
    // capitals would find another file (level1.map beside LEVEL1.MAP),
    // the name is kept as given.
    const std::string given = arguments->given_name;
    // The lookups use bare names, so they follow the chdir. When the capitals lead to the given
    // file itself, map_name stays in capitals.
    if (given != arguments->map_name && find_file(given.c_str()) == given && find_file(arguments->map_name) != given)
      std::snprintf(arguments->map_name, sizeof arguments->map_name, "%s", given.c_str());
    return 1;
  }
  std::fprintf(stderr, "grimlot-editor: cannot open the folder %s: %s\n", arguments->folder.c_str(),
               std::strerror(errno));
  std::snprintf(arguments->not_opened, sizeof arguments->not_opened, "CAN'T OPEN THE FOLDER OF %s.",
                arguments->map_name);
  // Cleared only after the message above has used the name; blank, it keeps the later steps from
  // looking for the map in the wrong folder.
  arguments->map_name[0] = 0;
  return 0;
}

void open_start_map(const char* name, const char* not_opened) {
  // Tested before the name, because a folder that could not be entered has also blanked the name
  // and its message would be lost.
  if (not_opened && not_opened[0]) {
    set_status("%s", not_opened);
    return;
  }
  if (!name[0]) return;
  // Start-up's word on unsaved work an earlier run left outranks the load's.
  const std::string notice = std::strcmp(status_message, BANNER) == 0 ? "" : status_message;
  open_named_map(name);
  if (!notice.empty()) set_status("%s", notice.c_str());
}

}  // namespace grimlot
