// The trigger point marks (F2): each trigger point in view drawn over the
// level as a dashed line at its x with its number, and the panel naming
// the one the view stands on. Off at start-up, so the view is the game's.
#pragma once

namespace grimlot {

constexpr int TRIGGER_MARK_COLOUR = 71;  // the choosers' highlight colour, as the map tool draws them
constexpr int TRIGGER_MARK_DASH = 4;     // pixels drawn, then as many left out
constexpr int TRIGGER_LABEL_Y = 12;      // below the X= readout
constexpr int TRIGGER_NAME_Y = 48;       // on the panel, below the current tile

// F2: the marks on or off, said on the status line.
void toggle_trigger_marks();
// The marks of the trigger points in the view (scroll_x, view_width) into
// double_buffer, over the level and its things.
void draw_trigger_marks();
// "TRIG" and the number of the trigger point here on the side panel; nothing
// away from one.
void name_trigger_point_here();

}  // namespace grimlot
