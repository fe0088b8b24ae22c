/*
 * Switches the pointer's position line on and off, and builds that line from the scroll offset and
 * the level's cells, drawing it into the frame buffer over what is already there.
 */
#include "modes/pointer_readout.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>

#include "draw/font.h"
#include "level/level.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"

namespace grimlot {
namespace {

constexpr int READOUT_BACKGROUND = 0;
constexpr int READOUT_BYTES = 41;  // one text line of the frame and a terminator

}  // namespace

void toggle_pointer_readout() {
  pointer_readout_shown = !pointer_readout_shown;
  status_message = pointer_readout_shown ? "POINTER POSITION SHOWN." : "POINTER POSITION HIDDEN.";
}

void draw_pointer_readout(int pointer_x, int pointer_y) {
  const int x = scroll_x + pointer_x;
  const int column = x / BLOCK_SIZE;
  const int row = pointer_y / BLOCK_SIZE;
  char text[READOUT_BYTES];
  // Negative pointer values need their own tests, since division rounds a small one such as -1 to
  // column or row 0; all the tests come before cell is read.
  if (pointer_x < 0 || pointer_x >= view_width() || pointer_y < 0 || column >= level.length || row >= level.rows)
    std::snprintf(text, sizeof text, "OFF THE LEVEL");
  else
    std::snprintf(text, sizeof text, "COL %d ROW %d TILE %d X %d", column, row, cell(row, column), x);
  // The background covers just the text's width, so the picture beside it stays visible.
  const int width = GLYPH_SIZE * static_cast<int>(std::strlen(text));
  rectfill(double_buffer, 0, POINTER_READOUT_Y, width - 1, POINTER_READOUT_Y + GLYPH_SIZE - 1, READOUT_BACKGROUND);
  draw_text(0, POINTER_READOUT_Y, text);
}

}  // namespace grimlot
