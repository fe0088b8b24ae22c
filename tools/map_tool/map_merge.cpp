/*
 * Merges two changed copies of a level against their common base into a fourth level and returns
 * what could not be settled. merge_levels runs the steps one after another; each fills its own
 * part of `out` and appends to one shared conflict list. Single values, cells, names and trigger
 * points are decided by pick, while things are merged as counted records without an identity. A
 * conflict keeps our value, so `out` is filled in even when conflicts are returned. `out` must not
 * be one of the three inputs, because its tiles are cleared before theirs are read.
 */
#include "map_tool/map_merge.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>

#include "map_tool/map_words.h"

namespace grimlot::map_tool {
namespace {

// Which value a three-way merge takes; CONFLICT keeps OURS.
enum class Pick { OURS, THEIRS, CONFLICT };

// Equal sides are tested first, so the same change made twice is no conflict. With base 1: ours 2
// and theirs 2 give OURS, ours 2 and theirs 1 OURS, ours 1 and theirs 3 THEIRS, ours 2 and theirs
// 3 CONFLICT.
template <typename T, typename Same>
Pick pick(const T& base, const T& ours, const T& theirs, Same same) {
  if (same(ours, theirs) || same(base, theirs)) return Pick::OURS;
  if (same(base, ours)) return Pick::THEIRS;
  return Pick::CONFLICT;
}

// Compares with ==, which for char pointers would compare addresses; names therefore go through
// the form above with same_name.
template <typename T>
Pick pick(const T& base, const T& ours, const T& theirs) {
  return pick(base, ours, theirs, [](const T& a, const T& b) { return a == b; });
}

std::string three(const std::string& base, const std::string& ours, const std::string& theirs) {
  return "base " + base + ", ours " + ours + ", theirs " + theirs;
}

// The two -1 stand for column and row: only the conflicts of single cells have a place in the map.
MergeConflict conflict(const std::string& what, const std::string& base, const std::string& ours,
                       const std::string& theirs, Json json) {
  return MergeConflict{what + ": " + three(base, ours, theirs), std::move(json), -1, -1};
}

bool same_name(const char* a, const char* b) { return std::memcmp(a, b, NAME_BYTES) == 0; }

// Compares all ENEMY_SLOTS, also those past enemy_count, so a change in an unused slot counts as a
// change of the point.
bool same_trigger_point(const TriggerPoint& a, const TriggerPoint& b) {
  if (a.stop_scroll != b.stop_scroll || a.x != b.x || a.max_at_once != b.max_at_once || a.enemy_count != b.enemy_count)
    return false;
  for (int e = 0; e < ENEMY_SLOTS; e++) {
    const EnemySlot& p = a.enemies[e];
    const EnemySlot& q = b.enemies[e];
    if (p.kind != q.kind || p.entrance != q.entrance || p.difficulty != q.difficulty || p.x != q.x || p.y != q.y ||
        p.z != q.z)
      return false;
  }
  return true;
}

using ThingKey = std::tuple<int, int, int, int, int, int>;
// Holds every field that the merge looks at, so two things with equal keys are interchangeable and
// can simply be counted.
ThingKey thing_key(const Thing& t) { return {t.x, t.y, t.z, t.type, t.palette, t.contents}; }

void merge_size_and_cells(const Level& base, const Level& ours, const Level& theirs, Level& out,
                          std::vector<MergeConflict>& conflicts) {
  auto size_of = [](const Level& l) { return std::make_pair(l.rows, l.length); };
  auto size_text = [](const Level& l) {
    return std::to_string(l.rows) + " rows of " + std::to_string(l.length) + " blocks";
  };
  auto size_json = [](const Level& l) { return Json{{"rows", l.rows}, {"length", l.length}}; };
  // Rows and length are picked as one pair, never mixed from two sides. With base 10 by 100, ours
  // 12 by 100 and theirs 10 by 120, the result is a conflict and 12 by 100 stays, not 12 by 120.
  const Pick size = pick(size_of(base), size_of(ours), size_of(theirs));
  const Level& shaped = size == Pick::THEIRS ? theirs : ours;
  // Clears the whole array, so the part behind rows * length holds zeros whatever `out` held
  // before.
  std::memset(out.tiles, 0, sizeof out.tiles);
  out.rows = shaped.rows;
  out.length = shaped.length;
  if (size == Pick::CONFLICT)
    conflicts.push_back(conflict(
        "size", size_text(base), size_text(ours), size_text(theirs),
        Json{{"field", "size"}, {"base", size_json(base)}, {"ours", size_json(ours)}, {"theirs", size_json(theirs)}}));
  auto inside = [](const Level& l, int row, int column) { return row < l.rows && column < l.length; };
  for (int row = 0; row < out.rows; row++)
    for (int column = 0; column < out.length; column++) {
      // The cell's index depends on each level's own length: row 2, column 3 is 203 in a level 100
      // long but 243 in one 120 long. That is why every level is indexed separately below.
      uint8_t& cell = out.tiles[row * out.length + column];
      cell = shaped.tiles[row * shaped.length + column];
      // A cell missing from one of the three has no three values to compare. It keeps the value of
      // the level that gave the size, and no conflict is reported for it.
      if (!inside(base, row, column) || !inside(ours, row, column) || !inside(theirs, row, column)) continue;
      // Held as int so that the text and the JSON show numbers and not characters; the cast back
      // loses nothing.
      const int b = base.tiles[row * base.length + column];
      const int o = ours.tiles[row * ours.length + column];
      const int t = theirs.tiles[row * theirs.length + column];
      const Pick p = pick(b, o, t);
      cell = static_cast<uint8_t>(p == Pick::THEIRS ? t : o);
      if (p != Pick::CONFLICT) continue;
      conflicts.push_back(MergeConflict{
          "cell column " + std::to_string(column) + ", row " + std::to_string(row) + ": " +
              three(std::to_string(b), std::to_string(o), std::to_string(t)),
          Json{{"field", "tiles"}, {"column", column}, {"row", row}, {"base", b}, {"ours", o}, {"theirs", t}}, column,
          row});
    }
}

void merge_names_music_attributes(const Level& base, const Level& ours, const Level& theirs, Level& out,
                                  std::vector<MergeConflict>& conflicts) {
  const struct {
    const char* label;
    const char* key;
    char (Level::*field)[NAME_BYTES];
  } names[] = {{"tile set", "tile_set", &Level::tile_set_name},
               {"next scene", "next_scene", &Level::next_scene_name},
               {"background", "background", &Level::background_name}};
  for (const auto& n : names) {
    const char* b = base.*n.field;
    const char* o = ours.*n.field;
    const char* t = theirs.*n.field;
    // same_name has to be passed here: without it pick would compare the three addresses, which
    // differ, and report a conflict for every name.
    const Pick p = pick(b, o, t, same_name);
    std::memcpy(out.*n.field, p == Pick::THEIRS ? t : o, NAME_BYTES);
    if (p == Pick::CONFLICT)
      conflicts.push_back(conflict(
          n.label, name_shown(b), name_shown(o), name_shown(t),
          Json{{"field", n.key}, {"base", name_to_json(b)}, {"ours", name_to_json(o)}, {"theirs", name_to_json(t)}}));
  }
  const Pick music = pick(base.music, ours.music, theirs.music);
  out.music = music == Pick::THEIRS ? theirs.music : ours.music;
  if (music == Pick::CONFLICT)
    conflicts.push_back(
        conflict("music", music_words(base.music), music_words(ours.music), music_words(theirs.music),
                 Json{{"field", "music"}, {"base", base.music}, {"ours", ours.music}, {"theirs", theirs.music}}));
  // The label words the message, while the JSON names the field by attribute_key, after the prefix
  // "attributes.".
  for (const AttributeField& a : attribute_fields) {
    const Pick p = pick(base.*a.field, ours.*a.field, theirs.*a.field);
    out.*a.field = p == Pick::THEIRS ? theirs.*a.field : ours.*a.field;
    if (p == Pick::CONFLICT)
      conflicts.push_back(conflict(a.label, std::to_string(base.*a.field), std::to_string(ours.*a.field),
                                   std::to_string(theirs.*a.field),
                                   Json{{"field", "attributes." + attribute_key(a.label)},
                                        {"base", base.*a.field},
                                        {"ours", ours.*a.field},
                                        {"theirs", theirs.*a.field}}));
  }
}

// A trigger point is its x; a second one at the same x (which only another
// program writes) is told from the first by its place among them.
using TriggerKey = std::pair<int, int>;
using TriggerPoints = std::map<TriggerKey, const TriggerPoint*>;

// Slots with x 50, 80 and 50 get the keys (50, 0), (80, 0) and (50, 1). The values point into the
// level, which must therefore outlive the map.
TriggerPoints trigger_points_of(const Level& l) {
  TriggerPoints out;
  std::map<int, int> seen;
  for (const TriggerPoint& tp : l.trigger_points)
    if (tp.x != FREE_TRIGGER_X) out[{tp.x, seen[tp.x]++}] = &tp;
  return out;
}

std::string trigger_point_text(const TriggerPoint* tp) { return tp ? wave_and_enemies_words(*tp) : "none"; }

Json trigger_point_json(const TriggerPoint* tp) {
  if (!tp) return Json(nullptr);
  Json enemies = Json::array();
  for (int e = 0; e < tp->enemy_count; e++) {
    const EnemySlot& s = tp->enemies[e];
    enemies.push_back(Json{
        {"kind", s.kind}, {"entrance", s.entrance}, {"difficulty", s.difficulty}, {"x", s.x}, {"y", s.y}, {"z", s.z}});
  }
  return Json{{"stop_scroll", tp->stop_scroll},
              {"max_at_once", tp->max_at_once},
              {"enemy_count", tp->enemy_count},
              {"enemies", std::move(enemies)}};
}

void merge_trigger_points(const Level& base, const Level& ours, const Level& theirs, Level& out,
                          std::vector<MergeConflict>& conflicts) {
  const TriggerPoints b = trigger_points_of(base);
  const TriggerPoints o = trigger_points_of(ours);
  const TriggerPoints t = trigger_points_of(theirs);
  // Serves as an ordered set of the keys found on any side; the 1 means nothing. Its order makes
  // the conflicts and `merged` run by ascending x.
  std::map<TriggerKey, int> keys;
  for (const TriggerPoints* side : {&b, &o, &t})
    for (const auto& entry : *side) keys[entry.first] = 1;
  auto find = [](const TriggerPoints& side, const TriggerKey& key) {
    const auto it = side.find(key);
    return it == side.end() ? nullptr : it->second;
  };
  // A null pointer means that the side has no such point, so adding and deleting are decided like
  // any other change: two nulls are equal, and a null differs from every point.
  auto same = [](const TriggerPoint* p, const TriggerPoint* q) {
    return p == q || (p && q && same_trigger_point(*p, *q));
  };
  std::vector<const TriggerPoint*> merged;
  bool from_theirs = false;
  for (const auto& entry : keys) {
    const TriggerPoint* pb = find(b, entry.first);
    const TriggerPoint* po = find(o, entry.first);
    const TriggerPoint* pt = find(t, entry.first);
    const Pick p = pick(pb, po, pt, same);
    const TriggerPoint* taken = p == Pick::THEIRS ? pt : po;
    from_theirs = from_theirs || p == Pick::THEIRS;
    // When the pick is a deletion, `taken` is null and the point is left out. If ours deleted a
    // point that theirs changed, that is a conflict and it stays deleted.
    if (taken) merged.push_back(taken);
    if (p == Pick::CONFLICT)
      conflicts.push_back(conflict("trigger point at x " + std::to_string(entry.first.first), trigger_point_text(pb),
                                   trigger_point_text(po), trigger_point_text(pt),
                                   Json{{"field", "trigger_points"},
                                        {"x", entry.first.first},
                                        {"base", trigger_point_json(pb)},
                                        {"ours", trigger_point_json(po)},
                                        {"theirs", trigger_point_json(pt)}}));
  }
  // A side that changed no trigger point gives the other side's slots as
  // they are, free ones and all.
  bool ours_unchanged = true;
  // Compared slot by slot, so merely moving our points to other slots counts as a change too.
  for (int i = 0; i < TRIGGER_POINT_SLOTS; i++)
    ours_unchanged = ours_unchanged && same_trigger_point(base.trigger_points[i], ours.trigger_points[i]);
  const Level& kept = ours_unchanged ? theirs : ours;
  std::memcpy(out.trigger_points, kept.trigger_points, sizeof out.trigger_points);
  // If nothing came from theirs, the copy of our slots made above is already the result and keeps
  // its order. Only a real mix goes on to be rebuilt and sorted.
  if (ours_unchanged || !from_theirs) return;
  // Too many points discard the mix as a whole: `out` then holds our slots alone, without the
  // points that were taken from theirs.
  if (merged.size() > static_cast<size_t>(TRIGGER_POINT_SLOTS)) {
    conflicts.push_back(MergeConflict{"trigger points: " + std::to_string(merged.size()) +
                                          " after merging, more than " + std::to_string(TRIGGER_POINT_SLOTS) +
                                          "; ours kept",
                                      Json{{"field", "trigger_points"}, {"count", merged.size()}}, -1, -1});
    return;
  }
  // Overwriting the slots is possible because `merged` points into the inputs, not into `out`.
  // Every slot behind the merged points is freed, or our old ones would remain there.
  for (size_t i = 0; i < static_cast<size_t>(TRIGGER_POINT_SLOTS); i++) {
    if (i < merged.size())
      out.trigger_points[i] = *merged[i];
    else
      free_trigger_point(out.trigger_points[i]);
  }
  sort_trigger_points(out.trigger_points, 0, TRIGGER_POINT_SLOTS - 1);
}

void merge_things(const Level& base, const Level& ours, const Level& theirs, Level& out,
                  std::vector<MergeConflict>& conflicts) {
  auto count = [](const Level& l) {
    std::map<ThingKey, int> n;
    for (int i = 0; i < l.thing_count; i++) n[thing_key(l.things[i])]++;
    return n;
  };
  const std::map<ThingKey, int> b = count(base);
  const std::map<ThingKey, int> o = count(ours);
  const std::map<ThingKey, int> t = count(theirs);
  auto of = [](const std::map<ThingKey, int>& n, const ThingKey& k) {
    const auto it = n.find(k);
    return it == n.end() ? 0 : it->second;
  };
  // How many of each record the merge holds: an identical change once, else
  // each side's change.
  std::map<ThingKey, int> wanted;
  for (const auto* side : {&b, &o, &t})
    for (const auto& entry : *side) {
      const int nb = of(b, entry.first);
      const int no = of(o, entry.first);
      const int nt = of(t, entry.first);
      // With base 1, ours 2 and theirs 3, both sides' additions count: 2 + 3 - 1 = 4. With base 2,
      // ours 1 and theirs 0 the sum is -1, held at 0. A thing moved to two different places is one
      // removal and two additions, so both new ones stay and no conflict is reported.
      wanted[entry.first] = no == nt ? no : std::max(no + nt - nb, 0);
    }
  // OURS's things in OURS's order, then those THEIRS added, in THEIRS's order.
  std::vector<Thing> merged;
  for (const Level* side : {&ours, &theirs})
    for (int i = 0; i < side->thing_count; i++) {
      // The reference uses up a quota shared by both sides. For a count of 4 with 2 in ours and 3
      // in theirs, ours gives its 2 and theirs the first 2 of its own.
      int& left = wanted[thing_key(side->things[i])];
      if (left == 0) continue;
      left--;
      merged.push_back(side->things[i]);
    }
  // A side that changed no thing gives the other side's things as they are.
  bool ours_unchanged = ours.thing_count == base.thing_count;
  // Looks at every slot, also those past thing_count, and at the order, so a mere reordering by
  // ours leads to the merged list below.
  for (int i = 0; ours_unchanged && i < THING_SLOTS; i++)
    ours_unchanged = thing_key(ours.things[i]) == thing_key(base.things[i]);
  const Level& kept = ours_unchanged ? theirs : ours;
  std::memcpy(out.things, kept.things, sizeof out.things);
  out.thing_count = kept.thing_count;
  if (ours_unchanged) return;
  // As with trigger points, too many things drop the merged list entirely; our things are already
  // in `out`.
  if (merged.size() > static_cast<size_t>(THING_SLOTS)) {
    conflicts.push_back(MergeConflict{"things: " + std::to_string(merged.size()) + " after merging, more than " +
                                          std::to_string(THING_SLOTS) + "; ours kept",
                                      Json{{"field", "things"}, {"count", merged.size()}}, -1, -1});
    return;
  }
  for (size_t i = 0; i < merged.size(); i++) out.things[i] = merged[i];
  // Blanks the slots that ours filled and the shorter merge does not: with 10 things in ours and 8
  // merged, slots 8 and 9. The slots behind them stay as ours had them.
  for (size_t i = merged.size(); i < static_cast<size_t>(ours.thing_count); i++)
    out.things[i] = Thing{NOWHERE, NOWHERE, NOWHERE, 0, 0, 0};
  // The size was checked against THING_SLOTS above, so the cast holds as long as that limit is no
  // more than 255.
  out.thing_count = static_cast<uint8_t>(merged.size());
}

}  // namespace

std::vector<MergeConflict> merge_levels(const Level& base, const Level& ours, const Level& theirs, Level& out) {
  std::vector<MergeConflict> conflicts;
  merge_size_and_cells(base, ours, theirs, out, conflicts);
  merge_names_music_attributes(base, ours, theirs, out, conflicts);
  merge_trigger_points(base, ours, theirs, out, conflicts);
  merge_things(base, ours, theirs, out, conflicts);
  return conflicts;
}

}  // namespace grimlot::map_tool
