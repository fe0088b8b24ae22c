/*
 * Turns key presses, typed numbers and clicks into changes of a position the caller owns:
 * Coordinates holds references, so a write here lands straight in the caller's fields. Typed and
 * pointer values are narrowed through fit16, while a keypad step is tested against its range
 * before it is made.
 */
#include "modes/placement_keys.h"

#include <algorithm>

#include "level/level.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/prompt.h"

namespace grimlot {
namespace {

struct KeypadStep {
  int scancode;
  int laptop_scancode;
  Axis axis;
  int delta;  // -1 or +1
};

// Tested in this order, each on its own.
constexpr KeypadStep keypad_steps[] = {
    {KEY_4_PAD, KEY_A, Axis::X, -1}, {KEY_6_PAD, KEY_D, Axis::X, +1},     {KEY_8_PAD, KEY_R, Axis::Z, -1},
    {KEY_2_PAD, KEY_F, Axis::Z, +1}, {KEY_MINUS_PAD, KEY_U, Axis::Y, -1}, {KEY_PLUS_PAD, KEY_J, Axis::Y, +1},
};

const StepRange& range_of(const StepRanges& ranges, Axis axis) {
  switch (axis) {
    case Axis::X: return ranges.x;
    case Axis::Y: return ranges.y;
    case Axis::Z: return ranges.z;
  }
  return ranges.x;
}

}  // namespace

int16_t& coordinate(const Coordinates& at, Axis axis) {
  switch (axis) {
    case Axis::X: return at.x;
    case Axis::Y: return at.y;
    case Axis::Z: return at.z;
  }
  return at.x;
}

int step_with_keypad(const Coordinates* at, const StepRanges& ranges) {
  const int once_per_press = shift_held();
  int acted = 0;
  for (const KeypadStep& step : keypad_steps) {
    const int stepped = once_per_press ? key_pressed_once(step.scancode) | key_pressed_once(step.laptop_scancode)
                                       : key_down(step.scancode) || key_down(step.laptop_scancode);
    if (!stepped || !at) continue;
    acted = 1;
    int16_t& value = coordinate(*at, step.axis);
    const StepRange& range = range_of(ranges, step.axis);
    // The limit stops a step but does not pull a value in: with high 0, a y of 5 stays put on plus
    // and goes to 4 on minus.
    if (step.delta < 0 ? value > range.low : value < range.high) value = static_cast<int16_t>(value + step.delta);
  }
  return acted;
}

int16_t ask_coordinate(const char* question) { return fit16(ask_number(question)); }

// The press is read first, so it is taken in this pass even when the pointer is off the view.
int clicked_in_view(PressWatch* presses) { return pressed_now(presses) && pointer_over_view(); }

int centre_key_pressed() { return key_pressed_once(CENTRE_KEY) | key_pressed_once(CENTRE_LAPTOP_KEY); }

void stand_mid_depth(const Coordinates& at, int x) {
  at.x = fit16(x);
  at.y = 0;
  at.z = fit16(walkable_centre_z(level));
}

void put_at_pointer(const Coordinates& at, int origin_x, StepRange x_range) {
  at.x = fit16(std::clamp(origin_x + platform->mouse_x(), x_range.low, x_range.high));
  // The drawn height is y plus z, so a pointer at 100 with y -20 gives z 120 before the band
  // limits it.
  at.z = fit16(within_depth_band(level, platform->mouse_y() - at.y));
}

}  // namespace grimlot
