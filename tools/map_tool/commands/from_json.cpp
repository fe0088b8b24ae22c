// grimlot-map from-json: the map a JSON file describes, written by the
// editor's own writer.
#include <cstdio>

#include "level/level.h"
#include "level/map_file.h"
#include "map_tool/cli/command_line.h"
#include "map_tool/cli/map_files.h"
#include "map_tool/commands/map_tool.h"
#include "map_tool/engine/map_json.h"

namespace grimlot::map_tool {
namespace {

// Reads a JSON file whole, builds a level from it, encodes that as a map and writes it. Each step
// runs only if the one before succeeded, and the output is first touched by the last, so refused
// JSON leaves an existing map as it was. Files that cannot be read or written end with EXIT_USAGE,
// JSON that describes no valid map with EXIT_PROBLEM.
constexpr const char* FROM_JSON_HELP =
    "Usage: grimlot-map from-json IN.json -o MAP\n"
    "\n"
    "Writes the map that IN.json describes (in the layout to-json writes). A JSON\n"
    "file that does not describe a valid map is refused with a message naming the\n"
    "field: a field missing, unknown or given twice, a value out of its range, or\n"
    "a name the map cannot hold as written (small letters, which the map writes\n"
    "in capitals, or more than 12 characters). Nothing is written then. The map is\n"
    "written through a temporary file, so an existing MAP is never left\n"
    "half-written. IN.json may be at most 64 MiB.\n"
    "\n"
    "Exit status: 0 written, 1 the JSON describes no valid map, 2 a usage error,\n"
    "an input that cannot be read or an output that cannot be written.\n";

// Far above the JSON of the largest map, however it is spaced; the help
// gives the limit.
constexpr size_t JSON_FILE_LIMIT_MIB = 64;
// 64 << 20 is 67,108,864 bytes. read_problem takes its number from the same constant, but the help
// has it typed in and must be changed by hand.
constexpr size_t JSON_FILE_LIMIT = JSON_FILE_LIMIT_MIB << 20;

// Being REQUIRED, -o is read in run_from_json without asking whether it was given.
constexpr Option FROM_JSON_OPTIONS[] = {{"-o", "MAP", OptionUse::REQUIRED, WRITES_FILE}};
constexpr CommandSyntax FROM_JSON_SYNTAX("from-json", FROM_JSON_OPTIONS, 1, 1, "one JSON file");

// The reason alone; the caller puts the path before it. There is no default case, so a new
// FileRead value needs its own line here or the message ends after the colon.
std::string read_problem(FileRead read) {
  switch (read) {
    case FileRead::OK: break;
    case FileRead::MISSING: return "no such file";
    case FileRead::NOT_REGULAR: return "not a regular file";
    case FileRead::TOO_LARGE: return "too large (more than " + std::to_string(JSON_FILE_LIMIT_MIB) + " MiB)";
    case FileRead::UNREADABLE: return "cannot be read";
  }
  return "";
}

}  // namespace

int run_from_json(const std::vector<std::string>& args) {
  CommandLine line;
  if (const int status = read_command_line(FROM_JSON_SYNTAX, args, line)) return status;
  if (line.help) return show_help(FROM_JSON_HELP);
  const std::string& in = line.words[0];
  const std::string out = line.value("-o");

  std::vector<uint8_t> bytes;
  const FileRead read = read_path(in, bytes, JSON_FILE_LIMIT, 1);
  if (read != FileRead::OK) {
    say_error(shown_path(in) + ": " + read_problem(read));
    return EXIT_USAGE;
  }
  static Level lvl;
  // Built from the whole byte range, not from a C string, so a zero byte in the file reaches the
  // parser instead of cutting the text short.
  const std::string problem = map_from_json(std::string(bytes.begin(), bytes.end()), lvl);
  if (!problem.empty()) {
    say_error(shown_path(in) + ": " + problem);
    return EXIT_PROBLEM;
  }
  return write_output(out, encode_map(lvl)) ? EXIT_OK : EXIT_USAGE;
}

}  // namespace grimlot::map_tool
