// The window's title: the map's name, a mark while there are unsaved
// changes, and a hint to the key list until the first key is pressed.
#pragma once

#include <string>

namespace grimlot {

constexpr const char* UNNAMED_MAP_TITLE = "UNTITLED";

std::string compose_window_title(const char* map_name, int modified, int show_hint);
// Gives the window its title when the text has changed; called every pass.
void update_window_title();
// The next update sets the title again, and the hint shows until a key goes down.
void reset_window_title();

}  // namespace grimlot
