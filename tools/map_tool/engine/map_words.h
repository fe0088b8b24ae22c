// How the map tool's commands say what a map holds, in the words of the
// editor's tables: one wording of each thing for info, check and diff.
#pragma once

#include <string>

#include "level/level.h"

namespace grimlot::map_tool {

// A table row's name, or null for a number outside the table.
const char* kind_name(int kind);
const char* item_name(int type);
const char* entrance_name(int entrance);
const char* difficulty_name(int difficulty);
const char* music_title(int music);
bool is_container(int type);

// A table name, or "#N (NOT IN THE TABLE)".
std::string shown(const char* name, int number);

// A name buffer as info --json writes it, without the quotes: every byte
// up to the buffer's padding, bytes from 128 up as the characters U+0080 to
// U+00FF, control bytes (a terminator inside the name too) escaped.
std::string name_shown(const char* name);
// The file name a name buffer stands for: its bytes up to the terminator,
// shown as name_shown shows them.
std::string file_name_shown(const char* name);

// "(200, 0, 150)"
std::string place_words(int x, int y, int z);
// "1 STOMP DOWN"
std::string music_words(int music);
// "KORB, STANDING, ALL at (-24, 0, 132)"
std::string enemy_words(const EnemySlot& e);
// "stop scroll no, at most 2 at once, 3 enemies"
std::string wave_words(const TriggerPoint& tp);
// wave_words with the enemies: "...: KORB, STANDING, ALL at (-24, 0, 132); ..."
std::string wave_and_enemies_words(const TriggerPoint& tp);
// "DRUM at (200, 0, 150), palette 0, contains SANDWICH": the contents of a
// container, and of any thing whose contents are not 0.
std::string thing_words(const Thing& t);

}  // namespace grimlot::map_tool
