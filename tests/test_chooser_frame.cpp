// The chooser frame: box, highlight, datafile texts and pointer over the
// caller's frozen picture.
#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

#include "modes/chooser_frame.h"
#include "shell/editor_state.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

class ChooserFrameTest : public EditorTest {};

// The loop every chooser runs: when a click picks, what cancels, and the
// picture it gives back. The entry under the pointer is 5 left of x = 100.
TEST_F(ChooserFrameTest, RunChooserPicksOnPressOrReleaseAndCancelsOnEscTheOtherKeyOrAQuitRequest) {
  constexpr int ENTRY = 5;
  const PassInput over{{}, 10, 10, 0};
  const PassInput pressed{{}, 10, 10, 1};
  PassInput quit_while_held = pressed;
  quit_while_held.signal = 15;
  struct Case {
    const char* what;
    PickOn pick;
    std::vector<PassInput> passes;
    int expected;
    size_t frames;
    int idles;
  };
  // A frame is drawn and shown before the next pass's input is judged, so a pick in the second
  // pass has cost one frame. Waiting for the release idles instead of drawing: over, pressed,
  // pressed, over gives one frame and two idles, and a quit request during that wait ends it after
  // one.
  const Case cases[] = {
      {"press", PickOn::PRESS, {over, pressed}, ENTRY, 1, 0},
      {"press held on entry: only a new press", PickOn::PRESS, {pressed, pressed, over, pressed}, ENTRY, 3, 0},
      {"press beside the entries", PickOn::PRESS, {{{}, 200, 10, 1}, {{KEY_ESC}, 200, 10, 1}}, -1, 1, 0},
      {"release", PickOn::RELEASE, {over, pressed, pressed, over}, ENTRY, 1, 2},
      {"quit while the button is held", PickOn::RELEASE, {over, pressed, quit_while_held}, -1, 1, 1},
      {"Esc", PickOn::RELEASE, {over, {{KEY_ESC}, 10, 10, 0}}, -1, 1, 0},
      {"the other cancel key", PickOn::PRESS, {over, {{KEY_TAB}, 10, 10, 1}}, -1, 1, 0},
      {"the chooser's own key", PickOn::PRESS, {over, {{KEY_ENTER}, 10, 10, 1}}, 7, 1, 0},
  };
  // In the Tab and Enter cases the button goes down over an entry in the same pass, so the results
  // -1 and 7 also establish that these keys win over a press.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own script and its own counts of frames and idles.
    use_scripted_platform();
    for (const PassInput& p : c.passes) add_pass(p);
    clear_to_color(double_buffer, 9);
    int passes_drawn = 0;
    const Chooser chooser{[&](int mx, int) {
                            passes_drawn++;
                            EXPECT_EQ(getpixel(double_buffer, 50, 50), 9)
                                << "each pass starts from the caller's picture";
                            // Spoils the buffer on purpose, so that the check above and the one
                            // after run_chooser fail unless the picture is put back.
                            clear_to_color(double_buffer, 3);
                            return mx < 100 ? ENTRY : -1;
                          },
                          c.pick, KEY_TAB, [] { return key_pressed_once(KEY_ENTER) ? 7 : STILL_CHOOSING; }};
    EXPECT_EQ(run_chooser(chooser), c.expected);
    EXPECT_EQ(shown_frames().size(), c.frames);
    EXPECT_EQ(passes_drawn, static_cast<int>(c.frames));
    EXPECT_EQ(idle_calls(), c.idles);
    EXPECT_EQ(getpixel(double_buffer, 50, 50), 9) << "the caller's picture comes back";
  }
}

TEST_F(ChooserFrameTest, BoxIsFilledAndBorderedOverTheFrozenPicture) {
  clear_to_color(double_buffer, 9);
  // Must come before the drawing: what the buffer holds at this moment is what
  // restore_caller_picture has to bring back.
  freeze_caller_picture();
  draw_chooser_box(10, 20, 30, 40);
  // Both corners belong to the box, and the border is one pixel thick: columns 10 and 30 are
  // border, 11 and 29 filling, 9 and 31 outside.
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
  // The start values are the wrong way round, so if nothing is drawn, right stays below left and
  // the ASSERT_GE fails.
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
  // Showing the frame uses up a step of the script, so one pass is enough here.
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
      // Colour 0 in the pointer is transparent and is not compared. The count makes sure that a
      // pointer without a visible pixel cannot pass.
      if (p) {
        EXPECT_EQ(frame.at(40 + x, 50 + y), p);
        differs++;
      }
    }
  EXPECT_GT(differs, 0);
  // The pointer's top left corner lies at the mouse position, so the column to its left still
  // shows the picture.
  EXPECT_EQ(frame.at(39, 50), 9);
}

}  // namespace
}  // namespace grimlot::testing
