/*
 * Walks a level and gathers warnings as text, without changing the level or stopping at the first
 * problem. level_problems owns the list and hands it to the checks for spots, waves, things and
 * files in turn; they append to it, so the order of the calls is the order of the output. Each
 * entry carries its place beside the text: the slot or index, the wave entry and the level x where
 * these apply. Numbers are tested against the sizes of the editor's tables, and names against the
 * files in the working directory.
 */
#include "level/level_problems.h"

#include <algorithm>
#include <cstring>

#include "level/file_names.h"
#include "level/game_tables.h"
#include "level/pcx_check.h"
#include "level/sprite_frames.h"

namespace grimlot {
namespace {

constexpr int TRANSPARENCY_MAX = 1;  // off or on
constexpr int THING_PALETTES = REMAP_PALETTES;

LevelProblem of_level(const std::string& text) { return LevelProblem{text, ProblemPlace::LEVEL, -1, -1, 0}; }

// `table` is a phrase that completes the sentence: "music", 9, "a music track" and a count of 8
// give "music 9 is not a music track (0..7)".
std::string out_of_table(const std::string& what, int value, const char* table, int count) {
  return what + " " + std::to_string(value) + " is not " + table + " (0.." + std::to_string(count - 1) + ")";
}

std::string depth_band(const Level& lvl) {
  return std::to_string(lvl.top_end_z) + ".." + std::to_string(lvl.bottom_end_z);
}

// `enemy` is the ready-made start of each text; one enemy can add several texts, which check_waves
// then ties to its slot and wave entry.
void check_enemy(const Level& lvl, const EnemySlot& s, const std::string& enemy, std::vector<std::string>& out) {
  if (s.kind >= ENEMY_KINDS) out.push_back(enemy + out_of_table("kind", s.kind, "in the enemy roster", ENEMY_KINDS));
  // The range test must come first, because the z warning indexes entrance_short_names with the
  // entrance. An enemy with an unknown entrance gets no z warning.
  if (s.entrance >= ENTRANCE_COUNT) {
    out.push_back(enemy + out_of_table("entrance", s.entrance, "an entrance type", ENTRANCE_COUNT));
  } else if (!in_depth_band(lvl, s.z) && !enters_from_depth(s.entrance, s.z, lvl)) {
    out.push_back(enemy + "z " + std::to_string(s.z) + " lies outside the depth band " + depth_band(lvl) + " and a " +
                  entrance_short_names[s.entrance] + " enemy does not come in from there");
  }
  if (s.difficulty >= DIFFICULTIES)
    out.push_back(enemy + out_of_table("difficulty", s.difficulty, "a difficulty", DIFFICULTIES));
}

void check_waves(const Level& lvl, std::vector<LevelProblem>& out) {
  // Serves the text alone, where a negative result is shown as 0; trigger_point_in_reach makes the
  // decision.
  const int last_scroll = std::max(last_scroll_x(lvl.length, GAME_SCREEN_WIDTH), 0);
  for (int t = 0; t < TRIGGER_POINT_SLOTS; t++) {
    const TriggerPoint& tp = lvl.trigger_points[t];
    if (tp.x == FREE_TRIGGER_X) continue;
    const std::string where = "trigger point " + std::to_string(t);
    if (!trigger_point_in_reach(tp.x, lvl.length))
      out.push_back({where + " at x " + std::to_string(tp.x) + " lies beyond the last scroll position " +
                         std::to_string(last_scroll),
                     ProblemPlace::TRIGGER_POINT, t, -1, tp.x});
    // Entries past enemy_count are left out. The count must not exceed ENEMY_SLOTS, which
    // parse_map ensures for a map it accepts.
    for (int e = 0; e < tp.enemy_count; e++) {
      std::vector<std::string> texts;
      check_enemy(lvl, tp.enemies[e], where + ", enemy " + std::to_string(e) + ": ", texts);
      for (const std::string& text : texts) out.push_back({text, ProblemPlace::TRIGGER_POINT, t, e, tp.x});
    }
  }
}

void check_things(const Level& lvl, std::vector<LevelProblem>& out) {
  // The last pixel inside the level: 20 columns of 16 pixels end at x 319.
  const int right_end = lvl.length * BLOCK_SIZE - 1;
  // Relies on thing_count being at most THING_SLOTS, as it is after parse_map.
  for (int i = 0; i < lvl.thing_count; i++) {
    const Thing& t = lvl.things[i];
    const std::string where = "thing " + std::to_string(i) + ": ";
    std::vector<std::string> texts;
    if (t.type >= ITEM_KINDS) texts.push_back(where + out_of_table("type", t.type, "an item type", ITEM_KINDS));
    if (t.contents >= ITEM_KINDS)
      texts.push_back(where + out_of_table("contents", t.contents, "an item type", ITEM_KINDS));
    if (t.palette >= THING_PALETTES)
      texts.push_back(where + out_of_table("palette", t.palette, "a palette", THING_PALETTES));
    // One text covers both x and z; y is printed with them but not tested.
    if (!thing_in_reach(t.x, lvl.length) || !in_depth_band(lvl, t.z))
      texts.push_back(where + "at (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ", " + std::to_string(t.z) +
                      ") lies outside the level (x 0.." + std::to_string(right_end) + ", z " + depth_band(lvl) + ")");
    for (const std::string& text : texts) out.push_back({text, ProblemPlace::THING, i, -1, t.x});
  }
}

void check_spots(const Level& lvl, std::vector<LevelProblem>& out) {
  const struct {
    const char* name;
    int z;
  } spots[] = {{"start spot", lvl.start_z}, {"walk-to spot", lvl.walk_to_z}};
  for (const auto& s : spots)
    if (!in_depth_band(lvl, s.z))
      out.push_back(of_level(std::string(s.name) + " z " + std::to_string(s.z) + " lies outside the depth band " +
                             depth_band(lvl)));
}

const char* pcx_damage_text(PcxDamage damage) {
  switch (damage) {
    // NONE leaves the switch for the empty text at the end; check_image does not ask for it.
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

std::string file_words(const char* what, const char* name, NameWords name_words) {
  return std::string(what) + " \"" + name_words(name) + "\"";
}

void check_file(const char* what, const char* name, NameWords name_words, std::vector<LevelProblem>& out) {
  if (!file_exists(name)) out.push_back(of_level(file_words(what, name, name_words) + " is not in the map's folder"));
}

// An image in the folder that the editor refuses keeps the previous image
// on screen when the map is loaded.
void check_image(const char* what, const char* name, NameWords name_words, std::vector<LevelProblem>& out) {
  // A missing file is passed over here because check_files has already reported it through
  // check_file.
  if (!file_exists(name)) return;
  ReadStatus read = ReadStatus::OK;
  const PcxDamage damage = check_pcx_file(name, &read);
  // The read status goes first, so a file that could not be read is reported as that and its
  // damage value is not used.
  if (read != ReadStatus::OK)
    out.push_back(of_level(file_words(what, name, name_words) + " cannot be read"));
  else if (damage != PcxDamage::NONE)
    out.push_back(of_level(file_words(what, name, name_words) + " cannot be used: " + pcx_damage_text(damage)));
}

void check_files(const Level& lvl, NameWords name_words, std::vector<LevelProblem>& out) {
  // The next scene may be the marker for none, which names no file to look for. For a real name
  // only the file's existence is tested; its contents are not parsed.
  if (std::strcmp(lvl.next_scene_name, NO_NEXT_SCENE) != 0)
    check_file("next scene", lvl.next_scene_name, name_words, out);
  check_file("tile set", lvl.tile_set_name, name_words, out);
  check_file("background", lvl.background_name, name_words, out);
  check_image("tile set", lvl.tile_set_name, name_words, out);
  check_image("background", lvl.background_name, name_words, out);
}

}  // namespace

bool enters_from_depth(int entrance, int z, const Level& lvl) {
  // Guards the index into entrance_depths, since the function can be called with an unchecked
  // entrance.
  if (entrance < 0 || entrance >= ENTRANCE_COUNT) return false;
  switch (entrance_depths[entrance]) {
    case EntranceDepth::WHERE_IT_STANDS: return false;
    // With a band of 100..200, z 90 passes here and z 210 passes in the case below; the band's own
    // ends, 100 and 200, pass in neither.
    case EntranceDepth::FROM_UPPER_SCREEN: return z < lvl.top_end_z;
    case EntranceDepth::FROM_BOTTOM_OF_SCREEN: return z > lvl.bottom_end_z;
  }
  return false;
}

std::vector<LevelProblem> level_problems(const Level& lvl, NameWords name_words) {
  std::vector<LevelProblem> out;
  if (lvl.transparency > TRANSPARENCY_MAX)
    out.push_back(of_level("transparency " + std::to_string(lvl.transparency) + " is not 0 or 1"));
  if (lvl.music >= MUSIC_COUNT) out.push_back(of_level(out_of_table("music", lvl.music, "a music track", MUSIC_COUNT)));
  check_spots(lvl, out);
  check_waves(lvl, out);
  check_things(lvl, out);
  check_files(lvl, name_words, out);
  return out;
}

}  // namespace grimlot
