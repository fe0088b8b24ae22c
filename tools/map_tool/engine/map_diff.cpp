// The matching and wording that diff's text and picture share.
#include "map_tool/engine/map_diff.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "map_tool/engine/map_words.h"

namespace grimlot::map_tool {

// Pairs the trigger points and things of two maps and puts their differences into words. The
// matchers fill an array with one entry per slot of the first map, holding a slot of the second or
// -1, and claim a slot of the second map at most once. The wording functions take a pair of
// records, or both whole maps, and build their text field by field, leaving out what has not
// changed. Nothing is kept between calls.
bool same_wave(const TriggerPoint& a, const TriggerPoint& b) {
  if (a.stop_scroll != b.stop_scroll || a.max_at_once != b.max_at_once || a.enemy_count != b.enemy_count) return false;
  for (int e = 0; e < a.enemy_count; e++)
    if (!same_enemy(a.enemies[e], b.enemies[e])) return false;
  return true;
}

bool same_thing(const Thing& a, const Thing& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.type == b.type && a.palette == b.palette &&
         a.contents == b.contents;
}

// Pairs in three passes, each in slot order: the same wave at the same x,
// then any wave at that x, then the same wave moved to the nearest other x,
// so a wave renumbered by a deletion before it is still the same wave.
void match_trigger_points(const Level& a, const Level& b, int match[TRIGGER_POINT_SLOTS]) {
  // Shared by all three passes, so two waves of a cannot pair with one wave of b.
  bool b_matched[TRIGGER_POINT_SLOTS] = {};
  std::fill(match, match + TRIGGER_POINT_SLOTS, -1);
  auto pass = [&](auto pairs, bool nearest) {
    for (int i = 0; i < TRIGGER_POINT_SLOTS; i++) {
      const TriggerPoint& p = a.trigger_points[i];
      // A free slot of a keeps the -1 from the fill, and a slot paired by an earlier pass is left
      // alone.
      if (p.x == FREE_TRIGGER_X || match[i] >= 0) continue;
      int best = -1;
      for (int j = 0; j < TRIGGER_POINT_SLOTS; j++) {
        const TriggerPoint& q = b.trigger_points[j];
        if (b_matched[j] || q.x == FREE_TRIGGER_X || !pairs(p, q)) continue;
        // The strict comparison keeps the lower slot on a tie. For p.x 100 and candidates at 160
        // and 80 the distances are 60 and 20, so the one at 80 wins.
        if (best < 0 || (nearest && std::abs(q.x - p.x) < std::abs(b.trigger_points[best].x - p.x))) best = j;
        if (!nearest) break;
      }
      if (best < 0) continue;
      match[i] = best;
      b_matched[best] = true;
    }
  };
  pass([](const TriggerPoint& p, const TriggerPoint& q) { return p.x == q.x && same_wave(p, q); }, false);
  pass([](const TriggerPoint& p, const TriggerPoint& q) { return p.x == q.x; }, false);
  // This pass has to run last: a nearest search before the other two could claim a wave that still
  // stands at its own x.
  pass([](const TriggerPoint& p, const TriggerPoint& q) { return same_wave(p, q); }, true);
}

// Identical records claim their partners before the looser search by type, so a thing that stayed
// put is not taken by one that moved. Entries of match past a.thing_count stay -1.
bool match_things(const Level& a, const Level& b, int match[THING_SLOTS]) {
  bool b_done[THING_SLOTS] = {};
  std::fill(match, match + THING_SLOTS, -1);
  for (int i = 0; i < a.thing_count; i++)
    for (int j = 0; j < b.thing_count && match[i] < 0; j++)
      if (!b_done[j] && same_thing(a.things[i], b.things[j])) {
        match[i] = j;
        b_done[j] = true;
      }
  for (int i = 0; i < a.thing_count; i++) {
    if (match[i] >= 0) continue;
    int best = -1;
    for (int j = 0; j < b.thing_count; j++) {
      if (b_done[j] || b.things[j].type != a.things[i].type) continue;
      if (best < 0 || std::abs(b.things[j].x - a.things[i].x) < std::abs(b.things[best].x - a.things[i].x)) best = j;
    }
    if (best >= 0) {
      match[i] = best;
      b_done[best] = true;
    }
  }
  bool reordered = false;
  // Walks the partners in a's order and looks for a step back. Partners 0, 2, 1 give true because
  // 1 is below 2; 0, -1, 1 give false because removed things are skipped.
  for (int i = 0, last = -1; i < a.thing_count; i++) {
    if (match[i] < 0) continue;
    reordered = reordered || match[i] < last;
    last = match[i];
  }
  return reordered;
}

namespace {

std::string yes_no(int v) { return v ? "yes" : "no"; }

// Compares the words, not the raw values, and puts a comma only between entries: "x 100 -> 120"
// when words is empty, ", enemies 2 -> 3" after it.
void add_change(std::string& words, const std::string& what, const std::string& from, const std::string& to) {
  if (from != to) words += (words.empty() ? "" : ", ") + what + " " + from + " -> " + to;
}

std::string enemy_change_words(const EnemySlot& e, const EnemySlot& f) {
  std::string words;
  add_change(words, "kind", shown(kind_name(e.kind), e.kind), shown(kind_name(f.kind), f.kind));
  add_change(words, "entrance", shown(entrance_name(e.entrance), e.entrance),
             shown(entrance_name(f.entrance), f.entrance));
  add_change(words, "difficulty", shown(difficulty_name(e.difficulty), e.difficulty),
             shown(difficulty_name(f.difficulty), f.difficulty));
  add_change(words, "place", place_words(e.x, e.y, e.z), place_words(f.x, f.y, f.z));
  return words;
}

}  // namespace

std::vector<std::string> wave_change_lines(const TriggerPoint& p, const TriggerPoint& q) {
  std::string words;
  add_change(words, "x", std::to_string(p.x), std::to_string(q.x));
  add_change(words, "stop scroll", yes_no(p.stop_scroll), yes_no(q.stop_scroll));
  add_change(words, "at most at once", std::to_string(p.max_at_once), std::to_string(q.max_at_once));
  add_change(words, "enemies", std::to_string(p.enemy_count), std::to_string(q.enemy_count));
  // This entry is there even when empty, so callers find the enemy lines from index 1 on.
  std::vector<std::string> lines{words};
  // Runs to the larger count, and both count tests come before same_enemy so that entries past
  // either count are not compared. With counts 2 and 3, enemy #2 is told as added.
  for (int e = 0; e < std::max(p.enemy_count, q.enemy_count); e++) {
    const std::string enemy = "enemy #" + std::to_string(e);
    if (e >= q.enemy_count)
      lines.push_back(enemy + " removed: " + enemy_words(p.enemies[e]));
    else if (e >= p.enemy_count)
      lines.push_back(enemy + " added: " + enemy_words(q.enemies[e]));
    else if (!same_enemy(p.enemies[e], q.enemies[e]))
      lines.push_back(enemy + ": " + enemy_change_words(p.enemies[e], q.enemies[e]));
  }
  return lines;
}

std::string thing_change_words(const Thing& a, const Thing& b) {
  std::string words;
  add_change(words, "type", shown(item_name(a.type), a.type), shown(item_name(b.type), b.type));
  add_change(words, "place", place_words(a.x, a.y, a.z), place_words(b.x, b.y, b.z));
  add_change(words, "palette", std::to_string(a.palette), std::to_string(b.palette));
  add_change(words, "contents", a.contents ? shown(item_name(a.contents), a.contents) : "nothing",
             b.contents ? shown(item_name(b.contents), b.contents) : "nothing");
  return words;
}

std::vector<std::string> header_change_lines(const Level& a, const Level& b) {
  std::vector<std::string> lines;
  if (a.rows != b.rows || a.length != b.length)
    lines.push_back("size: " + std::to_string(a.rows) + " rows of " + std::to_string(a.length) + " blocks -> " +
                    std::to_string(b.rows) + " rows of " + std::to_string(b.length) + " blocks");
  const struct {
    const char* what;
    const char* a;
    const char* b;
  } names[] = {{"tile set", a.tile_set_name, b.tile_set_name},
               {"next scene", a.next_scene_name, b.next_scene_name},
               {"background", a.background_name, b.background_name}};
  // The comparison covers the whole buffer, so bytes after a name's first zero count as a
  // difference too.
  for (const auto& n : names)
    if (std::memcmp(n.a, n.b, NAME_BYTES) != 0)
      lines.push_back(std::string(n.what) + ": " + name_shown(n.a) + " -> " + name_shown(n.b));
  if (a.music != b.music) lines.push_back("music: " + music_words(a.music) + " -> " + music_words(b.music));
  for (const AttributeField& f : attribute_fields)
    if (a.*f.field != b.*f.field)
      lines.push_back(std::string(f.label) + ": " + std::to_string(a.*f.field) + " -> " + std::to_string(b.*f.field));
  return lines;
}

}  // namespace grimlot::map_tool
