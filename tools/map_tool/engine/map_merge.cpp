// The three-way merge of a whole map: size, cells, names, music and
// attributes here; trigger points and things in merge_objects.
#include "map_tool/engine/map_merge.h"

#include <cstring>
#include <map>
#include <utility>

#include "map_tool/engine/map_words.h"
#include "map_tool/engine/merge_objects.h"

namespace grimlot::map_tool {
namespace {

// Merges two edited maps against their common base and lists what could not be settled. For a
// size, cell, name, music or attribute, pick chooses a side, and where it reports a conflict the
// result keeps ours's value and a MergeConflict records all three. Trigger points and things are
// merged first, because whether ours placed something past theirs's end decides if theirs's
// smaller size can be taken. The cells are then merged within the chosen size, and cells that fall
// outside it are reported separately.
MergeConflict conflict(const std::string& what, const std::string& base, const std::string& ours,
                       const std::string& theirs, Json json) {
  return MergeConflict{what + ": " + three(base, ours, theirs), std::move(json)};
}

bool same_name(const char* a, const char* b) { return std::memcmp(a, b, NAME_BYTES) == 0; }

// Negative, so it cannot equal a tile, which is stored as uint8_t.
constexpr int NO_CELL = -1;

// The index uses the level's own length, since the same row and column lie at different indexes in
// maps of different length. Only the upper ends are checked, so row and column must not be
// negative.
int cell_of(const Level& l, int row, int column) {
  return row < l.rows && column < l.length ? l.tiles[row * l.length + column] : NO_CELL;
}

// The base's tile of a cell, empty past the base's end.
int base_tile(const Level& base, int row, int column) {
  const int b = cell_of(base, row, column);
  return b == NO_CELL ? EMPTY_TILE : b;
}

// One disputed cell. The three tiles may be NO_CELL where that map does not reach; same_sides
// leaves the base out on purpose, as say_cells tracks it separately.
struct Cell {
  int row;
  int column;
  int base;
  int ours;
  int theirs;
  bool same_sides(const Cell& c) const { return ours == c.ours && theirs == c.theirs; }
};

std::string tile_text(int tile) { return tile == NO_CELL ? "none" : std::to_string(tile); }
Json tile_json(int tile) { return tile == NO_CELL ? Json(nullptr) : Json(tile); }

// The cells (in order of rows, then columns) grouped into rectangles, each
// grown right and then down over cells not yet said; a block where each
// side holds one tile names the tiles (the base's too when it holds one),
// another lists each cell in the JSON.
void say_cells(const std::vector<Cell>& cells, const std::string& where, const char* json_where, bool markable,
               std::vector<MergeConflict>& out) {
  // Finds a cell's index by its place, so neighbours can be looked up in a list that has gaps.
  std::map<std::pair<int, int>, size_t> at;
  for (size_t i = 0; i < cells.size(); i++) at[{cells[i].row, cells[i].column}] = i;
  std::vector<char> said(cells.size(), 0);
  auto unsaid = [&](int row, int column) {
    const auto it = at.find({row, column});
    return it != at.end() && !said[it->second];
  };
  for (size_t i = 0; i < cells.size(); i++) {
    if (said[i]) continue;
    // Given the sorted order, the first cell not yet said is the top left corner of its block.
    const Cell& first = cells[i];
    int width = 1;
    while (unsaid(first.row, first.column + width)) width++;
    int height = 1;
    // A row is added only when all its cells are there; full turns false otherwise and height
    // stays. With columns 3 to 5 in row 0 and 3 to 4 in row 1, the first block is 3 by 1 and row 1
    // becomes a block of its own.
    for (bool full = true; full; height += full) {
      for (int c = 0; c < width && full; c++) full = unsaid(first.row + height, first.column + c);
    }
    bool uniform = true;
    bool base_uniform = true;
    Json each = Json::array();
    for (int r = 0; r < height; r++)
      for (int c = 0; c < width; c++) {
        const size_t k = at[{first.row + r, first.column + c}];
        said[k] = 1;
        const Cell& cell = cells[k];
        uniform = uniform && cell.same_sides(first);
        base_uniform = base_uniform && cell.base == first.base;
        // The order is column, row, base, ours, theirs, with the column ahead of the row.
        each.push_back(
            Json::array({cell.column, cell.row, tile_json(cell.base), tile_json(cell.ours), tile_json(cell.theirs)}));
      }
    const int count = width * height;
    std::string text = count == 1 ? "cell column " + std::to_string(first.column) + ", row " + std::to_string(first.row)
                                  : "cells columns " + std::to_string(first.column) + " to " +
                                        std::to_string(first.column + width - 1) + ", rows " +
                                        std::to_string(first.row) + " to " + std::to_string(first.row + height - 1);
    text += where + ": ";
    Json json{{"field", "tiles"}, {"column", first.column}, {"row", first.row}, {"width", width}, {"height", height}};
    if (*json_where) json["where"] = json_where;
    if (uniform) {
      text += three(base_uniform ? tile_text(first.base) : "tiles that differ from cell to cell", tile_text(first.ours),
                    tile_text(first.theirs));
      // A null base has two meanings: no cell in the base, or base tiles that differ. In the
      // second case "cells" is present and lists them.
      json["base"] = base_uniform ? tile_json(first.base) : Json(nullptr);
      json["ours"] = tile_json(first.ours);
      json["theirs"] = tile_json(first.theirs);
      if (!base_uniform) json["cells"] = std::move(each);
    } else {
      text += std::to_string(count) + " cells whose tiles differ from cell to cell (--json lists each)";
      json["cells"] = std::move(each);
    }
    MergeConflict c{text, std::move(json)};
    // The rectangle is set only when the cells exist in the merged map, so that the place can be
    // marked there.
    if (markable) {
      c.column = first.column;
      c.row = first.row;
      c.width = width;
      c.height = height;
    }
    out.push_back(std::move(c));
  }
}

// The cells `side` changed that lie outside `shape`, as Cells with the
// other side's tile "none".
std::vector<Cell> changed_outside(const Level& base, const Level& side, const Level& shape, bool side_is_ours) {
  std::vector<Cell> out;
  for (int row = 0; row < side.rows; row++)
    for (int column = 0; column < side.length; column++) {
      if (cell_of(shape, row, column) != NO_CELL) continue;
      const int tile = side.tiles[row * side.length + column];
      // Past the base's end a tile is compared with EMPTY_TILE, so a map that merely grew by empty
      // cells has no changes to report.
      if (tile == base_tile(base, row, column)) continue;
      // Fetched again without the substitute, so the report says "none" where the base has no
      // cell.
      const int b = cell_of(base, row, column);
      out.push_back(side_is_ours ? Cell{row, column, b, tile, NO_CELL} : Cell{row, column, b, NO_CELL, tile});
    }
  return out;
}

void merge_size_and_cells(const Level& base, const Level& ours, const Level& theirs, bool ours_placed_past, Level& out,
                          std::vector<MergeConflict>& conflicts) {
  auto size_of = [](const Level& l) { return std::make_pair(l.rows, l.length); };
  auto size_text = [](const Level& l) {
    return std::to_string(l.rows) + " rows of " + std::to_string(l.length) + " blocks";
  };
  auto size_json = [](const Level& l) { return Json{{"rows", l.rows}, {"length", l.length}}; };
  // Rows and length are picked as one pair, so the result does not mix the rows of one side with
  // the length of the other.
  Pick size = pick(size_of(base), size_of(ours), size_of(theirs));
  std::vector<Cell> ours_past;
  if (size == Pick::THEIRS) ours_past = changed_outside(base, ours, theirs, true);
  std::string why;
  // Taking theirs's size would cut off work done in ours. Turning the pick into a conflict keeps
  // ours's size, and with it those cells.
  if (size == Pick::THEIRS && (!ours_past.empty() || ours_placed_past)) {
    size = Pick::CONFLICT;
    why = "; ours changed what lies past theirs's new end";
  }
  const Level& shaped = size == Pick::THEIRS ? theirs : ours;
  // The loop below fills only rows times length cells; the rest of the buffer must not keep old
  // tiles.
  std::memset(out.tiles, 0, sizeof out.tiles);
  out.rows = shaped.rows;
  out.length = shaped.length;
  if (size == Pick::CONFLICT)
    conflicts.push_back(MergeConflict{
        "size: " + three(size_text(base), size_text(ours), size_text(theirs)) + why,
        Json{{"field", "size"}, {"base", size_json(base)}, {"ours", size_json(ours)}, {"theirs", size_json(theirs)}}});
  // A side without the cell left it as the base has it.
  std::vector<Cell> clashes;
  for (int row = 0; row < out.rows; row++)
    for (int column = 0; column < out.length; column++) {
      const int b = base_tile(base, row, column);
      const int o = cell_of(ours, row, column);
      const int t = cell_of(theirs, row, column);
      // Where ours has no cell, ov equals b and ours counts as unchanged; tv does the same for
      // theirs. A clash therefore needs a real tile on both sides.
      const int ov = o == NO_CELL ? b : o;
      const int tv = t == NO_CELL ? b : t;
      const Pick p = pick(b, ov, tv);
      out.tiles[row * out.length + column] = static_cast<uint8_t>(p == Pick::THEIRS ? tv : ov);
      if (p == Pick::CONFLICT) clashes.push_back(Cell{row, column, cell_of(base, row, column), o, t});
    }
  say_cells(clashes, "", "", true, conflicts);
  // These cells can be marked: a list that is not empty has forced the size conflict above, so the
  // merged map has ours's shape.
  say_cells(ours_past, ", past theirs's new end", "past_theirs_end", true, conflicts);
  // Needs out's size to be set already. The cells lie outside the merged map, so they cannot be
  // marked; when theirs's size was taken the list is empty.
  say_cells(changed_outside(base, theirs, out, false), ", past ours's new end", "past_ours_end", false, conflicts);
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
    // The comparison is passed in because these are pointers, and plain equality would compare
    // addresses instead of names.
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
  // Goes through the same table as the JSON form, and the "field" path uses attribute_key so that
  // it names the attribute as the JSON does.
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

}  // namespace

std::vector<MergeConflict> merge_levels(const Level& base, const Level& ours, const Level& theirs, Level& out) {
  // Collected apart because these merges run first but are reported last, after the size, cells,
  // names and attributes.
  std::vector<MergeConflict> objects;
  bool ours_placed_past = false;
  merge_trigger_points(base, ours, theirs, out, objects, ours_placed_past);
  merge_things(base, ours, theirs, out, objects, ours_placed_past);
  std::vector<MergeConflict> conflicts;
  merge_size_and_cells(base, ours, theirs, ours_placed_past, out, conflicts);
  merge_names_music_attributes(base, ours, theirs, out, conflicts);
  conflicts.insert(conflicts.end(), objects.begin(), objects.end());
  return conflicts;
}

void make_empty_level(Level& out) {
  // Must come first, as it would wipe the values set below. It leaves the size and thing_count at
  // 0, while free trigger points and unused things need markings other than zero.
  std::memset(&out, 0, sizeof out);
  for (TriggerPoint& tp : out.trigger_points) free_trigger_point(tp);
  for (Thing& t : out.things) t = Thing{NOWHERE, NOWHERE, NOWHERE, 0, 0, 0};
}

}  // namespace grimlot::map_tool
