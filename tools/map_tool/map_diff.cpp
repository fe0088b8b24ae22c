// The matching and wording that diff's text and picture share.
#include "map_tool/map_diff.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "map_tool/map_words.h"

namespace grimlot::map_tool {

// Leaves x out, because match_trigger_points pairs points by x in the first place. The counts are
// compared before the loop, so a's count bounds b's slots as well, and enemies past the count are
// ignored.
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

// Sets match[i] to b's slot for a's slot i, or to -1 for a free or unpaired one. Points at the
// same x pair in slot order: with x 100 in a's slots 2 and 5 and b's 0 and 3, match[2] is 0 and
// match[5] is 3.
void match_trigger_points(const Level& a, const Level& b, int match[TRIGGER_POINT_SLOTS]) {
  bool b_matched[TRIGGER_POINT_SLOTS] = {};
  for (int i = 0; i < TRIGGER_POINT_SLOTS; i++) {
    match[i] = -1;
    const TriggerPoint& p = a.trigger_points[i];
    if (p.x == FREE_TRIGGER_X) continue;
    for (int j = 0; j < TRIGGER_POINT_SLOTS && match[i] < 0; j++)
      if (!b_matched[j] && b.trigger_points[j].x == p.x) match[i] = j;
    if (match[i] >= 0) b_matched[match[i]] = true;
  }
}

bool match_things(const Level& a, const Level& b, int match[THING_SLOTS]) {
  bool b_done[THING_SLOTS] = {};
  std::fill(match, match + THING_SLOTS, -1);
  // Identical things pair first. If the looser pass below ran before this, a moved thing could
  // take the partner of an unchanged one.
  for (int i = 0; i < a.thing_count; i++)
    for (int j = 0; j < b.thing_count && match[i] < 0; j++)
      if (!b_done[j] && same_thing(a.things[i], b.things[j])) {
        match[i] = j;
        b_done[j] = true;
      }
  // What is left pairs with the nearest free thing of its type, by x alone. The strict < gives a
  // tie to the lower index: for x 10, candidates at 4 and 16 yield the first of the two.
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
  // Matches that do not ascend mean a new order: 0, 2, 1 sets the flag at 1, since the last was 2.
  // Unmatched things are skipped, so a removal alone does not set it.
  for (int i = 0, last = -1; i < a.thing_count; i++) {
    if (match[i] < 0) continue;
    reordered = reordered || match[i] < last;
    last = match[i];
  }
  return reordered;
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
  // All NAME_BYTES are compared, so a difference behind a terminating zero counts as a change too.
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
