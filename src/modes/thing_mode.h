// The thing editing mode: things are added, copied, deleted, selected,
// placed with the keypad and changed, then put in order of x.
#pragma once

#include <cstdint>

namespace grimlot {

constexpr int THING_LIST_ROWS = 24;  // rows of the panel list
// A thing's x is stored in 16 signed bits: the keypad and the centring stop
// here, so a thing on a long level never wraps to its start.
constexpr int MAX_THING_X = INT16_MAX;

// Runs until I or Esc, then orders the things by x.
void thing_editing_mode();
// Stages the things the view shows as the pool's actors; the rest of the
// pool is hidden.
void stage_thing_actors();
// Puts thing `index` at the view centre and lets the keypad move it until
// Enter (either Enter key).
void place_thing(int index);
// Orders things first..last by x (signed), ascending; not stable.
void sort_things(int first, int last);

}  // namespace grimlot
