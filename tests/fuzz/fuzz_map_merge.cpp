// libFuzzer entry: three maps cut from one input (two 3-byte big-endian
// lengths, then BASE, OURS and THEIRS) through the three-way merge; the
// merge never crashes, what it gives is written as a file the map reader
// takes back, and every change a side made is in the result or in the
// report: each changed cell, size, name, the music and each attribute, and
// a side's trigger points and things when the other side left them alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "level/map_file.h"
#include "map_tool/engine/map_json.h"
#include "map_tool/engine/map_merge.h"

namespace {

using grimlot::Level;
using grimlot::map_tool::MergeConflict;

// BASE, OURS and THEIRS in that order. The checks below read these levels and the merged one
// directly, so parsing and merging must come first.
Level sides[3];
Level merged;
Level again;
constexpr size_t LENGTH_BYTES = 3;

// The first byte weighs most: 00 01 02 gives 1 * 256 + 2 = 258.
size_t length_at(const uint8_t* p) { return static_cast<size_t>(p[0]) << 16 | static_cast<size_t>(p[1]) << 8 | p[2]; }

void require(bool holds) {
  if (!holds) std::abort();
}

bool reported(const std::vector<MergeConflict>& conflicts, const std::string& field) {
  for (const MergeConflict& c : conflicts)
    if (c.json.value("field", "") == field) return true;
  return false;
}

bool cell_reported(const std::vector<MergeConflict>& conflicts, int row, int column) {
  for (const MergeConflict& c : conflicts) {
    if (c.json.value("field", "") != "tiles") continue;
    const int r = c.json["row"];
    const int col = c.json["column"];
    // The far edges are exclusive: row 2 with height 3 covers rows 2, 3 and 4.
    if (row >= r && row < r + c.json["height"].get<int>() && column >= col && column < col + c.json["width"].get<int>())
      return true;
  }
  return false;
}

// Gives -1 for a place outside the map, which no byte-sized tile can equal. Each level is indexed
// by its own length, as the maps may differ in width.
int cell_of(const Level& l, int row, int column) {
  return row < l.rows && column < l.length ? l.tiles[row * l.length + column] : -1;
}

// Walks the side's own cells, so cells it cut off are left to the size check. Where the base has
// no cell, an empty tile counts as unchanged: with a base 20 long and a side 25 long, an empty
// column 22 is skipped, but a tile painted there must be in the result or reported. If the merged
// map ends before that column, only a report will do.
void check_cells(const Level& base, const Level& side, const std::vector<MergeConflict>& conflicts) {
  for (int row = 0; row < side.rows; row++)
    for (int column = 0; column < side.length; column++) {
      const int b = cell_of(base, row, column);
      const int v = side.tiles[row * side.length + column];
      if (v == (b < 0 ? grimlot::map_tool::EMPTY_TILE : b)) continue;
      require(cell_of(merged, row, column) == v || cell_reported(conflicts, row, column));
    }
}

void check_fields(const Level& base, const Level& side, const std::vector<MergeConflict>& conflicts) {
  // Rows and length are judged as a pair: a result with one from each side needs a report.
  if (side.rows != base.rows || side.length != base.length)
    require((merged.rows == side.rows && merged.length == side.length) || reported(conflicts, "size"));
  if (side.music != base.music) require(merged.music == side.music || reported(conflicts, "music"));
  for (const grimlot::AttributeField& a : grimlot::attribute_fields)
    if (side.*a.field != base.*a.field)
      require(merged.*a.field == side.*a.field ||
              reported(conflicts, "attributes." + grimlot::map_tool::attribute_key(a.label)));
  const struct {
    const char* key;
    char (Level::*field)[grimlot::NAME_BYTES];
  } names[] = {{"tile_set", &Level::tile_set_name},
               {"next_scene", &Level::next_scene_name},
               {"background", &Level::background_name}};
  // All the bytes are compared, so a difference after a terminating zero is a change too.
  for (const auto& n : names)
    if (std::memcmp(side.*n.field, base.*n.field, grimlot::NAME_BYTES) != 0)
      require(std::memcmp(merged.*n.field, side.*n.field, grimlot::NAME_BYTES) == 0 || reported(conflicts, n.key));
}

using Record = std::vector<int>;

// Flattens each point in use to a row of numbers and sorts the rows, so two lists are equal
// whatever slots their points sit in, while duplicates still count.
std::vector<Record> trigger_points(const Level& l) {
  std::vector<Record> out;
  for (const grimlot::TriggerPoint& tp : l.trigger_points) {
    if (tp.x == grimlot::FREE_TRIGGER_X) continue;
    Record r{tp.x, tp.stop_scroll, tp.max_at_once, tp.enemy_count};
    // Takes in every enemy slot, also those past the enemy count, so a difference there makes the
    // points differ.
    for (const grimlot::EnemySlot& e : tp.enemies) r.insert(r.end(), {e.kind, e.entrance, e.difficulty, e.x, e.y, e.z});
    out.push_back(r);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<Record> things(const Level& l) {
  std::vector<Record> out;
  for (int i = 0; i < l.thing_count; i++) {
    const grimlot::Thing& t = l.things[i];
    out.push_back(Record{t.x, t.y, t.z, t.type, t.palette, t.contents});
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A list only one side changed is the merge's, unless a conflict says why not.
template <typename List>
void check_list(List list, const char* field, const std::vector<MergeConflict>& conflicts) {
  const auto b = list(sides[0]);
  for (int s = 1; s < 3; s++) {
    const Level& other = sides[3 - s];
    // With sides at 1 and 2, 3 - s is the other one. Where both changed the list, nothing is asked
    // of it here.
    if (list(sides[s]) != b && list(other) == b) require(list(merged) == list(sides[s]) || reported(conflicts, field));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 * LENGTH_BYTES) return 0;
  const size_t lengths[2] = {length_at(data), length_at(data + LENGTH_BYTES)};
  size_t at = 2 * LENGTH_BYTES;
  for (int i = 0; i < 3; i++) {
    // The third map takes what is left: 100 bytes with lengths 30 and 40 leave 100 - 6 - 70 = 24.
    const size_t n = i < 2 ? lengths[i] : size - at;
    // The position never passes the size, so this subtraction cannot wrap, and the parser gets
    // only bytes inside the input.
    if (n > size - at) return 0;
    if (grimlot::parse_map(data + at, n, sides[i]) != grimlot::MapDamage::NONE) return 0;
    at += n;
  }
  const std::vector<MergeConflict> conflicts = grimlot::map_tool::merge_levels(sides[0], sides[1], sides[2], merged);
  const std::vector<uint8_t> saved = grimlot::encode_map(merged);
  require(grimlot::parse_map(saved.data(), saved.size(), again) == grimlot::MapDamage::NONE);
  // Writing what was read back must give the same bytes, so nothing is lost or altered on the way
  // through the file.
  require(grimlot::encode_map(again) == saved);
  for (int s = 1; s < 3; s++) {
    check_cells(sides[0], sides[s], conflicts);
    check_fields(sides[0], sides[s], conflicts);
  }
  check_list(trigger_points, "trigger_points", conflicts);
  check_list(things, "things", conflicts);
  return 0;
}
