/*
 * Runs a mouse picker over a frozen copy of the caller's picture, with the drawing and button
 * helpers it needs. run_chooser saves double_buffer, then repeats a pass: read keys and button,
 * restore the picture, let draw_pass draw and name the entry under the pointer, show the frame.
 * The entry named in one pass is what a click in the next one picks. saved_screen is the single
 * copy behind this, so a freeze must come before a restore.
 */
#include "modes/chooser_frame.h"

#include <allegro.h>

#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/quit.h"

namespace grimlot {
namespace {

constexpr int LEFT_BUTTON = 1;

FONT* datafile_font() { return static_cast<FONT*>(game_datafile[DATAFILE_FONT].dat); }

int left_button_down() { return platform->mouse_buttons() & LEFT_BUTTON; }

}  // namespace

int buttons_waited_out(int buttons) {
  while (platform->mouse_buttons() & buttons) {
    // Quit is polled here too, so a button held down cannot block it.
    if (keep_work_and_check_quit()) return 1;
    platform->idle();
  }
  return 0;
}

PressWatch watch_presses() { return PressWatch{left_button_down()}; }

int pressed_now(PressWatch* watch) {
  // Readings of up, down, down, up give 0, 1, 0, 0. Call this once a pass: a second call would
  // find down_before already updated and miss the press.
  const int down = left_button_down();
  const int pressed = down && !watch->down_before;
  watch->down_before = down;
  return pressed;
}

int pointer_over_view() {
  const int x = platform->mouse_x();
  const int y = platform->mouse_y();
  return x >= 0 && x < view_width() && y >= 0 && y < FRAME_H;
}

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

int run_chooser(const Chooser& chooser) {
  freeze_caller_picture();
  int pointed = -1;
  int result = -1;
  int pressed_here = 0;
  for (;;) {
    if (key_pressed_once(KEY_ESC) || (chooser.also_cancels && key_pressed_once(chooser.also_cancels)) ||
        keep_work_and_check_quit())
      break;
    if (chooser.keys && (result = chooser.keys()) != STILL_CHOOSING) break;
    // STILL_CHOOSING must not stay in result, since a cancel in a later pass returns what it
    // holds.
    result = -1;
    if (left_button_down()) {
      // Picking on release waits the button out, so a click outside the
      // entries is ignored as a whole, as is a button held on entry.
      if (chooser.pick == PickOn::RELEASE && buttons_waited_out(LEFT_BUTTON)) break;
      // A button already down when the chooser opened (the click that
      // picked in the chooser before) is no press on this one.
      if (pointed != -1 && pressed_here) {
        // With PickOn::PRESS, a press begun outside the entries and dragged onto one picks it as
        // well.
        result = pointed;
        break;
      }
    }
    // Stays set once the button has been seen up, so a later press counts as made here.
    if (!left_button_down()) pressed_here = 1;
    // Read once, so that the highlight, the entry remembered for the next click and the drawn
    // pointer agree on one position.
    const int mx = platform->mouse_x();
    const int my = platform->mouse_y();
    restore_caller_picture();
    pointed = chooser.draw_pass(mx, my);
    show_chooser_frame(mx, my);
  }
  restore_caller_picture();
  return result;
}

}  // namespace grimlot
