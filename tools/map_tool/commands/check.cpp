// grimlot-map check: errors are what makes the editor refuse a map;
// warnings are what loads but bites in the game or the editor.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "map_tool/cli/command_line.h"
#include "map_tool/commands/map_tool.h"
#include "map_tool/engine/map_warnings.h"
#include "map_tool/engine/map_words.h"

namespace grimlot::map_tool {
namespace {

// run_check takes one of two ways: a loop that judges the maps given one by one, or check_chain,
// which walks from one map to the next by its next scene name. Each way has one static Level that
// every read overwrites, so a map's warnings are gathered before the next is read. Problems go to
// standard output as they are found, and the status is settled at the end: 2 outranks 1, which
// outranks 3.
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
    "    scrolls to; a thing outside the level or its depth band; an enemy\n"
    "    standing outside the depth band where its entrance does not bring it\n"
    "    in from there (only WALK DOWN comes from the upper screen, above the\n"
    "    band, and WALK UP from the bottom of the screen, below it; every other\n"
    "    entrance starts the enemy where it stands); a start or\n"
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

constexpr Option CHECK_OPTIONS[] = {{"--quiet"}, {"--chain"}};
// The least of one word lets run_check use maps[0] without a test; the limit of one map with
// --chain does not fit this table and is tested there.
constexpr CommandSyntax CHECK_SYNTAX("check", CHECK_OPTIONS, 1, ANY_NUMBER, "one map or more (one with --chain)");

// What check warns of in the sound map `lvl`, whose files lie in `folder`:
// none when the folder cannot be entered, as its files are then missing.
std::vector<std::string> warnings_in_folder(const Level& lvl, const std::string& folder) {
  // The guard goes back only after map_warnings has returned, and before the caller reads another
  // map: a relative path such as maps/B.MAP would otherwise be looked up from inside the folder
  // entered.
  const InFolder in(folder);
  if (!in.entered()) return {};
  return map_warnings(lvl);
}

// Follows the next scenes from `start`: the maps' warnings as check says
// them, the chain's faults as errors, then the chain's length.
int check_chain(const std::string& start, int quiet) {
  static Level lvl;
  std::string problem;
  const MapRead first = read_map_path(start, lvl, &problem);
  if (first != MapRead::OK) {
    std::printf("%s: error: %s\n", shown_path(start).c_str(), problem.c_str());
    // A start that cannot be read gives 2; a later scene that cannot be read is a fault of the
    // chain and gives 1.
    return first == MapRead::UNREADABLE ? EXIT_USAGE : EXIT_PROBLEM;
  }
  const std::string folder = folder_of(start);
  // Names are kept as the folder holds them: started as a.map where the folder holds A.MAP, the
  // chain lists A.MAP, so a scene that leads back there is found by plain comparison.
  std::vector<std::string> chain{found_in_folder(folder, base_name_of(start).c_str())};
  std::string path = start;
  std::string end = "END";
  int failed = 0;
  int warned = 0;
  for (;;) {
    const std::vector<std::string> warnings = warnings_in_folder(lvl, folder);
    // Noted even under --quiet, so warnings that are not printed still give status 3.
    warned = warned || !warnings.empty();
    if (!quiet)
      for (const std::string& w : warnings) std::printf("%s: warning: %s\n", shown_path(path).c_str(), w.c_str());
    const std::string next = file_name_shown(lvl.next_scene_name);
    if (std::strcmp(lvl.next_scene_name, NO_NEXT_SCENE) == 0) break;
    const std::string found = found_in_folder(folder, lvl.next_scene_name);
    // Set ahead of the three faults below, each of which leaves the loop with it set; only a next
    // map that was read clears it. The break at END comes before it.
    failed = 1;
    if (found.empty()) {
      std::printf("%s: error: next scene \"%s\" is missing\n", shown_path(path).c_str(), next.c_str());
      end = "missing " + next;
      break;
    }
    if (std::find(chain.begin(), chain.end(), found) != chain.end()) {
      std::printf("%s: error: loop: next scene \"%s\" returns to %s\n", shown_path(path).c_str(), next.c_str(),
                  shown_path(found).c_str());
      end = "loop to " + shown_path(found);
      break;
    }
    // Keeps the folder as typed, so maps/A.MAP leads to maps/B.MAP in the messages. Without a
    // slash, npos + 1 wraps to 0 and the prefix is empty.
    const std::string next_path = start.substr(0, start.rfind('/') + 1) + found;
    if (read_map_path(next_path, lvl, &problem) != MapRead::OK) {
      std::printf("%s: error: next scene %s: %s\n", shown_path(path).c_str(), shown_path(found).c_str(),
                  problem.c_str());
      end = "unusable " + shown_path(found);
      break;
    }
    chain.push_back(found);
    path = next_path;
    failed = 0;
  }
  if (!quiet) {
    // A.MAP leading to B.MAP and back gives "chain: 2 maps: A.MAP -> B.MAP -> loop to A.MAP"; a
    // scene that ends the chain is not counted.
    std::string line = "chain: " + std::to_string(chain.size()) + (chain.size() == 1 ? " map: " : " maps: ");
    for (const std::string& name : chain) line += shown_path(name) + " -> ";
    std::printf("%s%s\n", line.c_str(), end.c_str());
  }
  if (!finish_output()) return EXIT_USAGE;
  if (failed) return EXIT_PROBLEM;
  return warned ? EXIT_WARNINGS : EXIT_OK;
}

}  // namespace

int run_check(const std::vector<std::string>& args) {
  CommandLine line;
  if (const int status = read_command_line(CHECK_SYNTAX, args, line)) return status;
  if (line.help) return show_help(CHECK_HELP);
  const std::vector<std::string>& maps = line.words;
  const int quiet = line.has("--quiet");
  const int chain = line.has("--chain");
  if (chain && maps.size() > 1) return usage_error("check", "--chain follows one map");
  if (chain) return check_chain(maps[0], quiet);

  int unreadable = 0;
  int damaged = 0;
  int warned = 0;
  static Level lvl;
  for (const std::string& path : maps) {
    std::string problem;
    const MapRead read = read_map_path(path, lvl, &problem);
    // A bad map is noted and passed over, so the maps after it are still checked.
    if (read != MapRead::OK) {
      std::printf("%s: error: %s\n", shown_path(path).c_str(), problem.c_str());
      (read == MapRead::UNREADABLE ? unreadable : damaged) = 1;
      continue;
    }
    const std::vector<std::string> warnings = warnings_in_folder(lvl, folder_of(path));
    if (!warnings.empty()) warned = 1;
    if (quiet) continue;
    for (const std::string& w : warnings) std::printf("%s: warning: %s\n", shown_path(path).c_str(), w.c_str());
  }
  // finish_output stands first, so the flush is done even when a map was unreadable.
  if (!finish_output() || unreadable) return EXIT_USAGE;
  if (damaged) return EXIT_PROBLEM;
  return warned ? EXIT_WARNINGS : EXIT_OK;
}

}  // namespace grimlot::map_tool
