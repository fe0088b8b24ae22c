// grimlot-map info: what a map holds, in words or as one JSON object.
#include <cstdio>

#include "map_tool/game_tables.h"
#include "map_tool/map_json.h"
#include "map_tool/map_tool.h"

namespace grimlot::map_tool {
namespace {

constexpr const char* INFO_HELP =
    "Usage: grimlot-map info MAP [--json]\n"
    "\n"
    "Prints the level's size, its names, the music title, the 24 attributes by\n"
    "their labels, the trigger points in use with their waves (kind, entrance,\n"
    "difficulty and place of each enemy) and the things in use with their types.\n"
    "With --json the same as one JSON object.\n"
    "\n"
    "Exit status: 0 printed, 1 the map is damaged, 2 a usage error or a map that\n"
    "cannot be read.\n";

// A table row's name, or null for a number outside the table.
template <size_t N>
const char* table_name(const char* const (&table)[N], int i) {
  // N is deduced from the table itself, so a table that grows needs no change here. The cast keeps
  // the comparison signed.
  return i >= 0 && i < static_cast<int>(N) ? table[i] : nullptr;
}

// Only the upper bound is tested here and in item_name, so neither may be given a negative number.
const char* kind_name(int kind) { return kind < ENEMY_KINDS ? enemy_roster[kind].name : nullptr; }
const char* item_name(int type) { return type < ITEM_KINDS ? item_table[type].name : nullptr; }

// info_json puts this beside the raw number, so a reader of the JSON still learns the value when
// the name is null.
Json name_or_null(const char* name) { return name ? Json(name) : Json(nullptr); }

// The + binds tighter than ?:, so the suffix belongs to the number only: shown(nullptr, 99) gives
// "#99 (NOT IN THE TABLE)", while a known name comes back bare.
std::string shown(const char* name, int number) { return name ? name : "#" + std::to_string(number) + " (NOT IN THE TABLE)"; }

// Builds the nested arrays first and moves them into the result at the end. "slot" and "index" are
// positions in the level's own arrays, and free trigger points are skipped, so slots can have
// gaps: with slots 0 and 2 in use, the list has two entries, marked 0 and 2.
Json info_json(const Level& lvl, const std::string& path) {
  Json attributes = Json::object();
  // a.field is a pointer to a Level member, so lvl.*a.field reads the value that the table row
  // names. A row added to attribute_fields shows up in both outputs without a change here.
  for (const AttributeField& a : attribute_fields) attributes[a.label] = lvl.*a.field;
  Json triggers = Json::array();
  for (int t = 0; t < TRIGGER_POINT_SLOTS; t++) {
    const TriggerPoint& tp = lvl.trigger_points[t];
    if (tp.x == FREE_TRIGGER_X) continue;
    Json wave = Json::array();
    // Only the first enemy_count slots belong to the wave; whatever the later ones hold is not
    // reported.
    for (int e = 0; e < tp.enemy_count; e++) {
      const EnemySlot& s = tp.enemies[e];
      wave.push_back(Json{{"kind", s.kind},
                          {"name", name_or_null(kind_name(s.kind))},
                          {"entrance", s.entrance},
                          {"entrance_name", name_or_null(table_name(entrance_short_names, s.entrance))},
                          {"difficulty", s.difficulty},
                          {"difficulty_name", name_or_null(table_name(difficulty_names, s.difficulty))},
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
    Json thing{{"index", i}, {"type", t.type}, {"name", name_or_null(item_name(t.type))},
               {"x", t.x},   {"y", t.y},       {"z", t.z},
               {"palette", t.palette}};
    // Only containers get the two contents keys. For other things they are absent, not null, and a
    // reader has to allow for that.
    if (is_container(t.type)) {
      thing["contents"] = t.contents;
      thing["contents_name"] = name_or_null(item_name(t.contents));
    }
    things.push_back(std::move(thing));
  }
  return Json{{"file", path},
              {"rows", lvl.rows},
              {"length", lvl.length},
              {"width_pixels", lvl.length * BLOCK_SIZE},
              {"tile_set", name_to_json(lvl.tile_set_name)},
              {"next_scene", name_to_json(lvl.next_scene_name)},
              {"background", name_to_json(lvl.background_name)},
              {"music", lvl.music},
              {"music_title", name_or_null(table_name(music_names, lvl.music))},
              {"attributes", std::move(attributes)},
              {"trigger_points", std::move(triggers)},
              {"things", std::move(things)}};
}

// Goes through the level in the same order as info_json, but separately, so a new kind of data has
// to be added to both.
void print_text(const Level& lvl, const std::string& path) {
  std::printf("%s\n", path.c_str());
  std::printf("  size: %d rows of %d blocks (%d pixels long)\n", lvl.rows, lvl.length, lvl.length * BLOCK_SIZE);
  std::printf("  tile set: %s\n  next scene: %s\n  background: %s\n", name_text(lvl.tile_set_name).c_str(),
              name_text(lvl.next_scene_name).c_str(), name_text(lvl.background_name).c_str());
  // A number outside the table appears twice: music 99 without a title prints "99 #99 (NOT IN THE
  // TABLE)".
  std::printf("  music: %d %s\n", lvl.music, shown(table_name(music_names, lvl.music), lvl.music).c_str());
  std::printf("  attributes:\n");
  for (const AttributeField& a : attribute_fields) std::printf("    %-22s %d\n", a.label, lvl.*a.field);

  int in_use = 0;
  // Each comparison adds 0 or 1. The count needs a pass of its own because it is printed before
  // the list.
  for (const TriggerPoint& tp : lvl.trigger_points) in_use += tp.x != FREE_TRIGGER_X;
  std::printf("  trigger points: %d in use\n", in_use);
  for (int t = 0; t < TRIGGER_POINT_SLOTS; t++) {
    const TriggerPoint& tp = lvl.trigger_points[t];
    if (tp.x == FREE_TRIGGER_X) continue;
    std::printf("    #%d at x %d: stop scroll %s, at most %d at once, %d enemies\n", t, tp.x,
                tp.stop_scroll ? "yes" : "no", tp.max_at_once, tp.enemy_count);
    for (int e = 0; e < tp.enemy_count; e++) {
      const EnemySlot& s = tp.enemies[e];
      std::printf("      %2d %s, %s, %s at (%d, %d, %d)\n", e, shown(kind_name(s.kind), s.kind).c_str(),
                  shown(table_name(entrance_short_names, s.entrance), s.entrance).c_str(),
                  shown(table_name(difficulty_names, s.difficulty), s.difficulty).c_str(), s.x, s.y, s.z);
    }
  }
  std::printf("  things: %d\n", lvl.thing_count);
  for (int i = 0; i < lvl.thing_count; i++) {
    const Thing& t = lvl.things[i];
    std::printf("    #%d %s at (%d, %d, %d), palette %d", i, shown(item_name(t.type), t.type).c_str(), t.x, t.y, t.z,
                t.palette);
    // The line is still open here; its newline is printed separately, after the optional contents.
    if (is_container(t.type)) std::printf(", contains %s", shown(item_name(t.contents), t.contents).c_str());
    std::printf("\n");
  }
}

}  // namespace

int run_info(const std::vector<std::string>& args) {
  if (wants_help(args)) {
    std::fputs(INFO_HELP, stdout);
    return EXIT_OK;
  }
  int json = 0;
  std::string map;
  // --json may stand before or after the map. A lone "-" is not an option and is taken as the
  // map's name.
  for (const std::string& a : args) {
    if (a == "--json")
      json = 1;
    else if (a.size() > 1 && a[0] == '-')
      return usage_error("info", "unknown option '" + a + "'");
    else if (map.empty())
      map = a;
    else
      return usage_error("info", "one map at a time");
  }
  if (map.empty()) return usage_error("info", "no map given");

  // Static, as the level's arrays would otherwise lie on the stack.
  static Level lvl;
  // Any status but 0 is already an exit status and is passed on, so nothing is printed for a map
  // that could not be read.
  if (const int status = read_command_map(map, lvl)) return status;
  if (json)
    std::fputs(layout_json(info_json(lvl, map)).c_str(), stdout);
  else
    print_text(lvl, map);
  // Text still in stdio's buffer meets a full disk only at this flush; without the check such a
  // loss would exit as success.
  return std::fflush(stdout) == 0 ? EXIT_OK : EXIT_USAGE;
}

}  // namespace grimlot::map_tool
