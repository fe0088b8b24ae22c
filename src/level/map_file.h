// The game's map format, exact to the byte: one reader and one writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/level.h"

namespace grimlot {

constexpr uint8_t MAP_END_OF_ROW = 255;
constexpr uint8_t MAP_END_OF_TILES = 254;
constexpr uint8_t MAP_NO_THINGS = 255;
constexpr int ENEMY_RECORD_BYTES = 9;
constexpr int TRIGGER_RECORD_BYTES = 5 + ENEMY_SLOTS * ENEMY_RECORD_BYTES;  // 149
constexpr int NAME_RECORD_BYTES = 13;
constexpr int ATTRIBUTE_BYTES = 32;
constexpr int THING_RECORD_BYTES = 9;
// The largest sound map: every cell its own row, then all the sections.
constexpr size_t MAX_MAP_FILE_BYTES = 2 * MAX_LEVEL_CELLS + 1 + TRIGGER_POINT_SLOTS * TRIGGER_RECORD_BYTES +
                                      3 * NAME_RECORD_BYTES + ATTRIBUTE_BYTES + 2 + THING_SLOTS * THING_RECORD_BYTES;

enum class MapDamage {
  NONE,
  NO_END_OF_TILES,  // no 254 before the end of the file
  TOO_MANY_CELLS,   // more cells than the store holds
  UNEQUAL_ROWS,
  NO_CELLS,    // no row, or rows of no cells
  ENDS_EARLY,  // the file ends before the music byte
  THINGS_CUT_SHORT,
  TOO_MANY_THINGS,   // thing_count above 100
  TOO_MANY_ENEMIES,  // an enemy_count above 16
};

// Reads a whole map into `out`, which is cleared first. Names, tiles, values
// outside the editor's tables and all are kept as the file has them; only
// structural damage refuses the file. Bytes after the last thing are ignored.
// On damage, `damage_at` (when given) receives the offset of the byte where
// the reader found it; the file's size when the file ends too early.
MapDamage parse_map(const uint8_t* data, size_t size, Level& out, size_t* damage_at = nullptr);

enum class MapFileStatus { OK, MISSING, UNREADABLE, DAMAGED };

// Reads the map file `file_name`, found in the working directory as every
// file is, into `out` with parse_map; bytes after the largest sound map are
// not read. On DAMAGED, `damage` and `damage_at` (when given) say what the
// reader found and where. Sets no message: the editor and the map tool each
// word the outcome their own way.
MapFileStatus read_map_file(const char* file_name, Level& out, MapDamage* damage = nullptr,
                            size_t* damage_at = nullptr);

// The file image of a level, as the game reads it.
std::vector<uint8_t> encode_map(const Level& lvl);

}  // namespace grimlot
