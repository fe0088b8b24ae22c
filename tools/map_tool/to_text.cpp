// grimlot-map to-text: the map as lines of text for `git diff`, one line
// per name, attribute, tile row, trigger point and thing.
#include <cstdio>

#include "map_tool/map_tool.h"
#include "map_tool/map_words.h"

namespace grimlot::map_tool {
namespace {

// The arguments are checked first, then one map is loaded into a Level, and print_text runs only
// after that load has returned 0. It writes with printf in a fixed order, so two maps can be
// compared line by line. The outcome of those writes is judged once, at the end of run_to_text.
constexpr const char* TO_TEXT_HELP =
    "Usage: grimlot-map to-text MAP\n"
    "\n"
    "Writes the map to standard output as text for reading a change in git: one\n"
    "line for the size, each name, the music and each attribute (in diff's\n"
    "words), one line per tile row, per trigger point in use (its slot, x and\n"
    "wave) and per thing in use. A change of one cell is one changed line.\n"
    "Data the game does not use (free slots, enemies beyond a wave) is left out;\n"
    "to-json holds everything. In git (see the README's \"Maps in git\"):\n"
    "  git config diff.grimlot.textconv \"grimlot-map to-text\"\n"
    "\n"
    "Exit status: 0 written, 1 the map is damaged, 2 a usage error, a map that\n"
    "cannot be read or an output that cannot be written.\n";

void print_text(const Level& lvl) {
  std::printf("size: %d rows of %d blocks\n", lvl.rows, lvl.length);
  // The temporary strings live until the printf call ends, so their c_str() pointers stay valid.
  std::printf("tile set: %s\nnext scene: %s\nbackground: %s\n", name_shown(lvl.tile_set_name).c_str(),
              name_shown(lvl.next_scene_name).c_str(), name_shown(lvl.background_name).c_str());
  std::printf("music: %s\n", music_words(lvl.music).c_str());
  for (const AttributeField& a : attribute_fields) std::printf("%s: %d\n", a.label, lvl.*a.field);
  for (int r = 0; r < lvl.rows; r++) {
    std::printf("row %d:", r);
    // Tiles lie row after row in one array: with a length of 100, row 2, column 5 is index 205.
    for (int c = 0; c < lvl.length; c++) std::printf(" %d", lvl.tiles[r * lvl.length + c]);
    std::printf("\n");
  }
  // The slot number is printed, not a running count, so freeing slot 1 leaves the line of slot 2
  // unchanged.
  for (int t = 0; t < TRIGGER_POINT_SLOTS; t++) {
    const TriggerPoint& tp = lvl.trigger_points[t];
    if (tp.x != FREE_TRIGGER_X)
      std::printf("trigger point #%d at x %d: %s\n", t, tp.x, wave_and_enemies_words(tp).c_str());
  }
  for (int i = 0; i < lvl.thing_count; i++) std::printf("thing #%d: %s\n", i, thing_words(lvl.things[i]).c_str());
}

}  // namespace

int run_to_text(const std::vector<std::string>& args) {
  if (wants_help(args)) {
    std::fputs(TO_TEXT_HELP, stdout);
    return EXIT_OK;
  }
  std::string map;
  for (const std::string& a : args) {
    // A lone "-" passes as a map name because of the size test.
    if (a.size() > 1 && a[0] == '-') return usage_error("to-text", "unknown option '" + a + "'");
    if (!map.empty()) return usage_error("to-text", "one map at a time");
    map = a;
  }
  if (map.empty()) return usage_error("to-text", "no map given");
  // Static storage keeps the Level off the stack, but calls share this one object.
  static Level lvl;
  if (const int status = read_command_map(map, lvl)) return status;
  print_text(lvl);
  // print_text ignores printf's results, so a failed write can only change the exit status here.
  return finish_output() ? EXIT_OK : EXIT_USAGE;
}

}  // namespace grimlot::map_tool
