// The chooser frame: box, highlight, datafile texts and pointer over the
// caller's frozen picture.
#include <allegro.h>
#include <gtest/gtest.h>

#include "modes/chooser_frame.h"
#include "shell/editor_state.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

class ChooserFrameTest : public EditorTest {};

TEST_F(ChooserFrameTest, BoxIsFilledAndBorderedOverTheFrozenPicture) {
  clear_to_color(double_buffer, 9);
  freeze_caller_picture();
  draw_chooser_box(10, 20, 30, 40);
  EXPECT_EQ(getpixel(double_buffer, 10, 20), CHOOSER_BORDER_COLOUR);
  EXPECT_EQ(getpixel(double_buffer, 30, 40), CHOOSER_BORDER_COLOUR);
  EXPECT_EQ(getpixel(double_buffer, 11, 21), CHOOSER_BOX_COLOUR);
  EXPECT_EQ(getpixel(double_buffer, 29, 39), CHOOSER_BOX_COLOUR);
  EXPECT_EQ(getpixel(double_buffer, 9, 20), 9);
  EXPECT_EQ(getpixel(double_buffer, 31, 40), 9);
  draw_highlight(12, 22, 13, 23);
  EXPECT_EQ(getpixel(double_buffer, 13, 23), CHOOSER_HIGHLIGHT_COLOUR);
  EXPECT_EQ(getpixel(double_buffer, 14, 23), CHOOSER_BOX_COLOUR);

  restore_caller_picture();
  for (int y = 0; y < FRAME_H; y++)
    for (int x = 0; x < FRAME_W; x++) ASSERT_EQ(getpixel(double_buffer, x, y), 9) << x << "," << y;
}

TEST_F(ChooserFrameTest, TextsUseTheDatafileFontInItsOwnColoursWithoutBackground) {
  clear_to_color(double_buffer, 9);
  draw_datafile_text(0, 0, "W");
  int drawn = 0;
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) drawn += getpixel(double_buffer, x, y) != 9;
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(getpixel(double_buffer, 0, 7), 9) << "no background behind the glyph";

  clear_to_color(double_buffer, 9);
  draw_datafile_text_centre(100, 50, "WW");
  int left = FRAME_W, right = -1;
  for (int y = 50; y < 58; y++)
    for (int x = 0; x < FRAME_W; x++)
      if (getpixel(double_buffer, x, y) != 9) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_GE(right, left);
  EXPECT_LT(left, 100);
  EXPECT_GE(right, 100);
}

TEST_F(ChooserFrameTest, FrameShowsThePointerAtTheMouseAndWaitsForItsTick) {
  add_pass({});
  clear_to_color(double_buffer, 9);
  show_chooser_frame(40, 50);
  ASSERT_EQ(shown_frames().size(), 1u);
  const ShownFrame& frame = shown_frames()[0];
  EXPECT_TRUE(frame.waited_for_retrace);
  const BITMAP* pointer = static_cast<BITMAP*>(game_datafile[DATAFILE_POINTER].dat);
  int differs = 0;
  for (int y = 0; y < pointer->h; y++)
    for (int x = 0; x < pointer->w; x++) {
      const int p = pointer->line[y][x];
      if (p) {
        EXPECT_EQ(frame.at(40 + x, 50 + y), p);
        differs++;
      }
    }
  EXPECT_GT(differs, 0);
  EXPECT_EQ(frame.at(39, 50), 9);
}

}  // namespace
}  // namespace grimlot::testing
