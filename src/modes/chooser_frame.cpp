#include "modes/chooser_frame.h"

#include <allegro.h>

#include "platform/platform.h"
#include "shell/editor_state.h"

namespace grimlot {
namespace {

FONT* datafile_font() { return static_cast<FONT*>(game_datafile[DATAFILE_FONT].dat); }

}  // namespace

void freeze_caller_picture() { blit(double_buffer, saved_screen, 0, 0, 0, 0, FRAME_W, FRAME_H); }

void restore_caller_picture() { blit(saved_screen, double_buffer, 0, 0, 0, 0, FRAME_W, FRAME_H); }

void draw_chooser_box(int left, int top, int right, int bottom) {
  rectfill(double_buffer, left, top, right, bottom, CHOOSER_BOX_COLOUR);
  rect(double_buffer, left, top, right, bottom, CHOOSER_BORDER_COLOUR);
}

void draw_full_chooser_box() {
  draw_chooser_box(FULL_CHOOSER_LEFT, FULL_CHOOSER_TOP, FULL_CHOOSER_RIGHT, FULL_CHOOSER_BOTTOM);
}

void draw_highlight(int left, int top, int right, int bottom) {
  rectfill(double_buffer, left, top, right, bottom, CHOOSER_HIGHLIGHT_COLOUR);
}

void draw_datafile_text(int x, int y, const char* text) {
  textout_ex(double_buffer, datafile_font(), text, x, y, DATAFILE_TEXT_COLOUR, -1);
}

void draw_datafile_text_centre(int x, int y, const char* text) {
  textout_centre_ex(double_buffer, datafile_font(), text, x, y, DATAFILE_TEXT_COLOUR, -1);
}

void show_chooser_frame(int mouse_x, int mouse_y) {
  draw_sprite(double_buffer, static_cast<BITMAP*>(game_datafile[DATAFILE_POINTER].dat), mouse_x, mouse_y);
  platform->show_frame(double_buffer, WAIT_FOR_RETRACE);
}

}  // namespace grimlot
