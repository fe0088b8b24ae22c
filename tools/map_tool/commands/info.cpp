// grimlot-map info: what a map holds, in words or as one JSON object.
#include <cstdio>

#include "level/level.h"
#include "map_tool/cli/command_line.h"
#include "map_tool/cli/map_files.h"
#include "map_tool/commands/map_tool.h"
#include "map_tool/engine/map_json.h"
#include "map_tool/engine/map_words.h"

namespace grimlot::map_tool {
namespace {

// Reads one map and prints what it holds, either as indented text or as one JSON object. run_info
// loads the level and picks between print_text and info_json, which walk the same data separately,
// so a field added to one has to be added to the other to show in both forms. Both leave out free
// trigger point slots, enemies beyond a wave's count and things beyond the level's count.
constexpr const char* INFO_HELP =
    "Usage: grimlot-map info MAP [--json]\n"
    "\n"
    "Prints the level's size, its names, the music title, the 24 attributes by\n"
    "their labels, the trigger points in use with their waves (kind, entrance,\n"
    "difficulty and place of each enemy) and the things in use with their types.\n"
    "With --json the same as one JSON object, the attributes keyed as to-json\n"
    "keys them (start_spot_x). Names are shown as to-json writes them: bytes from\n"
    "128 up as the characters U+0080 to U+00FF, other control bytes escaped.\n"
    "\n"
    "Exit status: 0 printed, 1 the map is damaged, 2 a usage error, a map that\n"
    "cannot be read or an output that cannot be written.\n";

// Takes no value; its presence alone chooses the JSON form.
constexpr Option INFO_OPTIONS[] = {{"--json"}};
constexpr CommandSyntax INFO_SYNTAX("info", INFO_OPTIONS, 1, 1, "one map");

// The lookups give a null pointer for a number without a name. A JSON string cannot be built from
// that, so the key stays with the value null and readers find the same keys on every enemy.
Json name_or_null(const char* name) { return name ? Json(name) : Json(nullptr); }

Json info_json(const Level& lvl, const std::string& path) {
  Json attributes = Json::object();
  // field is a pointer to a member of Level, so the table alone decides which attributes appear.
  // print_text walks the same table, which keeps the two forms in step.
  for (const AttributeField& a : attribute_fields) attributes[attribute_key(a.label)] = lvl.*a.field;
  Json triggers = Json::array();
  for (int t = 0; t < TRIGGER_POINT_SLOTS; t++) {
    const TriggerPoint& tp = lvl.trigger_points[t];
    // Leaving out free slots makes the array shorter than the slot table, so each object carries
    // its slot: with 0 and 2 in use, the second element has "slot" 2.
    if (tp.x == FREE_TRIGGER_X) continue;
    Json wave = Json::array();
    // Entries from enemy_count up may still hold old values but are not part of the wave.
    for (int e = 0; e < tp.enemy_count; e++) {
      const EnemySlot& s = tp.enemies[e];
      wave.push_back(Json{{"kind", s.kind},
                          {"name", name_or_null(kind_name(s.kind))},
                          {"entrance", s.entrance},
                          {"entrance_name", name_or_null(entrance_name(s.entrance))},
                          {"difficulty", s.difficulty},
                          {"difficulty_name", name_or_null(difficulty_name(s.difficulty))},
                          {"x", s.x},
                          {"y", s.y},
                          {"z", s.z}});
    }
    triggers.push_back(Json{{"slot", t},
                            {"x", tp.x},
                            {"stop_scroll", tp.stop_scroll},
                            {"max_at_once", tp.max_at_once},
                            {"enemy_count", tp.enemy_count},
                            {"enemies", std::move(wave)}});
  }
  Json things = Json::array();
  for (int i = 0; i < lvl.thing_count; i++) {
    const Thing& t = lvl.things[i];
    Json thing{{"index", i}, {"type", t.type},      {"name", name_or_null(item_name(t.type))}, {"x", t.x}, {"y", t.y},
               {"z", t.z},   {"palette", t.palette}};
    // A container shows its contents even when they are 0, so an empty one can be told apart;
    // another thing shows them only when they are set. Readers of the JSON must therefore treat
    // both contents keys as optional.
    if (is_container(t.type) || t.contents != 0) {
      thing["contents"] = t.contents;
      thing["contents_name"] = name_or_null(item_name(t.contents));
    }
    things.push_back(std::move(thing));
  }
  // The three names go through name_to_json because a map may hold bytes from 128 up, which are
  // not valid UTF-8 on their own, as JSON text needs. length counts blocks, so width_pixels
  // multiplies it by BLOCK_SIZE.
  return Json{{"file", path},
              {"rows", lvl.rows},
              {"length", lvl.length},
              {"width_pixels", lvl.length * BLOCK_SIZE},
              {"tile_set", name_to_json(lvl.tile_set_name)},
              {"next_scene", name_to_json(lvl.next_scene_name)},
              {"background", name_to_json(lvl.background_name)},
              {"music", lvl.music},
              {"music_title", name_or_null(music_title(lvl.music))},
              {"attributes", std::move(attributes)},
              {"trigger_points", std::move(triggers)},
              {"things", std::move(things)}};
}

void print_text(const Level& lvl, const std::string& path) {
  std::printf("%s\n", shown_path(path).c_str());
  std::printf("  size: %d rows of %d blocks (%d pixels long)\n", lvl.rows, lvl.length, lvl.length * BLOCK_SIZE);
  std::printf("  tile set: %s\n  next scene: %s\n  background: %s\n", name_shown(lvl.tile_set_name).c_str(),
              name_shown(lvl.next_scene_name).c_str(), name_shown(lvl.background_name).c_str());
  std::printf("  music: %s\n", music_words(lvl.music).c_str());
  std::printf("  attributes:\n");
  // Labels are padded to 22 characters so that the numbers line up; a longer label would push its
  // number to the right.
  for (const AttributeField& a : attribute_fields) std::printf("    %-22s %d\n", a.label, lvl.*a.field);

  // Counted in a pass of its own because the number is printed above the list. Each comparison
  // adds 1 or 0.
  int in_use = 0;
  for (const TriggerPoint& tp : lvl.trigger_points) in_use += tp.x != FREE_TRIGGER_X;
  std::printf("  trigger points: %d in use\n", in_use);
  for (int t = 0; t < TRIGGER_POINT_SLOTS; t++) {
    const TriggerPoint& tp = lvl.trigger_points[t];
    if (tp.x == FREE_TRIGGER_X) continue;
    // The number is the slot, not a running count, so it agrees with the numbers diff prints and
    // may skip some.
    std::printf("    #%d at x %d: %s\n", t, tp.x, wave_words(tp).c_str());
    for (int e = 0; e < tp.enemy_count; e++) std::printf("      %2d %s\n", e, enemy_words(tp.enemies[e]).c_str());
  }
  std::printf("  things: %d\n", lvl.thing_count);
  for (int i = 0; i < lvl.thing_count; i++) std::printf("    #%d %s\n", i, thing_words(lvl.things[i]).c_str());
}

}  // namespace

int run_info(const std::vector<std::string>& args) {
  CommandLine line;
  if (const int status = read_command_line(INFO_SYNTAX, args, line)) return status;
  if (line.help) return show_help(INFO_HELP);
  const std::string& map = line.words[0];
  // Static storage keeps the whole level off the stack.
  static Level lvl;
  // A nonzero status is returned as it is, which lets a damaged map and an unreadable one end
  // differently, as the help promises.
  if (const int status = read_command_map(map, lvl)) return status;
  // fputs writes the text as it stands; as a printf format, a '%' in a path or name would be taken
  // for a conversion.
  if (line.has("--json"))
    std::fputs(layout_json(info_json(lvl, map)).c_str(), stdout);
  else
    print_text(lvl, map);
  // Failed output turns into an error status here, so a script does not take a cut-off listing for
  // a whole one.
  return finish_output() ? EXIT_OK : EXIT_USAGE;
}

}  // namespace grimlot::map_tool
