// The level's 100 trigger point slots as a list kept in order of x, and the
// main-loop commands that work on the list as a whole.
#pragma once

#include "level/level.h"

namespace grimlot {

// The map stores a trigger point's x in 16 bits.
constexpr int MAX_TRIGGER_X = 65535;

// The trigger point that step shows next and the editing mode edits; it may
// name a free slot.
extern int current_trigger;

int trigger_slot_free(int index);
// The first slot in use at `from` or after it, or -1.
int next_trigger_in_use(int from);
// The last slot in use before `before`, or -1.
int previous_trigger_in_use(int before);

// O, Del and E away from a trigger point.
constexpr const char* NOT_ON_A_TRIGGER_POINT = "NOT ON A TRIGGER POINT.";

// Slot number of the trigger point in use whose x equals scroll_x (the
// highest such), or -1; free slots are never here.
int trigger_point_here();

void add_trigger_point();          // T
void step_trigger_point();         // Shift+T
void goto_trigger_point();         // Ctrl+T
void report_trigger_point_here();  // O
void delete_trigger_point(int index);
void delete_trigger_point_here();    // Del
void reset_trigger_points_asking();  // Backslash

}  // namespace grimlot
