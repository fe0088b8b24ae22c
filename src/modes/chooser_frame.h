// What every mouse chooser and editing mode draws with the game's datafile:
// the caller's frozen picture, the framed box, texts in the datafile font,
// the highlight and the mouse pointer. Written once, used by the entrance,
// music, enemy, item, palette and tile choosers and the modes' bottom line.
#pragma once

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

}  // namespace grimlot
