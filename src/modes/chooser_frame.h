// What every mouse chooser and editing mode draws with the game's datafile:
// the caller's frozen picture, the framed box, texts in the datafile font,
// the highlight and the mouse pointer; and the one loop the entrance,
// music, enemy, item, palette and tile choosers run. Also used by the
// modes' bottom line.
#pragma once

#include <functional>

namespace grimlot {

constexpr int CHOOSER_BOX_COLOUR = 26;
constexpr int CHOOSER_BORDER_COLOUR = 162;
constexpr int CHOOSER_HIGHLIGHT_COLOUR = 71;
// Colour -1 draws the datafile font in its own colours, without a background.
constexpr int DATAFILE_TEXT_COLOUR = -1;
constexpr int DATAFILE_ROW_HEIGHT = 6;  // the choosers' list rows are 6 pixels apart

// The box of the full-screen choosers (items, palettes, tiles).
constexpr int FULL_CHOOSER_LEFT = 8;
constexpr int FULL_CHOOSER_TOP = 8;
constexpr int FULL_CHOOSER_RIGHT = 311;
constexpr int FULL_CHOOSER_BOTTOM = 191;

// double_buffer -> saved_screen, on entry to a chooser.
void freeze_caller_picture();
// saved_screen -> double_buffer: each pass starts from it, and leaving
// restores it, so the caller finds its picture unchanged.
void restore_caller_picture();
// rectfill in colour 26, then rect in colour 162, over the same corners.
void draw_chooser_box(int left, int top, int right, int bottom);
void draw_full_chooser_box();
void draw_highlight(int left, int top, int right, int bottom);
// Texts in the font of datafile object 3, colour -1 (textout, textout_centre).
void draw_datafile_text(int x, int y, const char* text);
void draw_datafile_text_centre(int x, int y, const char* text);
// The pointer bitmap (datafile object 2) at the mouse, then the frame is
// shown, paced one frame per tick so that a waiting chooser does not keep a
// processor busy.
void show_chooser_frame(int mouse_x, int mouse_y);

constexpr int EITHER_BUTTON = 3;  // the left (bit 0) and the right (bit 1)

// Waits, pass by pass, until none of `buttons` is down: a press made while
// a chooser is shown is taken up there whole and never reaches what lies
// beneath. 1 when the wait ended in a quit request.
int buttons_waited_out(int buttons);

// The left button's presses seen by a loop that reads it once a pass: a
// button already down when the loop began is no press of its own.
struct PressWatch {
  int down_before;
};
PressWatch watch_presses();
// 1 in the pass in which the left button went down.
int pressed_now(PressWatch* watch);
// Whether the pointer lies over the level view.
int pointer_over_view();

// Whether a click picks as the button goes down or once it has come up.
enum class PickOn { PRESS, RELEASE };

// What a chooser's `keys` returns while the chooser goes on.
constexpr int STILL_CHOOSING = -2;

struct Chooser {
  // Draws one pass over the caller's restored picture for the pointer at
  // (mouse_x, mouse_y); returns the entry under the pointer, or -1.
  std::function<int(int mouse_x, int mouse_y)> draw_pass;
  PickOn pick;
  int also_cancels = 0;  // a key that cancels as Esc does, or 0
  // The chooser's own keys, read after the cancel keys in each pass:
  // STILL_CHOOSING, or what the chooser returns now. Empty: none.
  std::function<int()> keys = nullptr;
};

// Freezes the caller's picture, runs passes paced by show_chooser_frame
// until a pick, Esc or a quit request, and restores the picture. Returns
// the entry picked, or -1. A click is judged against the entry under the
// pointer in the last frame shown, so the first pass never picks; only a
// press that began while the chooser was open picks.
int run_chooser(const Chooser& chooser);

}  // namespace grimlot
