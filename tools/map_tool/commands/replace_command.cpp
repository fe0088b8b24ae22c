// grimlot-map replace-tiles: every cell of some tiles becomes another tile,
// in a batch of maps, written back through the safe save.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "level/level.h"
#include "level/map_file.h"
#include "level/replace_tiles.h"
#include "map_tool/cli/command_line.h"
#include "map_tool/cli/map_files.h"
#include "map_tool/commands/map_tool.h"

namespace grimlot::map_tool {
namespace {

constexpr const char* REPLACE_TILES_HELP =
    "Usage: grimlot-map replace-tiles MAP... --tiles FROM=TO[,FROM=TO...] [-o OUT]\n"
    "\n"
    "Replaces every cell of tile FROM with tile TO in each MAP, all pairs at once\n"
    "(so 19=58,58=19 swaps the two). Tiles are numbered 0 to 253. Each map that\n"
    "changes is written back through a temporary file, so it is never left\n"
    "half-written; a map with nothing to replace is left untouched. With -o, the\n"
    "one MAP given is read and the result written to OUT instead. One line on\n"
    "standard output tells what happened to each map; a map that cannot be read\n"
    "or is damaged is skipped and the others go on. A map named twice (in\n"
    "another case or through a link) is done once, so a swap never undoes itself.\n"
    "\n"
    "Exit status: 0 every map done, 1 a map is damaged, 2 a usage error, a map\n"
    "that cannot be read or an output that cannot be written. The status tells\n"
    "of the maps: a report lost to a full disk or a closed standard output is\n"
    "said on standard error, with the maps that were written.\n";

constexpr Option REPLACE_TILES_OPTIONS[] = {{"--tiles", "FROM=TO[,FROM=TO...]", OptionUse::REQUIRED},
                                            {"-o", "OUT", OptionUse::ONCE, WRITES_FILE}};
constexpr CommandSyntax REPLACE_TILES_SYNTAX("replace-tiles", REPLACE_TILES_OPTIONS, 1, ANY_NUMBER, "one map or more",
                                             word_bit(0));

// "FROM=TO" pairs, comma-separated, each FROM once; "" when they are sound.
std::string parse_tiles(const std::string& text, TileReplacement* replacement) {
  *replacement = no_replacement();
  int given[TILE_COUNT] = {};
  size_t at = 0;
  for (;;) {
    const size_t comma = text.find(',', at);
    const std::string pair = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    const size_t equals = pair.find('=');
    int from = 0;
    int to = 0;
    if (equals == std::string::npos || !parse_int(pair.substr(0, equals), 0, TILE_COUNT - 1, &from) ||
        !parse_int(pair.substr(equals + 1), 0, TILE_COUNT - 1, &to))
      return "'" + pair + "' is not FROM=TO with tiles 0 to " + std::to_string(TILE_COUNT - 1);
    if (given[from]++) return "tile " + std::to_string(from) + " is given twice";
    replacement->to[from] = static_cast<uint8_t>(to);
    if (comma == std::string::npos) return "";
    at = comma + 1;
  }
}

// The file a map's name stands for, its links followed, so that two
// names of one map are known as one; "" when there is none.
std::string file_of(const std::string& map) {
  const std::string matched = matched_path(map);
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::weakly_canonical(matched, ec);
  return matched.empty() || ec ? matched : file.string();
}

// Replaces in one map and writes it to `out`, or back into the map's own
// file (as its name was matched) when `out` is empty, named in `written`;
// its exit status.
int replace_in_map(const std::string& path, std::string out, const TileReplacement& replacement,
                   std::vector<std::string>& written) {
  static Level lvl;
  const int read = read_command_map(path, lvl);
  if (read != EXIT_OK) return read;
  const int changed = replace_tiles(lvl, replacement);
  const int in_place = out.empty();
  if (in_place && changed == 0) {
    std::printf("%s: nothing to replace, left as it was\n", shown_path(path).c_str());
    return EXIT_OK;
  }
  const std::string shown_out = in_place ? path : out;
  if (in_place) out = matched_path(path);
  if (!write_output(out, encode_map(lvl))) return EXIT_USAGE;
  written.push_back(shown_out);
  if (in_place)
    std::printf("%s: %d cells replaced\n", shown_path(path).c_str(), changed);
  else
    std::printf("%s: %d cells replaced, written to %s\n", shown_path(path).c_str(), changed, shown_path(out).c_str());
  return EXIT_OK;
}

}  // namespace

int run_replace_tiles(const std::vector<std::string>& args) {
  CommandLine line;
  if (const int status = read_command_line(REPLACE_TILES_SYNTAX, args, line)) return status;
  if (line.help) return show_help(REPLACE_TILES_HELP);
  write_files_whatever_the_report();
  const std::vector<std::string>& maps = line.words;
  const std::string out = line.value("-o");
  if (!out.empty() && maps.size() > 1) return usage_error("replace-tiles", "-o takes one map");
  TileReplacement replacement;
  const std::string problem = parse_tiles(line.value("--tiles"), &replacement);
  if (!problem.empty()) return usage_error("replace-tiles", problem);
  // Known before anything is written back, for a swap done twice on one
  // map would undo itself.
  std::vector<std::string> files;
  for (const std::string& map : maps) files.push_back(file_of(map));
  int unreadable = 0;
  int damaged = 0;
  std::vector<std::string> written;
  for (size_t i = 0; i < maps.size(); i++) {
    const size_t first = static_cast<size_t>(std::find(files.begin(), files.end(), files[i]) - files.begin());
    if (first < i && !files[i].empty()) {
      std::printf("%s: the same map as %s, replaced once\n", shown_path(maps[i]).c_str(),
                  shown_path(maps[first]).c_str());
      continue;
    }
    const int status = replace_in_map(maps[i], out, replacement, written);
    unreadable |= status == EXIT_USAGE;
    damaged |= status == EXIT_PROBLEM;
  }
  finish_report("replace-tiles", written);
  if (unreadable) return EXIT_USAGE;
  return damaged ? EXIT_PROBLEM : EXIT_OK;
}

}  // namespace grimlot::map_tool
