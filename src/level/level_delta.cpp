/*
 * Compares two Level records in three ways: as equal or not, as counts of what differs, and as a
 * byte delta that leads from either state to the other. The first two go field by field and share
 * the same slot comparisons. The delta treats the record as plain bytes, padding included, so two
 * levels that same_level calls equal can still give runs. make_level_delta stores both sides of
 * each run, and apply_level_delta walks the runs in the same order to write one side back.
 */
#include "level/level_delta.h"

#include <algorithm>
#include <cstring>

namespace grimlot {
namespace {

// Differing bytes closer than this join one run: a run's header costs more
// than the equal bytes between.
constexpr size_t RUN_JOIN_GAP = 8;

int same_trigger_point(const TriggerPoint& a, const TriggerPoint& b) {
  if (a.stop_scroll != b.stop_scroll || a.x != b.x || a.max_at_once != b.max_at_once || a.enemy_count != b.enemy_count)
    return 0;
  // Entries past enemy_count are compared too, so leftovers in unused slots count as a difference.
  for (int e = 0; e < ENEMY_SLOTS; e++)
    if (!same_enemy(a.enemies[e], b.enemies[e])) return 0;
  return 1;
}

int same_thing(const Thing& a, const Thing& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.type == b.type && a.palette == b.palette &&
         a.contents == b.contents;
}

const uint8_t* bytes_of(const Level& lvl) { return reinterpret_cast<const uint8_t*>(&lvl); }

}  // namespace

// Field by field, so the padding between fields never counts as a change.
int same_level(const Level& a, const Level& b) {
  if (std::memcmp(a.tiles, b.tiles, sizeof a.tiles) != 0 || a.rows != b.rows || a.length != b.length) return 0;
  for (int t = 0; t < TRIGGER_POINT_SLOTS; t++)
    if (!same_trigger_point(a.trigger_points[t], b.trigger_points[t])) return 0;
  if (std::memcmp(a.tile_set_name, b.tile_set_name, NAME_BYTES) != 0 ||
      std::memcmp(a.next_scene_name, b.next_scene_name, NAME_BYTES) != 0 ||
      std::memcmp(a.background_name, b.background_name, NAME_BYTES) != 0)
    return 0;
  for (const AttributeField& f : attribute_fields)
    if (a.*f.field != b.*f.field) return 0;
  if (a.music != b.music || a.thing_count != b.thing_count) return 0;
  for (int t = 0; t < THING_SLOTS; t++)
    if (!same_thing(a.things[t], b.things[t])) return 0;
  return 1;
}

LevelChanges count_level_changes(const Level& a, const Level& b) {
  LevelChanges c;
  const int rows = std::max(a.rows, b.rows);
  const int length = std::max(a.length, b.length);
  for (int r = 0; r < rows; r++)
    for (int x = 0; x < length; x++) {
      // A cell is read only from a level that has it, and each level packs its rows by its own
      // length. Two rows of 3 against two rows of 4 count the 2 cells of the fourth column; a
      // corner that neither level has is not counted.
      const int in_a = r < a.rows && x < a.length;
      const int in_b = r < b.rows && x < b.length;
      if (in_a != in_b || (in_a && a.tiles[r * a.length + x] != b.tiles[r * b.length + x])) c.cells++;
    }
  for (int t = 0; t < TRIGGER_POINT_SLOTS; t++)
    c.trigger_points += !same_trigger_point(a.trigger_points[t], b.trigger_points[t]);
  for (int t = 0; t < THING_SLOTS; t++) c.things += !same_thing(a.things[t], b.things[t]);
  for (const AttributeField& f : attribute_fields) c.attributes += a.*f.field != b.*f.field;
  c.attributes += std::memcmp(a.tile_set_name, b.tile_set_name, NAME_BYTES) != 0;
  c.attributes += std::memcmp(a.next_scene_name, b.next_scene_name, NAME_BYTES) != 0;
  c.attributes += std::memcmp(a.background_name, b.background_name, NAME_BYTES) != 0;
  c.attributes += a.music != b.music;
  return c;
}

LevelDelta make_level_delta(const Level& before, const Level& after) {
  LevelDelta delta;
  const uint8_t* b = bytes_of(before);
  const uint8_t* a = bytes_of(after);
  const size_t size = sizeof(Level);
  size_t i = 0;
  while (i < size) {
    if (a[i] == b[i]) {
      i++;
      continue;
    }
    const size_t start = i;
    size_t end = i + 1;  // one past the last differing byte of the run
    // The gap is measured from `end`, which moves with each difference found. With differences at
    // bytes 10 and 18, end is 11 and 18 - 11 = 7 is below 8, so one run of 9 bytes covers both;
    // one at 19 would start a new run.
    for (size_t j = end; j < size && j - end < RUN_JOIN_GAP; j++)
      if (a[j] != b[j]) end = j + 1;
    delta.runs.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(end - start)});
    delta.before.insert(delta.before.end(), b + start, b + end);
    delta.after.insert(delta.after.end(), a + start, a + end);
    i = end;
  }
  // The history keeps many deltas: none of them keeps room it does not use.
  delta.runs.shrink_to_fit();
  delta.before.shrink_to_fit();
  delta.after.shrink_to_fit();
  return delta;
}

// `lvl` must hold the delta's other state, because bytes outside the runs stay as they are.
void apply_level_delta(Level& lvl, const LevelDelta& delta, int to_after) {
  uint8_t* out = reinterpret_cast<uint8_t*>(&lvl);
  const std::vector<uint8_t>& source = to_after ? delta.after : delta.before;
  size_t pos = 0;
  for (const LevelDelta::Run& run : delta.runs) {
    std::memcpy(out + run.offset, source.data() + pos, run.length);
    pos += run.length;
  }
}

size_t level_delta_bytes(const LevelDelta& delta) {
  return sizeof delta + delta.runs.capacity() * sizeof(LevelDelta::Run) + delta.before.capacity() +
         delta.after.capacity();
}

}  // namespace grimlot
