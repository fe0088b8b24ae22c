// grimlot-map merge: the three-way merge of maps, as git's merge driver.
#include <cstdio>

#include "level/map_file.h"
#include "map_tool/map_merge.h"
#include "map_tool/map_tool.h"

namespace grimlot::map_tool {
namespace {

// The tile range, the limit of 100 and the exit statuses are written out here as plain text, so a
// change to them in the code has to be made here too.
constexpr const char* MERGE_HELP =
    "Usage: grimlot-map merge BASE OURS THEIRS [-o OUT] [--json] [--mark TILE]\n"
    "\n"
    "Merges the changes from BASE to OURS and from BASE to THEIRS, field by field:\n"
    "each tile cell, the names, the music, each attribute, the trigger points\n"
    "(matched by their x, kept in order of x as the editor keeps them) and the\n"
    "things (as a collection). A change only one side made is taken; a change\n"
    "both made alike is taken once. Without -o the result replaces OURS, as\n"
    "git's merge driver expects; it is written through a temporary file.\n"
    "\n"
    "A conflict (both sides changed the same cell, name, music, attribute or\n"
    "trigger point differently, resized the level differently, or the merge\n"
    "would hold more than 100 trigger points or things) keeps OURS there; the\n"
    "result is still written and every conflict is listed on standard error.\n"
    "\n"
    "  --json       the conflict report as JSON\n"
    "  --mark TILE  also paint each conflicting cell with TILE (0..253)\n"
    "\n"
    "In git (see the README's \"Maps in git\"):\n"
    "  git config merge.grimlot.driver \"grimlot-map merge %O %A %B\"\n"
    "\n"
    "Exit status: 0 merged cleanly, 1 merged with conflicts, 2 a usage error, a\n"
    "damaged or unreadable map, or an output that cannot be written (nothing is\n"
    "written then).\n";

// With --json a report is written even without conflicts, with an empty list, so a reader can
// parse the output on each finished merge. The text form stays silent then. Both go to standard
// error and name the OURS path, also when -o sent the result elsewhere.
void report(const std::string& ours, const std::vector<MergeConflict>& conflicts, int json) {
  if (json) {
    Json list = Json::array();
    for (const MergeConflict& c : conflicts) list.push_back(c.json);
    std::fputs(layout_json(Json{{"file", ours}, {"conflicts", std::move(list)}}).c_str(), stderr);
    return;
  }
  if (conflicts.empty()) return;
  say_error(ours + ": " + std::to_string(conflicts.size()) + " conflict" + (conflicts.size() == 1 ? "" : "s") +
            ", ours kept at each:");
  for (const MergeConflict& c : conflicts) std::fprintf(stderr, "  %s\n", c.text.c_str());
}

}  // namespace

// Arguments are checked before a map is read, and the three maps are read before the output is
// written, so a usage error or an unreadable map leaves the OURS file as it was.
int run_merge(const std::vector<std::string>& args) {
  if (wants_help(args)) {
    std::fputs(MERGE_HELP, stdout);
    return EXIT_OK;
  }
  std::vector<std::string> maps;
  std::string out;
  int json = 0;
  // -1 stands for no --mark, since 0 is a tile number that can be asked for.
  int mark = -1;
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& a = args[i];
    if (a == "-o" || a == "--mark") {
      // An empty value is refused because an empty `out` means further down that -o was not given,
      // and the result would replace OURS.
      if (i + 1 >= args.size() || args[i + 1].empty()) return usage_error("merge", a + " needs a value");
      // The next word is taken as the value whatever it starts with, so "--mark -1" gets to
      // parse_int and not to the unknown option branch.
      const std::string& v = args[++i];
      if (a == "-o") out = v;
      if (a == "--mark" && !parse_int(v, 0, TILE_COUNT - 1, &mark))
        return usage_error("merge", "--mark must be a tile number from 0 to " + std::to_string(TILE_COUNT - 1));
    } else if (a == "--json") {
      json = 1;
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" is too short to count as an option and is kept as a map path.
      return usage_error("merge", "unknown option '" + a + "'");
    } else {
      maps.push_back(a);
    }
  }
  if (maps.size() != 3) return usage_error("merge", "three maps are needed: BASE OURS THEIRS");

  // Static storage keeps four whole maps off the stack. The index is the argument order: 0 BASE, 1
  // OURS, 2 THEIRS.
  static Level levels[3];
  static Level merged;
  for (int i = 0; i < 3; i++) {
    std::string problem;
    if (read_map_path(maps[i], levels[i], &problem) != MapRead::OK) {
      say_error(maps[i] + ": " + problem);
      return EXIT_USAGE;
    }
  }
  const std::vector<MergeConflict> conflicts = merge_levels(levels[0], levels[1], levels[2], merged);
  if (mark >= 0)
    for (const MergeConflict& c : conflicts)
      if (c.column >= 0) merged.tiles[c.row * merged.length + c.column] = static_cast<uint8_t>(mark);
  // A failed write returns before the report, so the conflicts are not listed for a result that
  // was not stored.
  if (!write_output(out.empty() ? maps[1] : out, encode_map(merged))) return EXIT_USAGE;
  report(maps[1], conflicts, json);
  // Git takes a non-zero status from a merge driver as a conflict and leaves the path unmerged.
  return conflicts.empty() ? EXIT_OK : EXIT_PROBLEM;
}

}  // namespace grimlot::map_tool
