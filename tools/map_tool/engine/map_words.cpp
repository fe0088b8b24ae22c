// The words of the editor's tables for what a map holds, one wording of
// each thing for info, check and diff.
#include "map_tool/engine/map_words.h"

#include "map_tool/engine/map_tool_tables.h"
#include "map_tool/engine/map_json.h"

namespace grimlot::map_tool {
// Looks the level's numbers up in the editor's tables and builds the report texts from the
// results. The lookups give a name or null, shown turns null into the number, and the longer
// phrases for enemies, waves and things are put together from shown and place_words. Nothing here
// keeps state, so the functions can be called in any order.
const char* kind_name(int kind) { return table_entry(enemy_roster, kind); }
const char* item_name(int type) { return table_entry(item_table, type); }
const char* entrance_name(int entrance) { return table_entry(entrance_short_names, entrance); }
const char* difficulty_name(int difficulty) { return table_entry(difficulty_names, difficulty); }
const char* music_title(int music) { return table_entry(music_names, music); }
// The name is tested first because item_table is indexed here without a range check of its own.
bool is_container(int type) { return item_name(type) && item_table[type].item_class == CONTAINER_CLASS; }

std::string shown(const char* name, int number) {
  return name ? name : "#" + std::to_string(number) + " (NOT IN THE TABLE)";
}

std::string name_shown(const char* name) {
  // Going through Json gives the same escapes as the JSON output; with the replace handler, dump
  // substitutes invalid UTF-8 instead of throwing.
  const std::string quoted = Json(name_to_json(name)).dump(-1, ' ', false, Json::error_handler_t::replace);
  return quoted.substr(1, quoted.size() - 2);
}

std::string file_name_shown(const char* name) {
  // The zeroed copy drops whatever lies behind the terminator, which name_shown would otherwise
  // show. Its last byte stays 0 even when the name fills the buffer.
  char file_name[NAME_BYTES] = {};
  for (int i = 0; i < NAME_BYTES - 1 && name[i]; i++) file_name[i] = name[i];
  return name_shown(file_name);
}

std::string place_words(int x, int y, int z) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
}

std::string music_words(int music) { return std::to_string(music) + " " + shown(music_title(music), music); }

std::string enemy_words(const EnemySlot& e) {
  return shown(kind_name(e.kind), e.kind) + ", " + shown(entrance_name(e.entrance), e.entrance) + ", " +
         shown(difficulty_name(e.difficulty), e.difficulty) + " at " + place_words(e.x, e.y, e.z);
}

std::string wave_words(const TriggerPoint& tp) {
  return "stop scroll " + std::string(tp.stop_scroll ? "yes" : "no") + ", at most " + std::to_string(tp.max_at_once) +
         " at once, " + std::to_string(tp.enemy_count) + " enemies";
}

std::string wave_and_enemies_words(const TriggerPoint& tp) {
  std::string text = wave_words(tp);
  for (int e = 0; e < tp.enemy_count; e++) text += (e ? "; " : ": ") + enemy_words(tp.enemies[e]);
  return text;
}

std::string thing_words(const Thing& t) {
  std::string text =
      shown(item_name(t.type), t.type) + " at " + place_words(t.x, t.y, t.z) + ", palette " + std::to_string(t.palette);
  if (is_container(t.type) || t.contents != 0) text += ", contains " + shown(item_name(t.contents), t.contents);
  return text;
}

}  // namespace grimlot::map_tool
