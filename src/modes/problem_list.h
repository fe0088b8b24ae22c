// The level's problems (F4), as the map tool's check finds them: a list to
// go through, Enter going to the one selected: the trigger point or thing
// it lies at opens in its mode with it selected, and when the mode is
// left the list comes back, found afresh in the level as it is now.
#pragma once

#include <string>

namespace grimlot {

// A name of the level as the list shows it: its bytes up to the
// terminator, any the editor font has no glyph for as "?".
std::string problem_name_words(const char* name);

void show_level_problems();

}  // namespace grimlot
