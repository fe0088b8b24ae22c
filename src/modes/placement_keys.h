// How the thing mode and the trigger point mode move a thing or an enemy
// entry: the keypad's steps, each also on a key a laptop has, the key that
// puts it mid-depth on the floor, and a click in the view.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "modes/chooser_frame.h"

namespace grimlot {

// Keypad 5, or S without a keypad: to the middle, on the floor.
constexpr int CENTRE_KEY = KEY_5_PAD;
constexpr int CENTRE_LAPTOP_KEY = KEY_S;

enum class Axis { X, Y, Z };

// The position of a thing or an enemy entry, as these keys move it.
struct Coordinates {
  int16_t& x;
  int16_t& y;
  int16_t& z;
};

int16_t& coordinate(const Coordinates& at, Axis axis);

// How far the keypad steps one coordinate: down while it is above `low`,
// up while it is below `high`.
struct StepRange {
  int low;
  int high;
};

struct StepRanges {
  StepRange x;
  StepRange y;
  StepRange z;
};

// The ends of a 16-bit field of the map.
constexpr StepRange FIELD_RANGE = {INT16_MIN, INT16_MAX};
// A height: upward only the field stops a step, downward the floor (y 0).
constexpr StepRange HEIGHT_RANGE = {INT16_MIN, 0};

// Reads the six step keys: held, a key steps on every pass; with either
// Shift held, once per press. Each key that acts moves `at` one step within
// its range, in a fixed order, so several can step in one pass. 1 when any
// key acted, also when a range stopped its step. With no position the keys
// are read all the same, so a press is not kept for later, and 0 comes back.
int step_with_keypad(const Coordinates* at, const StepRanges& ranges);

// Either centring key pressed in this pass; both are read.
int centre_key_pressed();
// x as given, on the floor, halfway down the walkable band.
void stand_mid_depth(const Coordinates& at, int x);

// A typed coordinate has no bound of the level and no cancel, but stops at
// the ends of its 16-bit field instead of wrapping.
int16_t ask_coordinate(const char* question);

// 1 in the pass in which the left button went down over the level view.
int clicked_in_view(PressWatch* presses);
// A click in the view puts `at` where the pointer is, as it is drawn: x from
// `origin_x` across, within `x_range`; z down the screen less its height y,
// which stays, within the walkable band. It is part of the mode's visit,
// which is one step to undo as a whole.
void put_at_pointer(const Coordinates& at, int origin_x, StepRange x_range);

}  // namespace grimlot
