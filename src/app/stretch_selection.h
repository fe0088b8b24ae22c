// Whole columns chosen with Shift and a right drag, for Ctrl+C and Ctrl+X.
// The selection stays until Esc, a right click or another selection.
#pragma once

namespace grimlot {

// Follows the right button in the editing pass: Shift with the press
// starts a selection at the pointer's column and the drag stretches it; a
// press without Shift clears it. 1 while the button that started a
// selection is down, or in the pass it comes up: the press is this gesture's.
int follow_stretch_selection(int column, int right_held, int right_went_down);
// The columns selected, within the level as it is now; 0 when none.
int selected_columns(int* first, int* count);
// Esc clears a selection; 1 when there was one.
int clear_stretch_selection();
// An outline around the selected columns, the whole height of the level.
void draw_stretch_selection();

}  // namespace grimlot
