// The editor's tables that the map tool needs: the bounds `check` holds a
// map to, and the names `info` and `diff` print. The editing modes own these
// tables; until the tool reads theirs, this file is the one place the tool
// keeps them.
#pragma once

#include "level/level.h"
#include "level/sprite_frames.h"

namespace grimlot::map_tool {

constexpr int ENEMY_KINDS = 24;
constexpr int ENTRANCE_TYPES = 13;
constexpr int DIFFICULTIES = 3;
constexpr int MUSIC_TRACKS = 9;
constexpr int TRANSPARENCY_MAX = 1;
constexpr int THING_PALETTES = REMAP_PALETTES;

struct EnemyKindRow {
  const char* name;
  int class_code;
  int palette;
};

constexpr EnemyKindRow enemy_kinds[ENEMY_KINDS] = {
    {"KORB", 1000, 0},       {"VOSK", 1000, 6},           {"PELLO", 1000, 1},   {"TURSK", 1000, 2},
    {"BRANTIK", 1001, 7},    {"SNEEB", 1001, 9},          {"FIZZO", 1001, 0},   {"MORTIX", 1001, 8},
    {"MUFFLE CALICO", 1009, 14}, {"SCRAGLET", 1009, 15},  {"DROMAN", 1009, 16}, {"VELISA", 1004, 11},
    {"PRIMM", 1004, 4},      {"NESKA", 1004, 10},         {"GRETKA", 1004, 8},  {"IVEK", 1002, 11},
    {"KESTOR", 1002, 12},    {"MARSK", 1002, 13},         {"BRUISEWALL", 1010, 17}, {"BOLM", 1010, 18},
    {"TADDO", 1008, 19},     {"WENDLE", 1008, 20},        {"KIPPS", 1008, 21},  {"ZEBBIN", 1008, 22},
};

// Sprite frame of each enemy class: code 0 at index 0, code c at c - 999.
constexpr int CLASS_CODE_BASE = 999;
constexpr int CLASS_FRAME_COUNT = 19;
constexpr int class_frames[CLASS_FRAME_COUNT] = {-1, 6, 15, 81, -1, 68, -1, -1, -1, 103,
                                                 35, 100, -1, -1, -1, -1, -1, -1, -1};

constexpr const char* entrance_short_names[ENTRANCE_TYPES] = {
    "STANDING", "JUMPING", "CHARGING",       "WALK DOWN",     "WALK UP",         "DOUBLE JUMP",  "DROP",
    "LEANING",  "SITTING", "KNEEL/FC RIGHT", "KNEEL/FC LEFT", "KNEEL/FC SCREEN", "DOWN CURTAINS"};

constexpr const char* difficulty_names[DIFFICULTIES] = {"ALL", "MED,HARD", "HARD"};

constexpr const char* music_titles[MUSIC_TRACKS] = {
    "DIDN'T FORGET ABOUT VOSK", "STOMP DOWN", "MUFFLE'S THEME", "ROCK TUMBLER", "FIG",
    "SAY NOT",                  "BOSS C",     "M TRAIN",        "DINNER ROLL"};

// The sprite frame an enemy kind is shown with; -1 for none, and for a kind
// outside the roster.
inline int enemy_frame(int kind) {
  if (kind < 0 || kind >= ENEMY_KINDS) return -1;
  const int code = enemy_kinds[kind].class_code;
  const int index = code == 0 ? 0 : code - CLASS_CODE_BASE;
  return index >= 0 && index < CLASS_FRAME_COUNT ? class_frames[index] : -1;
}

}  // namespace grimlot::map_tool
