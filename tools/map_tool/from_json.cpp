// grimlot-map from-json: the map a JSON file describes, written by the
// editor's own writer.
#include <cstdio>

#include "level/map_file.h"
#include "map_tool/map_json.h"
#include "map_tool/map_tool.h"

namespace grimlot::map_tool {
namespace {

constexpr const char* FROM_JSON_HELP =
    "Usage: grimlot-map from-json IN.json -o MAP\n"
    "\n"
    "Writes the map that IN.json describes (in the layout to-json writes). A JSON\n"
    "file that does not describe a valid map is refused with a message naming the\n"
    "field; nothing is written then. The map is written through a temporary file,\n"
    "so an existing MAP is never left half-written.\n"
    "\n"
    "Exit status: 0 written, 1 the JSON describes no valid map, 2 a usage error,\n"
    "an input that cannot be read or an output that cannot be written.\n";

// Far above the JSON of the largest map, however it is spaced.
constexpr size_t JSON_FILE_LIMIT = 64u << 20;

}  // namespace

// Works in stages, arguments, reading, decoding, writing, and returns at the first stage that
// fails, so write_output is reached only with a level that map_from_json accepted.
int run_from_json(const std::vector<std::string>& args) {
  if (wants_help(args)) {
    std::fputs(FROM_JSON_HELP, stdout);
    return EXIT_OK;
  }
  std::string in;
  std::string out;
  for (size_t i = 0; i < args.size(); i++) {
    // "-o" takes the argument after it whatever it looks like, so "-o -x" names the output "-x",
    // and a later "-o" replaces an earlier one. A lone "-" is too short to be an option and counts
    // as the input name.
    if (args[i] == "-o" && i + 1 < args.size())
      out = args[++i];
    else if (args[i] == "-o")
      return usage_error("from-json", "-o needs a file name");
    else if (args[i].size() > 1 && args[i][0] == '-')
      return usage_error("from-json", "unknown option '" + args[i] + "'");
    else if (in.empty())
      in = args[i];
    else
      return usage_error("from-json", "one JSON file at a time");
  }
  if (in.empty()) return usage_error("from-json", "no JSON file given");
  if (out.empty()) return usage_error("from-json", "-o MAP is required");

  std::vector<uint8_t> bytes;
  const ReadStatus read = read_path(in, bytes, JSON_FILE_LIMIT, 1);
  if (read != ReadStatus::OK) {
    say_error(in + (read == ReadStatus::MISSING ? ": no such file" : ": cannot be read"));
    return EXIT_USAGE;
  }
  // Static storage keeps the level's inline arrays off the stack. It also outlives the call, so a
  // second call in the same process would start from what the first one left.
  static Level lvl;
  const std::string problem = map_from_json(std::string(bytes.begin(), bytes.end()), lvl);
  if (!problem.empty()) {
    say_error(in + ": " + problem);
    return EXIT_PROBLEM;
  }
  return write_output(out, encode_map(lvl)) ? EXIT_OK : EXIT_USAGE;
}

}  // namespace grimlot::map_tool
