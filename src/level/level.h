// The one level in memory: tile map, trigger points, names, attributes,
// music and things. Every field here is also a field of the map file.
#pragma once

#include <cstdint>
#include <type_traits>

namespace grimlot {

constexpr int MAX_LEVEL_CELLS = 65535;
constexpr int VIEW_ROWS = 13;     // tile rows the view shows, and every new level has
constexpr int START_LENGTH = 20;  // blocks of the start-up level
constexpr int BLOCK_SIZE = 16;    // pixels per tile side
constexpr int TILE_COUNT = 254;   // tile numbers 0..253; 254 and 255 are map markers
constexpr int TRIGGER_POINT_SLOTS = 100;
constexpr int ENEMY_SLOTS = 16;
constexpr int THING_SLOTS = 100;
constexpr int FREE_TRIGGER_X = 9999;
constexpr int NOWHERE = -9999;  // position of cleared things and hidden actors
constexpr int FRESH_ENEMY_Z = 128;
constexpr int NAME_BYTES = 13;  // 12 characters and a terminator
constexpr int ATTRIBUTE_COUNT = 24;
constexpr int GAME_SCREEN_WIDTH = 320;        // the game's screen, as wide as the editor's view without the panel
constexpr const char* NO_NEXT_SCENE = "END";  // the next scene name that means there is none

struct EnemySlot {
  uint8_t kind;
  uint8_t entrance;
  uint8_t difficulty;
  int16_t x;
  int16_t y;
  int16_t z;
};

struct TriggerPoint {
  uint8_t stop_scroll;
  int32_t x;
  uint8_t max_at_once;
  uint8_t enemy_count;
  EnemySlot enemies[ENEMY_SLOTS];
};

struct Thing {
  int16_t x;
  int16_t y;
  int16_t z;
  uint8_t type;
  uint8_t palette;
  uint8_t contents;
};

// The attributes are held as ints; `attribute_fields` gives each its
// storage width in the map file, which is also its allowed range.
struct Level {
  uint8_t tiles[MAX_LEVEL_CELLS];
  int32_t rows;
  int32_t length;
  TriggerPoint trigger_points[TRIGGER_POINT_SLOTS];
  char tile_set_name[NAME_BYTES];
  char next_scene_name[NAME_BYTES];
  char background_name[NAME_BYTES];
  int transparency;
  int scroll_rate;
  int rise_rate;
  int start_x;
  int start_y;
  int start_z;
  int enter_style;
  int walk_to_x;
  int walk_to_y;
  int walk_to_z;
  int exit_style;
  int left_end_type;
  int left_end_slant;
  int left_end_offset;
  int right_end_type;
  int right_end_slant;
  int right_end_offset;
  int top_end_type;
  int top_end_z;
  int bottom_end_type;
  int bottom_end_z;
  int cycle_low;
  int cycle_high;
  int cycle_speed;
  uint8_t music;
  uint8_t thing_count;
  Thing things[THING_SLOTS];
};

// Undo copies the level and compares it byte by byte.
static_assert(std::is_trivially_copyable_v<Level>);

enum class AttributeWidth : uint8_t { U8, S8, S16 };

struct AttributeField {
  const char* label;
  AttributeWidth width;
  int Level::*field;
};

// The 24 attributes in map file order, with the labels the attribute mode shows.
constexpr AttributeField attribute_fields[ATTRIBUTE_COUNT] = {
    {"TRANSPARENCY", AttributeWidth::U8, &Level::transparency},
    {"RELATIVE SCROLL RATE", AttributeWidth::S8, &Level::scroll_rate},
    {"RISE RATE", AttributeWidth::S8, &Level::rise_rate},
    {"START SPOT X", AttributeWidth::S16, &Level::start_x},
    {"START SPOT Y", AttributeWidth::S16, &Level::start_y},
    {"START SPOT Z", AttributeWidth::S16, &Level::start_z},
    {"HOW PLAYER ENTERS", AttributeWidth::U8, &Level::enter_style},
    {"WALK TO SPOT X (REL)", AttributeWidth::S16, &Level::walk_to_x},
    {"WALK TO SPOT Y", AttributeWidth::S16, &Level::walk_to_y},
    {"WALK TO SPOT Z", AttributeWidth::S16, &Level::walk_to_z},
    {"HOW PLAYER EXITS", AttributeWidth::U8, &Level::exit_style},
    {"LEFT END TYPE", AttributeWidth::U8, &Level::left_end_type},
    {"LEFT END SLANT", AttributeWidth::S8, &Level::left_end_slant},
    {"LEFT END OFFSET", AttributeWidth::S16, &Level::left_end_offset},
    {"RIGHT END TYPE", AttributeWidth::U8, &Level::right_end_type},
    {"RIGHT END SLANT", AttributeWidth::S8, &Level::right_end_slant},
    {"RIGHT END OFFSET", AttributeWidth::S16, &Level::right_end_offset},
    {"TOP END TYPE", AttributeWidth::S8, &Level::top_end_type},
    {"TOP END Z", AttributeWidth::U8, &Level::top_end_z},
    {"BOTTOM END TYPE", AttributeWidth::S8, &Level::bottom_end_type},
    {"BOTTOM END Z", AttributeWidth::U8, &Level::bottom_end_z},
    {"COLOR CYCLE LOW END", AttributeWidth::U8, &Level::cycle_low},
    {"COLOR CYCLE HIGH END", AttributeWidth::U8, &Level::cycle_high},
    {"COLOR CYCLE SPEED", AttributeWidth::U8, &Level::cycle_speed},
};

struct ItemKind {
  const char* name;
  int number;
  int item_class;
};

constexpr int ITEM_KINDS = 7;
constexpr int CONTAINER_CLASS = 3;

constexpr ItemKind item_table[ITEM_KINDS] = {
    {"NOTHING", 0, 0},  {"RANDOM ITEM", 1, 4}, {"RANDOM FOOD", 2, 4}, {"DRUM", 3, 3},
    {"SANDWICH", 4, 5}, {"GEM", 5, 4},         {"YOGURT", 6, 5},
};

// Sprite frame of each item type; -1 draws nothing.
constexpr int item_frames[ITEM_KINDS] = {-1, 151, 150, 147, 149, 148, 154};

extern Level level;

// Sprite frame of a thing type; -1 for "nothing" and for types a map brought
// in from outside the table.
int item_frame(int type);

// Whether a thing of this type holds contents: types of the container class.
bool is_container(int type);
bool same_enemy(const EnemySlot& a, const EnemySlot& b);
// The scroll x at which a view `view_width` wide shows the level's last
// column at its right edge, the last position a scroll reaches; negative
// for a level narrower than the view.
int last_scroll_x(int length, int view_width);
// Whether the game reaches what lies at x in a level `length` blocks long:
// a trigger point up to the game screen's last scroll position, a thing on
// the level's columns. The editor's resize, check and the merge ask here.
bool trigger_point_in_reach(int x, int length);
bool thing_in_reach(int x, int length);

// The walkable band of depths, top_end_z .. bottom_end_z: whether z lies
// in it, and z held within it (a band whose ends are the wrong way round
// holds z at its top end).
bool in_depth_band(const Level& lvl, int z);
int within_depth_band(const Level& lvl, int z);

// The level's store is part of the program image and needs no allocating;
// start-up still reports it on standard output, as it does the sprite store.
void announce_level_store();
// Empties the cells, attributes, music and things of `lvl`; its size, names
// and trigger points stay.
void clear_level(Level& lvl);
inline void clear_level() { clear_level(level); }
void reset_trigger_points();
// Makes `tp` a free slot, as reset_trigger_points leaves every slot.
void free_trigger_point(TriggerPoint& tp);
// Orders slots first..last by x, as the editor keeps the list (free slots,
// at x 9999, among them).
void sort_trigger_points(TriggerPoint* slots, int first, int last);
// The depth halfway down the walkable band, where the keypad's 5 puts a
// thing or an enemy.
inline int walkable_centre_z(const Level& lvl) { return (lvl.top_end_z + lvl.bottom_end_z) / 2; }
// The start spot, walk-to spot and depth band of a fresh level.
void set_start_attributes();

// A typed number or a keypad move stops at the ends of a 16-bit signed
// field of the map instead of wrapping.
inline int16_t fit16(int v) { return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v); }

inline uint8_t& cell(int row, int column) { return level.tiles[row * level.length + column]; }

}  // namespace grimlot
