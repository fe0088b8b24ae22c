/*
 * Draws a numbered line over the level for each trigger point slot in use that falls in the view,
 * and names the one at scroll_x on the panel. The toggle only flips trigger_marks_shown and sets
 * the status text; neither drawing function tests that flag. Both work from the slots and scroll_x
 * on every call, so no positions are cached here.
 */
#include "modes/trigger_marks.h"

#include <allegro.h>

#include <cstring>

#include "draw/font.h"
#include "level/level.h"
#include "modes/trigger_list.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"

namespace grimlot {
namespace {

constexpr int LABEL_BACKGROUND = 0;
constexpr int LABEL_MARGIN = 1;  // pixels between the line and its label's box
constexpr int NUMBER_TEXT_BYTES = 12;

// The number on a black box right of the line, or left of it where the
// view ends first.
void draw_label(int column, int number) {
  char text[NUMBER_TEXT_BYTES];
  int_to_text(number, text);
  const int width = GLYPH_SIZE * static_cast<int>(std::strlen(text));
  int left = column + LABEL_MARGIN + 1;
  // The box's last pixel is left + width, which must stay below view_width(); flipped, the box
  // ends at column - 1, beside the line.
  if (left + width + LABEL_MARGIN > view_width()) left = column - LABEL_MARGIN - width;
  rectfill(double_buffer, left - LABEL_MARGIN, TRIGGER_LABEL_Y - LABEL_MARGIN, left + width - 1 + LABEL_MARGIN,
           TRIGGER_LABEL_Y + GLYPH_SIZE - 1 + LABEL_MARGIN, LABEL_BACKGROUND);
  draw_text(left, TRIGGER_LABEL_Y, text);
}

void draw_dashed_line(int column) {
  // With a dash of 4, rows 0-3 are drawn, 4-7 skipped, 8-11 drawn.
  for (int y = 0; y < FRAME_H; y++)
    if (y / TRIGGER_MARK_DASH % 2 == 0) double_buffer->line[y][column] = TRIGGER_MARK_COLOUR;
}

}  // namespace

void toggle_trigger_marks() {
  trigger_marks_shown = !trigger_marks_shown;
  status_message = trigger_marks_shown ? "TRIGGER POINTS SHOWN." : "TRIGGER POINTS HIDDEN.";
}

void draw_trigger_marks() {
  for (int i = 0; i < TRIGGER_POINT_SLOTS; i++) {
    if (trigger_slot_free(i)) continue;
    const int column = level.trigger_points[i].x - scroll_x;
    // draw_dashed_line writes pixels unclipped, so the column must be in range first.
    if (column < 0 || column >= view_width()) continue;
    draw_dashed_line(column);
    draw_label(column, i);
  }
}

void name_trigger_point_here() {
  const int here = trigger_point_here();
  if (here < 0) return;
  draw_text(PANEL_X, TRIGGER_NAME_Y, "TRIG");
  draw_number_padded(PANEL_X + 4, TRIGGER_NAME_Y + GLYPH_SIZE, here, 3);
}

}  // namespace grimlot
