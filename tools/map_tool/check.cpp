// grimlot-map check: errors are what makes the editor refuse a map;
// warnings are what loads but bites in the game or the editor.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "level/file_names.h"
#include "level/pcx_check.h"
#include "map_tool/game_tables.h"
#include "map_tool/map_tool.h"
#include "map_tool/map_words.h"

namespace grimlot::map_tool {
namespace {

// Turns the command's arguments into a list of maps, reads each into a Level, gathers its warnings
// as plain sentences and reduces the outcome to an exit status. map_warnings runs the helpers,
// which only append to a list; the callers add the map's path and decide whether to print, so
// --quiet hides warnings without changing the status. With --chain, check_chain takes over and
// lets each map name the next one to read. A Level must be read successfully before it is
// examined, and each loop reuses one, so a map's warnings are gathered before the next read.
constexpr const char* CHECK_HELP =
    "Usage: grimlot-map check [--quiet] MAP...\n"
    "\n"
    "Reads each map with the editor's reader and prints one line per problem:\n"
    "  MAP: error: ...    damage; the editor refuses the map (with the byte offset);\n"
    "                     a map git's text merge wrote into is named as such:\n"
    "                     \"git conflict markers at byte N\"\n"
    "  MAP: warning: ...  loads, but will bite in the game or the editor:\n"
    "    values outside the editor's tables (enemy kind 0..23, entrance 0..12,\n"
    "    difficulty 0..2, item type and contents 0..6, palette 0..199, music 0..8,\n"
    "    transparency 0..1); a trigger point the game's 320-pixel screen never\n"
    "    scrolls to; a thing outside the level or its depth band; a start or\n"
    "    walk-to spot outside the depth band; a next scene, tile set or\n"
    "    background that is not in the map's folder; a tile set or background\n"
    "    image there that is damaged or not an 8-bit PCX image.\n"
    "\n"
    "  --quiet   print errors only\n"
    "  --chain   follow the next scenes from the one MAP given, through its\n"
    "            folder as the editor's G key does, checking each map reached,\n"
    "            and print the chain's length. A next scene that is missing,\n"
    "            damaged or unreadable, and a chain that returns to a map before\n"
    "            reaching END (a loop), are errors: the game would stop there.\n"
    "\n"
    "Exit status: 0 all maps sound without warnings, 1 any map has an error,\n"
    "3 only warnings, 2 a usage error, a file that cannot be read or an output\n"
    "that cannot be written.\n";

// count is one past the highest value, and table is the phrase that follows "is not": kind 30 with
// a count of 24 gives "kind 30 is not in the enemy roster (0..23)".
std::string out_of_table(const std::string& what, int value, const char* table, int count) {
  return what + " " + std::to_string(value) + " is not " + table + " (0.." + std::to_string(count - 1) + ")";
}

void check_waves(const Level& lvl, std::vector<std::string>& out) {
  // Serves the message only; the test is trigger_point_in_reach's, so the two must agree on the
  // limit. The max keeps the message from naming a negative position.
  const int last_scroll = std::max(last_scroll_x(lvl.length, GAME_SCREEN_WIDTH), 0);
  for (int t = 0; t < TRIGGER_POINT_SLOTS; t++) {
    const TriggerPoint& tp = lvl.trigger_points[t];
    // Free slots may lie between used ones, so the walk goes on, and t stays the slot's own number
    // in the messages.
    if (tp.x == FREE_TRIGGER_X) continue;
    const std::string where = "trigger point " + std::to_string(t);
    if (!trigger_point_in_reach(tp.x, lvl.length))
      out.push_back(where + " at x " + std::to_string(tp.x) + " lies beyond the last scroll position " +
                    std::to_string(last_scroll));
    // Enemies are checked even when their trigger point is out of reach, and one enemy can give
    // three warnings. enemy_count must not exceed the slots in tp.enemies.
    for (int e = 0; e < tp.enemy_count; e++) {
      const EnemySlot& s = tp.enemies[e];
      const std::string enemy = where + ", enemy " + std::to_string(e) + ": ";
      if (s.kind >= ENEMY_KINDS)
        out.push_back(enemy + out_of_table("kind", s.kind, "in the enemy roster", ENEMY_KINDS));
      if (s.entrance >= ENTRANCE_COUNT)
        out.push_back(enemy + out_of_table("entrance", s.entrance, "an entrance type", ENTRANCE_COUNT));
      if (s.difficulty >= DIFFICULTIES)
        out.push_back(enemy + out_of_table("difficulty", s.difficulty, "a difficulty", DIFFICULTIES));
    }
  }
}

// Both ends belong to the band, matching the comparisons in check_things and check_spots.
std::string depth_band(const Level& lvl) {
  return std::to_string(lvl.top_end_z) + ".." + std::to_string(lvl.bottom_end_z);
}

void check_things(const Level& lvl, std::vector<std::string>& out) {
  // The last pixel column, used only in the message: with blocks of 16 pixels, a length of 20
  // gives 319.
  const int right_end = lvl.length * BLOCK_SIZE - 1;
  for (int i = 0; i < lvl.thing_count; i++) {
    const Thing& t = lvl.things[i];
    const std::string where = "thing " + std::to_string(i) + ": ";
    if (t.type >= ITEM_KINDS) out.push_back(where + out_of_table("type", t.type, "an item type", ITEM_KINDS));
    if (t.contents >= ITEM_KINDS)
      out.push_back(where + out_of_table("contents", t.contents, "an item type", ITEM_KINDS));
    if (t.palette >= THING_PALETTES)
      out.push_back(where + out_of_table("palette", t.palette, "a palette", THING_PALETTES));
    // A thing wrong in both x and z gives one warning. y is printed to help find the thing but is
    // not tested.
    if (!thing_in_reach(t.x, lvl.length) || t.z < lvl.top_end_z || t.z > lvl.bottom_end_z)
      out.push_back(where + "at (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ", " + std::to_string(t.z) +
                    ") lies outside the level (x 0.." + std::to_string(right_end) + ", z " + depth_band(lvl) + ")");
  }
}

// Only depth is compared, and a spot on the band's edge passes: in a band of 100..120, z 120 is
// accepted and 121 is reported.
void check_spots(const Level& lvl, std::vector<std::string>& out) {
  const struct {
    const char* name;
    int z;
  } spots[] = {{"start spot", lvl.start_z}, {"walk-to spot", lvl.walk_to_z}};
  for (const auto& s : spots)
    if (s.z < lvl.top_end_z || s.z > lvl.bottom_end_z)
      out.push_back(std::string(s.name) + " z " + std::to_string(s.z) + " lies outside the depth band " +
                    depth_band(lvl));
}

// Tests presence only. The search takes the name as stored in the map; file_name_shown is for the
// message.
void check_file(const std::string& folder, const char* what, const char* name, std::vector<std::string>& out) {
  if (!file_in_folder(folder, name))
    out.push_back(std::string(what) + " \"" + file_name_shown(name) + "\" is not in the map's folder");
}

// Each text completes "cannot be used: ". The switch has no default, so a compiler that warns
// about unhandled enumerators can point out a new PcxDamage value; NONE gives an empty text.
const char* pcx_damage_text(PcxDamage damage) {
  switch (damage) {
    case PcxDamage::NONE: break;
    case PcxDamage::NOT_PCX: return "it is not a PCX image";
    case PcxDamage::NOT_8_BIT: return "it is not an 8-bit image";
    case PcxDamage::BAD_WINDOW: return "its header gives no sound image size";
    case PcxDamage::TOO_LARGE: return "it is larger than the editor takes";
    case PcxDamage::DATA_CUT_SHORT: return "its image data ends before the last row";
    case PcxDamage::RUN_ACROSS_ROW: return "a run of its image data goes past the end of a row";
    case PcxDamage::NO_PALETTE: return "it has no 256-colour palette at its end";
  }
  return "";
}

// An image in the folder that the editor refuses keeps the previous image
// on screen when the map is loaded.
void check_image(const std::string& folder, const char* what, const char* name, std::vector<std::string>& out) {
  // Taken before entering the folder, as it is the only way back.
  const std::string here = current_folder();
  // A missing image is passed over in silence, because check_file has already reported it. The
  // test order matters: the folder is entered only once the file is known to be there.
  if (!file_in_folder(folder, name) || !enter_folder(folder)) return;
  ReadStatus read = ReadStatus::OK;
  const PcxDamage damage = check_pcx_file(name, &read);
  // check_pcx_file gets a bare name, hence the change of folder. It must be undone before anything
  // can return, or the relative paths of later maps would be looked up in the wrong place.
  enter_folder(here);
  // The read status comes first, so a file that cannot be read gets one message and its damage
  // value is not consulted.
  if (read != ReadStatus::OK)
    out.push_back(std::string(what) + " \"" + file_name_shown(name) + "\" cannot be read");
  else if (damage != PcxDamage::NONE)
    out.push_back(std::string(what) + " \"" + file_name_shown(name) + "\" cannot be used: " + pcx_damage_text(damage));
}

void check_files(const Level& lvl, const std::string& folder, std::vector<std::string>& out) {
  // The marker for "no next scene" is not a file name and must not be looked up. Here a next scene
  // need only exist; its contents are read under --chain.
  if (std::strcmp(lvl.next_scene_name, NO_NEXT_SCENE) != 0) check_file(folder, "next scene", lvl.next_scene_name, out);
  check_file(folder, "tile set", lvl.tile_set_name, out);
  check_file(folder, "background", lvl.background_name, out);
  check_image(folder, "tile set", lvl.tile_set_name, out);
  check_image(folder, "background", lvl.background_name, out);
}

}  // namespace

// An empty result means no warnings. The order of the calls is the order of the printed lines,
// with the checks that look at the disk last.
std::vector<std::string> map_warnings(const Level& lvl, const std::string& folder) {
  std::vector<std::string> out;
  if (lvl.transparency > TRANSPARENCY_MAX)
    out.push_back("transparency " + std::to_string(lvl.transparency) + " is not 0 or 1");
  if (lvl.music >= MUSIC_COUNT) out.push_back(out_of_table("music", lvl.music, "a music track", MUSIC_COUNT));
  check_spots(lvl, out);
  check_waves(lvl, out);
  check_things(lvl, out);
  check_files(lvl, folder, out);
  return out;
}

namespace {

// Follows the next scenes from `start`: the maps' warnings as check says
// them, the chain's faults as errors, then the chain's length.
int check_chain(const std::string& start, int quiet) {
  // Each read overwrites this one Level, so the warnings and the next scene's name are taken from
  // it before the next map is read.
  static Level lvl;
  std::string problem;
  const MapRead first = read_map_path(start, lvl, &problem);
  if (first != MapRead::OK) {
    std::printf("%s: error: %s\n", start.c_str(), problem.c_str());
    // Only the first map distinguishes unreadable from damaged; further along the chain either one
    // counts as a problem.
    return first == MapRead::UNREADABLE ? EXIT_USAGE : EXIT_PROBLEM;
  }
  const std::string folder = folder_of(start);
  // Holds names as found_in_folder returns them, the form `found` has below, so the loop test
  // compares like with like.
  std::vector<std::string> chain{found_in_folder(folder, base_name_of(start).c_str())};
  std::string path = start;
  std::string end = "END";
  int failed = 0;
  int warned = 0;
  for (;;) {
    const std::vector<std::string> warnings = map_warnings(lvl, folder);
    warned = warned || !warnings.empty();
    if (!quiet)
      for (const std::string& w : warnings) std::printf("%s: warning: %s\n", path.c_str(), w.c_str());
    const std::string next = file_name_shown(lvl.next_scene_name);
    if (std::strcmp(lvl.next_scene_name, NO_NEXT_SCENE) == 0) break;
    const std::string found = found_in_folder(folder, lvl.next_scene_name);
    // Assumes failure until the next map has been read, so each break below leaves it set; it is
    // cleared at the end of the pass. The break at the chain's proper end comes before it.
    failed = 1;
    if (found.empty()) {
      std::printf("%s: error: next scene \"%s\" is missing\n", path.c_str(), next.c_str());
      end = "missing " + next;
      break;
    }
    // With A, B and C read and C naming B, B is already listed and the walk stops. As each pass
    // must add a new name, the walk cannot go round for ever.
    if (std::find(chain.begin(), chain.end(), found) != chain.end()) {
      std::printf("%s: error: loop: next scene \"%s\" returns to %s\n", path.c_str(), next.c_str(), found.c_str());
      end = "loop to " + found;
      break;
    }
    // Keeps the folder part as the user typed it: "maps/a" gives "maps/". Without a slash, rfind
    // returns npos, npos + 1 wraps to 0 and the prefix is empty.
    const std::string next_path = start.substr(0, start.rfind('/') + 1) + found;
    if (read_map_path(next_path, lvl, &problem) != MapRead::OK) {
      std::printf("%s: error: next scene %s: %s\n", path.c_str(), found.c_str(), problem.c_str());
      end = "unusable " + found;
      break;
    }
    chain.push_back(found);
    path = next_path;
    failed = 0;
  }
  if (!quiet) {
    // Counts only the maps that were read: when A names a missing B, the line is "chain: 1 map: A
    // -> missing B".
    std::string line = "chain: " + std::to_string(chain.size()) + (chain.size() == 1 ? " map: " : " maps: ");
    for (const std::string& name : chain) line += name + " -> ";
    std::printf("%s%s\n", line.c_str(), end.c_str());
  }
  if (!finish_output()) return EXIT_USAGE;
  if (failed) return EXIT_PROBLEM;
  return warned ? EXIT_WARNINGS : EXIT_OK;
}

}  // namespace

int run_check(const std::vector<std::string>& args) {
  if (wants_help(args)) {
    std::fputs(CHECK_HELP, stdout);
    return EXIT_OK;
  }
  int quiet = 0;
  int chain = 0;
  std::vector<std::string> maps;
  // The whole line is parsed before any map is read, so options may follow the maps and a bad one
  // stops the run with nothing checked. A lone "-" counts as a map name.
  for (const std::string& a : args) {
    if (a == "--quiet")
      quiet = 1;
    else if (a == "--chain")
      chain = 1;
    else if (a.size() > 1 && a[0] == '-')
      return usage_error("check", "unknown option '" + a + "'");
    else
      maps.push_back(a);
  }
  // Must precede the --chain branch, which takes maps[0].
  if (maps.empty()) return usage_error("check", "no map given");
  if (chain && maps.size() > 1) return usage_error("check", "--chain follows one map");
  if (chain) return check_chain(maps[0], quiet);

  int unreadable = 0;
  int damaged = 0;
  int warned = 0;
  static Level lvl;
  for (const std::string& path : maps) {
    std::string problem;
    const MapRead read = read_map_path(path, lvl, &problem);
    // A bad map sets its flag and the run goes on, so one call reports on all the maps; lvl is not
    // used after a failed read.
    if (read != MapRead::OK) {
      std::printf("%s: error: %s\n", path.c_str(), problem.c_str());
      (read == MapRead::UNREADABLE ? unreadable : damaged) = 1;
      continue;
    }
    // Gathered under --quiet too, because the exit status depends on them.
    const std::vector<std::string> warnings = map_warnings(lvl, folder_of(path));
    if (!warnings.empty()) warned = 1;
    if (quiet) continue;
    for (const std::string& w : warnings) std::printf("%s: warning: %s\n", path.c_str(), w.c_str());
  }
  // Output is finished first, whatever the flags say. Then the gravest result wins: one damaged
  // and one unreadable map give EXIT_USAGE, and warnings count only when no map failed.
  if (!finish_output() || unreadable) return EXIT_USAGE;
  if (damaged) return EXIT_PROBLEM;
  return warned ? EXIT_WARNINGS : EXIT_OK;
}

}  // namespace grimlot::map_tool
