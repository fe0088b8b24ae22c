// The load, save and next-scene commands and the file-level map reader.
#pragma once

#include "level/level.h"

namespace grimlot {

// Reads the named map into the level and follows its tile set, draw modes
// and background. A damaged file leaves everything as it was: 1 when the
// map was taken, 0 when refused (status_message then says why).
int read_map(const char* file_name);
// A level read from a file takes the level's place, with the tile set, its
// draw modes and the background it names (an image missing or damaged
// keeps the one in use; the next status line says which).
void put_level_in_place(const Level& new_level);
void load_map();
// The rest of L once the name is typed: the map read and named `name`, or
// the level kept under its own name with the status line saying why.
void open_named_map(const char* name);
// ASK_NAME asks for the file name first (S); UNDER_MAP_NAME saves again
// under the map's own name (Shift+S).
enum SaveName { ASK_NAME, UNDER_MAP_NAME };
void save_map(SaveName how);
void go_to_next_scene();

}  // namespace grimlot
