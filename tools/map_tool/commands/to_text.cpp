// grimlot-map to-text: the map as lines of text for `git diff`, one short line
// per name, attribute, piece of a tile row, trigger point, enemy and thing.
#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

#include "level/level.h"
#include "map_tool/cli/command_line.h"
#include "map_tool/cli/map_files.h"
#include "map_tool/commands/map_tool.h"
#include "map_tool/engine/map_words.h"

namespace grimlot::map_tool {
namespace {

// Prints a map as short, steadily ordered lines, so that a small edit gives a small diff.
// run_to_text reads the map and picks one of three outputs: print_text for a sound level, the
// file's own bytes when it is really a text, or a single line naming the damage. print_text sorts
// trigger points and things by what they hold instead of by slot, so moving one to another slot
// seldom disturbs the other lines.
constexpr const char* TO_TEXT_HELP =
    "Usage: grimlot-map to-text MAP\n"
    "\n"
    "Writes the map to standard output as text for reading a change in git, so\n"
    "that each change moves one short line: one line for the size, each name,\n"
    "the music and each attribute (in diff's words); each tile row in pieces of\n"
    "32 columns, each piece with its row and column range; each trigger point\n"
    "in use and each of its enemies, keyed by its x; each thing in use, sorted\n"
    "by what it is (type, contents, palette) and then by its place. Slot\n"
    "numbers are left out, so adding one object does not renumber the others.\n"
    "Data the game does not use (free slots, enemies beyond a wave) is left out;\n"
    "to-json holds everything. A damaged map is one line saying what is damaged\n"
    "and where, so a diff of it never fails. A file that is no map but a text\n"
    "(it does not read as a map and holds no control bytes, as a linker's .map)\n"
    "is written out unchanged. In git (see the README's \"Maps in\n"
    "git\", or run grimlot-map git-setup):\n"
    "  git config diff.grimlot.textconv \"grimlot-map to-text --\"\n"
    "\n"
    "Exit status: 0 written (a damaged map too), 2 a usage error, a map that\n"
    "cannot be read or an output that cannot be written.\n";

// There are no options to declare, so the text can only go to standard output.
constexpr CommandSyntax TO_TEXT_SYNTAX("to-text", 1, 1, "one map");

// Changing this moves the column ranges of the row lines, and so every piece of a row.
constexpr int PIECE_COLUMNS = 32;
// The largest text passed through; a larger file that is no map is said
// as a damaged map.
constexpr size_t TEXT_LIMIT = size_t{256} << 20;

void print_text(const Level& lvl) {
  std::printf("size: %d rows of %d blocks\n", lvl.rows, lvl.length);
  std::printf("tile set: %s\nnext scene: %s\nbackground: %s\n", name_shown(lvl.tile_set_name).c_str(),
              name_shown(lvl.next_scene_name).c_str(), name_shown(lvl.background_name).c_str());
  std::printf("music: %s\n", music_words(lvl.music).c_str());
  // The table pairs each label with a pointer to a Level member, so its order is the order of the
  // lines.
  for (const AttributeField& a : attribute_fields) std::printf("%s: %d\n", a.label, lvl.*a.field);
  for (int r = 0; r < lvl.rows; r++)
    for (int first = 0; first < lvl.length; first += PIECE_COLUMNS) {
      // The last piece may be short: a row of 70 columns gives 0 to 31, 32 to 63 and 64 to 69.
      const int last = std::min(first + PIECE_COLUMNS, lvl.length) - 1;
      std::printf("row %d, columns %d to %d:", r, first, last);
      // Tiles lie row after row, lvl.length to each, so column 3 of row 2 in a 70-column level is
      // tile 143.
      for (int c = first; c <= last; c++) std::printf(" %d", lvl.tiles[r * lvl.length + c]);
      std::printf("\n");
    }
  // The editor keeps trigger points in order of x; a map from elsewhere
  // may not.
  std::vector<const TriggerPoint*> waves;
  // Keeps pointers into lvl, which must not change until the waves are printed.
  for (const TriggerPoint& tp : lvl.trigger_points)
    if (tp.x != FREE_TRIGGER_X) waves.push_back(&tp);
  // Stable, so trigger points that share an x stay in slot order and the output is the same at
  // each run.
  std::stable_sort(waves.begin(), waves.end(),
                   [](const TriggerPoint* a, const TriggerPoint* b) { return a->x < b->x; });
  for (const TriggerPoint* tp : waves) {
    std::printf("trigger point at x %d: %s\n", tp->x, wave_words(*tp).c_str());
    // Stops at enemy_count; entries beyond it are leftovers the wave does not use.
    for (int e = 0; e < tp->enemy_count; e++)
      std::printf("trigger point at x %d, enemy %d: %s\n", tp->x, e, enemy_words(tp->enemies[e]).c_str());
  }
  // Sorts a copy of the first thing_count records, as lvl is const and its order is the map's own.
  std::vector<Thing> things(lvl.things, lvl.things + lvl.thing_count);
  // Type, contents and palette come before the place, so a thing that only moves stays among its
  // like. Of two alike in those, the one at x 40 comes before the one at x 96.
  auto key = [](const Thing& t) { return std::make_tuple(t.type, t.contents, t.palette, t.x, t.y, t.z); };
  std::stable_sort(things.begin(), things.end(), [&](const Thing& a, const Thing& b) { return key(a) < key(b); });
  for (const Thing& t : things) std::printf("thing %s\n", thing_words(t).c_str());
}

}  // namespace

int run_to_text(const std::vector<std::string>& args) {
  CommandLine line;
  if (const int status = read_command_line(TO_TEXT_SYNTAX, args, line)) return status;
  if (line.help) return show_help(TO_TEXT_HELP);
  const std::string& map = line.words[0];
  static Level lvl;
  std::string problem;
  // Only an unreadable map is an error here; a damaged one goes on to be described.
  const MapRead read = read_map_path(map, lvl, &problem);
  if (read == MapRead::UNREADABLE) {
    say_error(shown_path(map) + ": " + problem);
    return EXIT_USAGE;
  }
  std::vector<uint8_t> text;
  // The file is read again as raw bytes, and is_text_image is asked only if that read succeeded
  // within TEXT_LIMIT. If either fails, the next branch prints the damage line.
  if (read == MapRead::DAMAGED && read_path(map, text, TEXT_LIMIT, 1) == FileRead::OK && is_text_image(text))
    std::fwrite(text.data(), 1, text.size(), stdout);
  else if (read == MapRead::DAMAGED)
    std::printf("damaged map: %s\n", problem.c_str());
  else
    print_text(lvl);
  // A damaged map also ends in EXIT_OK, because git gives up on a diff when its textconv command
  // fails.
  return finish_output() ? EXIT_OK : EXIT_USAGE;
}

}  // namespace grimlot::map_tool
