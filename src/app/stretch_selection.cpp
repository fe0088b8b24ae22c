/*
 * Keeps one range of columns as the drag's raw ends, fed by follow_mouse_on_level in each pass.
 * The ends are ordered and clamped to the level only when read, so a change of length needs no
 * update here. The outline already shows during the drag, while selected_columns reports nothing
 * until the button is up.
 */
#include "app/stretch_selection.h"

#include <allegro.h>

#include <algorithm>

#include "level/level.h"
#include "modes/chooser_frame.h"
#include "platform/platform.h"
#include "shell/editor_state.h"

namespace grimlot {
namespace {

struct Selection {
  int shown;     // a selection is made or being made
  int dragging;  // the right button that started it is still down
  int from_column;
  int to_column;
};

Selection selection;

// The selection as it stands after undo or a change of length.
int selection_in_level(int* first, int* last) {
  // Dragged from column 12 back to 5 in a level 10 columns long, this gives 5 and 9.
  if (!selection.shown || level.length <= 0) return 0;
  *first = std::clamp(std::min(selection.from_column, selection.to_column), 0, level.length - 1);
  *last = std::clamp(std::max(selection.from_column, selection.to_column), 0, level.length - 1);
  return 1;
}

}  // namespace

int follow_stretch_selection(int column, int right_held, int right_went_down) {
  if (right_went_down) {
    selection = Selection{};
    if (!shift_held()) return 0;
    selection = Selection{1, 1, column, column};
  }
  // Returning 0 leaves the right button to follow_right_button.
  if (!selection.dragging) return 0;
  selection.to_column = column;
  if (right_held) return 1;
  selection.dragging = 0;
  int first, last;
  if (selection_in_level(&first, &last))
    set_status("COLUMNS %d-%d: CTRL+C COPY, CTRL+X CUT.", first, last);
  return 1;
}

int selected_columns(int* first, int* count) {
  int last;
  if (selection.dragging || !selection_in_level(first, &last)) return 0;
  *count = last - *first + 1;
  return 1;
}

int clear_stretch_selection() {
  const int had = selection.shown;
  selection = Selection{};
  return had;
}

void draw_stretch_selection() {
  int first, last;
  if (!selection_in_level(&first, &last)) return;
  // rect draws both corners, hence the - 1: unscrolled, columns 2 to 3 span x 32 to 63.
  rect(double_buffer, first * BLOCK_SIZE - scroll_x, 0, (last + 1) * BLOCK_SIZE - 1 - scroll_x,
       level.rows * BLOCK_SIZE - 1, CHOOSER_HIGHLIGHT_COLOUR);
}

}  // namespace grimlot
