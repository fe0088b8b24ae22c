/*
 * Looks up how an enemy kind is drawn, and formats numbers that tables lack.
 */
#include "level/game_tables.h"

#include <cstdio>

namespace grimlot {

const char* unknown_value_text(int value, UnknownText& unknown) {
  std::snprintf(unknown, sizeof unknown, "%d?", value);
  return unknown;
}

int kind_frame(int kind) {
  if (kind < 0 || kind >= ENEMY_KINDS) return -1;
  const int code = enemy_roster[kind].class_code;
  // Code 1009 gives index 10, so frame 35; code 0 takes index 0.
  const int index = code == 0 ? 0 : code - (FIRST_CLASS_CODE - 1);
  if (index < 0 || index >= CLASS_FRAMES) return -1;
  return class_frames[index];
}

int kind_palette(int kind) { return kind >= 0 && kind < ENEMY_KINDS ? enemy_roster[kind].palette : 0; }

}  // namespace grimlot
