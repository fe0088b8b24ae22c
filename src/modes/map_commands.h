// The load, save and next-scene commands and the file-level map reader.
#pragma once

namespace grimlot {

// Reads the named map into the level and follows its tile set, draw modes
// and background. A damaged file leaves everything as it was: 1 when the
// map was taken, 0 when refused (status_message then says why).
int read_map(const char* file_name);
void load_map();
void save_map(int quick);
void go_to_next_scene();

}  // namespace grimlot
