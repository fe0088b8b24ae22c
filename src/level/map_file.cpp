/*
 * Turns the bytes of a map file into a Level and back. Reading goes through the sections in file
 * order: tile rows ended by markers, then trigger points, names, attributes and music of fixed
 * size, then an optional section of things. One position runs through all of them, and when a
 * section is refused it is left at the place to report. The fixed sections are read without bounds
 * checks of their own, so parse_sections must compare the remaining size before it calls their
 * readers. encode_map writes the same order and must stay in step with the readers.
 */
#include "level/map_file.h"

#include <cstring>

#include "level/byte_order.h"
#include "level/file_names.h"

namespace grimlot {
namespace {

// The bytes from the end of the tile data to the music byte, inclusive.
constexpr size_t BYTES_TO_MUSIC =
    TRIGGER_POINT_SLOTS * TRIGGER_RECORD_BYTES + 3 * NAME_RECORD_BYTES + ATTRIBUTE_BYTES + 1;
// The file holds all thing slots, whatever the count says.
constexpr size_t THING_SECTION_BYTES = THING_SLOTS * THING_RECORD_BYTES;

// Reads fixed sections; every caller has checked that the bytes are there.
struct MapReader {
  const uint8_t* data;
  size_t pos;
  uint8_t u8() { return data[pos++]; }
  int u16() {
    // The position moves first, so the two bytes just passed are at pos - 2.
    pos += 2;
    return read_u16_be(data + pos - 2);
  }
  int s16() {
    pos += 2;
    return read_s16_be(data + pos - 2);
  }
  int s8() { return static_cast<int8_t>(u8()); }
};

// Keeps the low byte: -2 is written as 254, which s8 reads back as -2.
void put8(std::vector<uint8_t>& out, int v) { out.push_back(static_cast<uint8_t>(v & 0xFF)); }

// The three names in file order.
constexpr char (Level::*name_fields[])[NAME_BYTES] = {&Level::tile_set_name, &Level::next_scene_name,
                                                      &Level::background_name};

// The first marker byte (254 or 255) of data[from..size), or size.
size_t next_marker(const uint8_t* data, size_t from, size_t size) {
  if (from == size) return size;  // an empty file may have no data pointer at all
  // The 255 is looked for first so that the search for 254 can stop there; whichever marker comes
  // first is returned.
  const void* row_end = std::memchr(data + from, MAP_END_OF_ROW, size - from);
  const size_t end = row_end ? static_cast<size_t>(static_cast<const uint8_t*>(row_end) - data) : size;
  const void* tiles_end = std::memchr(data + from, MAP_END_OF_TILES, end - from);
  return tiles_end ? static_cast<size_t>(static_cast<const uint8_t*>(tiles_end) - data) : end;
}

// The tile rows up to the 254 marker: every row ends with 255 and all rows
// have the same number of cells. The cells between two markers are copied
// as one block. On damage *pos is the offending byte.
MapDamage read_tiles(const uint8_t* data, size_t size, size_t* pos, Level& out) {
  // `cells` counts what is stored so far and `row_start` is its value where the current row began.
  // The bytes 1 2 255 3 4 255 254 give 2 rows of 2, tiles 1 2 3 4, and leave *pos at 7.
  int cells = 0;
  int row_start = 0;
  int rows = 0;
  int length = 0;
  for (;;) {
    const size_t marker = next_marker(data, *pos, size);
    const size_t run = marker - *pos;
    const size_t room = static_cast<size_t>(MAX_LEVEL_CELLS - cells);
    // Must be tested before the copy, which would otherwise write past the tile store.
    if (run > room) {
      *pos += room;  // the first cell past the largest level
      return MapDamage::TOO_MANY_CELLS;
    }
    if (run > 0) std::memcpy(&out.tiles[cells], data + *pos, run);
    cells += static_cast<int>(run);
    *pos = marker;
    if (marker == size) return MapDamage::NO_END_OF_TILES;
    if (data[marker] == MAP_END_OF_TILES) break;
    // The first row sets the length and later rows must match it.
    if (rows > 0 && cells - row_start != length) return MapDamage::UNEQUAL_ROWS;
    length = cells - row_start;
    rows++;
    row_start = cells;
    (*pos)++;  // past the 255
  }
  if (cells != row_start) return MapDamage::UNEQUAL_ROWS;  // cells after the last row end
  // A lone 254 has no rows; 255 254 has one row of no cells.
  if (rows == 0 || length == 0) return MapDamage::NO_CELLS;
  (*pos)++;  // past the 254
  out.rows = rows;
  out.length = length;
  return MapDamage::NONE;
}

MapDamage read_trigger_points(MapReader& in, Level& out) {
  for (TriggerPoint& tp : out.trigger_points) {
    tp.stop_scroll = in.u8();
    tp.x = in.u16();
    tp.max_at_once = in.u8();
    tp.enemy_count = in.u8();
    if (tp.enemy_count > ENEMY_SLOTS) {
      // Steps back so that the reported offset is that of the enemy_count byte just read.
      in.pos--;
      return MapDamage::TOO_MANY_ENEMIES;
    }
    // All slots are read whatever enemy_count says, because the record has a fixed size.
    for (EnemySlot& e : tp.enemies) {
      e.kind = in.u8();
      e.entrance = in.u8();
      e.difficulty = in.u8();
      e.x = static_cast<int16_t>(in.s16());
      e.y = static_cast<int16_t>(in.s16());
      e.z = static_cast<int16_t>(in.s16());
    }
  }
  return MapDamage::NONE;
}

void read_names_and_attributes(MapReader& in, Level& out) {
  for (auto field : name_fields) {
    char* name = out.*field;
    for (int b = 0; b < NAME_RECORD_BYTES; b++) name[b] = static_cast<char>(in.u8());
    // The last byte is set to 0 whatever the file has there, so the name always ends inside its
    // buffer.
    name[NAME_BYTES - 1] = 0;
  }
  for (const AttributeField& a : attribute_fields) {
    // The width decides the sign: a byte 254 becomes 254 as U8 and -2 as S8.
    switch (a.width) {
      case AttributeWidth::U8: out.*a.field = in.u8(); break;
      case AttributeWidth::S8: out.*a.field = in.s8(); break;
      case AttributeWidth::S16: out.*a.field = in.s16(); break;
    }
  }
  out.music = in.u8();
}

void read_things(MapReader& in, Level& out) {
  for (Thing& t : out.things) {
    t.x = static_cast<int16_t>(in.s16());
    t.y = static_cast<int16_t>(in.s16());
    t.z = static_cast<int16_t>(in.s16());
    t.type = in.u8();
    t.palette = in.u8();
    t.contents = in.u8();
  }
}

MapDamage parse_sections(const uint8_t* data, size_t size, Level& out, size_t* pos) {
  MapDamage damage = read_tiles(data, size, pos, out);
  if (damage != MapDamage::NONE) return damage;
  // This one comparison covers the unchecked reads up to and including the music byte.
  if (size - *pos < BYTES_TO_MUSIC) {
    *pos = size;
    return MapDamage::ENDS_EARLY;
  }
  MapReader in{data, *pos};
  damage = read_trigger_points(in, out);
  *pos = in.pos;
  if (damage != MapDamage::NONE) return damage;
  read_names_and_attributes(in, out);
  *pos = in.pos;

  // A map that ends after the music byte, or marks the end with 255, has no things.
  if (in.pos == size || data[in.pos] == MAP_NO_THINGS) return MapDamage::NONE;
  const uint8_t count = in.u8();
  // *pos still points at the count byte here, so that is the offset reported.
  if (count > THING_SLOTS) return MapDamage::TOO_MANY_THINGS;
  // The full section is required even for a count of 0.
  if (size - in.pos < THING_SECTION_BYTES) {
    *pos = size;
    return MapDamage::THINGS_CUT_SHORT;
  }
  out.thing_count = count;
  read_things(in, out);
  return MapDamage::NONE;
}

}  // namespace

MapDamage parse_map(const uint8_t* data, size_t size, Level& out, size_t* damage_at) {
  // Clearing first leaves thing_count cleared when the map has no things. After damage, `out` may
  // hold the parts read before it.
  clear_level(out);
  size_t pos = 0;
  const MapDamage damage = parse_sections(data, size, out, &pos);
  if (damage_at && damage != MapDamage::NONE) *damage_at = pos;
  return damage;
}

MapFileStatus read_map_file(const char* file_name, Level& out, MapDamage* damage, size_t* damage_at) {
  std::vector<uint8_t> bytes;
  const ReadStatus read = read_file_start(file_name, bytes, MAX_MAP_FILE_BYTES);
  // For a missing or unreadable file `out`, `damage` and `damage_at` are left untouched.
  if (read == ReadStatus::MISSING) return MapFileStatus::MISSING;
  if (read != ReadStatus::OK) return MapFileStatus::UNREADABLE;
  const MapDamage found = parse_map(bytes.data(), bytes.size(), out, damage_at);
  if (damage) *damage = found;
  return found == MapDamage::NONE ? MapFileStatus::OK : MapFileStatus::DAMAGED;
}

// Tiles must be below 254, or the reader would take them for markers; tiles that came through
// parse_map are.
std::vector<uint8_t> encode_map(const Level& lvl) {
  std::vector<uint8_t> out;
  // The exact final size: 2 rows of 2 cells take 2 * 3 + 1 = 7 bytes, and the fixed sections
  // follow.
  out.reserve(static_cast<size_t>(lvl.rows) * (lvl.length + 1) + 1 + BYTES_TO_MUSIC + 1 + THING_SECTION_BYTES);
  for (int r = 0; r < lvl.rows; r++) {
    const uint8_t* row = &lvl.tiles[r * lvl.length];
    out.insert(out.end(), row, row + lvl.length);
    out.push_back(MAP_END_OF_ROW);
  }
  out.push_back(MAP_END_OF_TILES);

  for (const TriggerPoint& tp : lvl.trigger_points) {
    put8(out, tp.stop_scroll);
    append_u16_be(out, tp.x);  // the format keeps the low 16 bits
    put8(out, tp.max_at_once);
    put8(out, tp.enemy_count);
    for (const EnemySlot& e : tp.enemies) {
      put8(out, e.kind);
      put8(out, e.entrance);
      put8(out, e.difficulty);
      append_u16_be(out, e.x);
      append_u16_be(out, e.y);
      append_u16_be(out, e.z);
    }
  }

  for (auto field : name_fields) {
    const char* name = lvl.*field;
    // Names are written in upper case, while the reader keeps their case, so a map with a
    // lower-case name does not come back byte for byte.
    for (int b = 0; b < NAME_BYTES - 1; b++) out.push_back(static_cast<uint8_t>(ascii_upper(name[b])));
    out.push_back(0);
  }

  for (const AttributeField& a : attribute_fields) {
    if (a.width == AttributeWidth::S16)
      append_u16_be(out, lvl.*a.field);
    else
      put8(out, lvl.*a.field);
  }
  put8(out, lvl.music);
  // The count and all thing slots are written even when there are no things, so a map that ended
  // after its music byte grows when encoded again.
  put8(out, lvl.thing_count);

  for (const Thing& t : lvl.things) {
    append_u16_be(out, t.x);
    append_u16_be(out, t.y);
    append_u16_be(out, t.z);
    put8(out, t.type);
    put8(out, t.palette);
    put8(out, t.contents);
  }
  return out;
}

}  // namespace grimlot
