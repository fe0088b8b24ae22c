// The game's own tables that levels refer to by number: the roster of enemy
// kinds with their sprite classes, the difficulties, the entrance types and
// the music tracks. The modes show them; the map tool checks against them.
#pragma once

#include <cstddef>

namespace grimlot {

// A row's name: the string itself in a table of names, the `name` of a
// table of records (the roster, the item table).
constexpr const char* row_name(const char* name) { return name; }
template <typename Row>
constexpr const char* row_name(const Row& row) {
  return row.name;
}

// The name of row `value` of a table, or null for a value outside it.
template <typename Row, std::size_t N>
constexpr const char* table_entry(const Row (&table)[N], int value) {
  return value >= 0 && value < static_cast<int>(N) ? row_name(table[value]) : nullptr;
}

// A value a map brought in from outside a table is shown as its number and
// a question mark ("30?"), written into the caller's UnknownText; the value
// stays as it is unless the designer changes it.
using UnknownText = char[16];  // room for any int
const char* unknown_value_text(int value, UnknownText& unknown);

// The name of row `value`, or the value as unknown_value_text shows it.
template <typename Row, std::size_t N>
const char* table_name(const Row (&table)[N], int value, UnknownText& unknown) {
  const char* name = table_entry(table, value);
  return name ? name : unknown_value_text(value, unknown);
}

struct EnemyKind {
  const char* name;
  int class_code;
  int palette;
  int health;
  int extra;  // carried for the game; the editor does not use it
};

constexpr int ENEMY_KINDS = 24;
constexpr int CLASS_FRAMES = 19;
constexpr int FIRST_CLASS_CODE = 1000;
constexpr int DIFFICULTIES = 3;

// One kind a line, as the roster reads.
// clang-format off
constexpr EnemyKind enemy_roster[ENEMY_KINDS] = {
    {"KORB", 1000, 0, 30, 0},
    {"VOSK", 1000, 6, 45, 0},
    {"PELLO", 1000, 1, 55, 1},
    {"TURSK", 1000, 2, 75, 2},
    {"BRANTIK", 1001, 7, 70, 0},
    {"SNEEB", 1001, 9, 100, 1},
    {"FIZZO", 1001, 0, 120, 1},
    {"MORTIX", 1001, 8, 150, 2},
    {"MUFFLE CALICO", 1009, 14, 180, 20},
    {"SCRAGLET", 1009, 15, 90, 0},
    {"DROMAN", 1009, 16, 120, 1},
    {"VELISA", 1004, 11, 40, 0},
    {"PRIMM", 1004, 4, 70, 0},
    {"NESKA", 1004, 10, 90, 0},
    {"GRETKA", 1004, 8, 130, 1},
    {"IVEK", 1002, 11, 115, 0},
    {"KESTOR", 1002, 12, 150, 0},
    {"MARSK", 1002, 13, 200, 1},
    {"BRUISEWALL", 1010, 17, 300, 0},
    {"BOLM", 1010, 18, 220, 0},
    {"TADDO", 1008, 19, 28, 0},
    {"WENDLE", 1008, 20, 42, 0},
    {"KIPPS", 1008, 21, 72, 0},
    {"ZEBBIN", 1008, 22, 100, 1},
};
// clang-format on

// The kinds the enemy chooser marks "BOSS".
constexpr int boss_kinds[] = {8, 18};

// Sprite frame of each class: index 0 for code 0, index code - 999 for the
// codes 1000..1017; -1 has no frame.
constexpr int class_frames[CLASS_FRAMES] = {-1, 6,   15, 81, -1, 68, -1, -1, -1, 103,
                                            35, 100, -1, -1, -1, -1, -1, -1, -1};

constexpr const char* difficulty_names[DIFFICULTIES] = {"ALL", "MED,HARD", "HARD"};

// The frame the editor shows a kind with; -1 for a kind outside the roster.
int kind_frame(int kind);
// The palette of a kind; a kind outside the roster is drawn with palette 0.
int kind_palette(int kind);
constexpr int ENTRANCE_COUNT = 13;
constexpr int MUSIC_COUNT = 9;

constexpr const char* entrance_names[ENTRANCE_COUNT] = {
    "STANDING (NORMAL ENTRANCE)",
    "JUMPING",
    "CHARGING",
    "WALK DOWN (FROM UPPER SCREEN)",
    "WALK UP (FROM BOTTOM OF SCREEN)",
    "DOUBLE JUMP (LIKE RHINO BOSS)",
    "DROP FROM ABOVE",
    "LEANING AGAINST WALL",
    "SITTING",
    "KNEELING, FACING RIGHT",
    "KNEELING, FACING LEFT",
    "KNEELING, FACING SCREEN",
    "SLIDE DOWN CURTAINS",
};

constexpr const char* entrance_short_names[ENTRANCE_COUNT] = {
    "STANDING", "JUMPING", "CHARGING",       "WALK DOWN",     "WALK UP",         "DOUBLE JUMP",   "DROP",
    "LEANING",  "SITTING", "KNEEL/FC RIGHT", "KNEEL/FC LEFT", "KNEEL/FC SCREEN", "DOWN CURTAINS",
};

// Where an entrance brings its enemy in from, in depth: the walk-down from
// the upper screen, the walk-up from the bottom of the screen; every other
// entrance starts the enemy where it stands (jumps and drops come in from
// above in height, not in depth).
enum class EntranceDepth { WHERE_IT_STANDS, FROM_UPPER_SCREEN, FROM_BOTTOM_OF_SCREEN };

// One entrance a line, as entrance_names reads.
// clang-format off
constexpr EntranceDepth entrance_depths[ENTRANCE_COUNT] = {
    EntranceDepth::WHERE_IT_STANDS,
    EntranceDepth::WHERE_IT_STANDS,
    EntranceDepth::WHERE_IT_STANDS,
    EntranceDepth::FROM_UPPER_SCREEN,
    EntranceDepth::FROM_BOTTOM_OF_SCREEN,
    EntranceDepth::WHERE_IT_STANDS,
    EntranceDepth::WHERE_IT_STANDS,
    EntranceDepth::WHERE_IT_STANDS,
    EntranceDepth::WHERE_IT_STANDS,
    EntranceDepth::WHERE_IT_STANDS,
    EntranceDepth::WHERE_IT_STANDS,
    EntranceDepth::WHERE_IT_STANDS,
    EntranceDepth::WHERE_IT_STANDS,
};
// clang-format on

constexpr const char* music_names[MUSIC_COUNT] = {
    "DIDN'T FORGET ABOUT VOSK",
    "STOMP DOWN",
    "MUFFLE'S THEME",
    "ROCK TUMBLER",
    "FIG",
    "SAY NOT",
    "BOSS C",
    "M TRAIN",
    "DINNER ROLL",
};

}  // namespace grimlot
