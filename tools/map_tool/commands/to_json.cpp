// grimlot-map to-json: the map as lossless JSON text.
#include <cstdio>

#include "level/level.h"
#include "map_tool/cli/command_line.h"
#include "map_tool/cli/map_files.h"

#include "map_tool/commands/map_tool.h"
#include "map_tool/engine/map_json.h"

namespace grimlot::map_tool {
namespace {

// Reads one map and writes the whole of it as JSON, to the file given with -o or else to standard
// output. A map that cannot be read or is damaged ends the run before any JSON is made.
constexpr const char* TO_JSON_HELP =
    "Usage: grimlot-map to-json MAP [-o OUT.json]\n"
    "\n"
    "Writes the map as JSON (to standard output without -o): the names, the music,\n"
    "the 24 attributes by name, all 100 trigger point slots with their 16 enemy\n"
    "entries, thing_count and all 100 thing records (free ones included), and the\n"
    "tile rows as arrays of tile numbers. from-json turns it back into the same\n"
    "map, byte for byte.\n"
    "\n"
    "Exit status: 0 written, 1 the map is damaged, 2 a usage error, a map that\n"
    "cannot be read or an output that cannot be written.\n";

// Optional, unlike render's -o: left out, its value is empty, and run_to_json takes that as
// standard output.
constexpr Option TO_JSON_OPTIONS[] = {{"-o", "OUT.json", OptionUse::ONCE, WRITES_FILE}};
constexpr CommandSyntax TO_JSON_SYNTAX("to-json", TO_JSON_OPTIONS, 1, 1, "one map");

}  // namespace

int run_to_json(const std::vector<std::string>& args) {
  CommandLine line;
  if (const int status = read_command_line(TO_JSON_SYNTAX, args, line)) return status;
  if (line.help) return show_help(TO_JSON_HELP);
  const std::string& map = line.words[0];
  const std::string out = line.value("-o");
  static Level lvl;
  if (const int status = read_command_map(map, lvl)) return status;
  const std::string text = map_to_json(lvl);
  if (out.empty()) {
    std::fputs(text.c_str(), stdout);
    // Output to a pipe or a full disk can fail late, so the status waits for finish_output.
    return finish_output() ? EXIT_OK : EXIT_USAGE;
  }
  // write_output takes bytes, hence the copy of the text into a vector.
  return write_output(out, std::vector<uint8_t>(text.begin(), text.end())) ? EXIT_OK : EXIT_USAGE;
}

}  // namespace grimlot::map_tool
