// The trigger point marks (F2) in the editing pass's frame: off at start,
// a dashed line with its number at each trigger point in view, and the
// panel naming the one the view stands on.
#include "modes/trigger_marks.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editing_pass.h"
#include "draw/font.h"
#include "level/level.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

// The pointer and the cursor stand away from every column the tests look at.
PassInput keys(std::initializer_list<int> held) { return PassInput{held, 200, 100, 0}; }

class TriggerMarksTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    level.length = 100;
    scroll_x = 200;
  }
  // The frame of one pass with these keys.
  ShownFrame pass(std::initializer_list<int> held = {}) {
    add_pass(keys(held));
    editing_pass();
    return shown_frames().back();
  }
};

// The pixels of a column above the status line in the marks' colour.
int marked_rows(const ShownFrame& frame, int column) {
  int rows = 0;
  for (int y = 0; y < STATUS_Y; y++) rows += frame.at(column, y) == TRIGGER_MARK_COLOUR;
  return rows;
}

constexpr int DASHED_ROWS = STATUS_Y / 2;  // 4 pixels on, 4 off

TEST_F(TriggerMarksTest, OffAtStartSoTheFrameIsTheLevelAlone) {
  const ShownFrame plain = pass();
  pass();  // the cursor flashes: the next frame has the first one's phase
  level.trigger_points[0].x = 300;
  level.trigger_points[1].x = 200;
  EXPECT_EQ(pass().pixels, plain.pixels);
}

TEST_F(TriggerMarksTest, F2MarksEachTriggerPointInViewAndF2AgainTakesTheMarksAway) {
  const ShownFrame plain = pass();
  level.trigger_points[0].x = 150;  // left of the view
  level.trigger_points[1].x = 300;  // column 100
  level.trigger_points[2].x = 487;  // the view's last column: the label goes left of the line
  level.trigger_points[3].x = 488;  // under the panel
  const ShownFrame marked = pass({KEY_F2});
  EXPECT_STREQ(status_message, "TRIGGER POINTS SHOWN.");
  EXPECT_EQ(marked_rows(marked, 99), 0);
  EXPECT_EQ(marked_rows(marked, 100), DASHED_ROWS);
  for (int y = 0; y < 2 * TRIGGER_MARK_DASH; y++)
    EXPECT_EQ(marked.at(100, y) == TRIGGER_MARK_COLOUR, y < TRIGGER_MARK_DASH) << y;
  EXPECT_TRUE(shows_editor_text(marked, 102, TRIGGER_LABEL_Y, "1"));
  EXPECT_EQ(marked_rows(marked, 287), DASHED_ROWS);
  EXPECT_TRUE(shows_editor_text(marked, 287 - 1 - GLYPH_SIZE, TRIGGER_LABEL_Y, "2"));
  for (int c = 0; c < FRAME_W; c++)
    if (c != 100 && c != 287) {
      EXPECT_EQ(marked_rows(marked, c), 0) << c;
    }
  EXPECT_FALSE(shows_editor_text(marked, PANEL_X, TRIGGER_NAME_Y, "TRIG")) << "the view stands on none";

  pass();
  pass({KEY_F2});
  EXPECT_STREQ(status_message, "TRIGGER POINTS HIDDEN.");
  status_message = BANNER;
  EXPECT_EQ(pass().pixels, plain.pixels) << "the same flash phase as the first frame";
}

TEST_F(TriggerMarksTest, ThePanelNamesTheTriggerPointHereAndFreeSlotsAreNeverMarked) {
  level.length = 700;
  level.trigger_points[0].x = 640;
  trigger_marks_shown = 1;
  scroll_x = 640;
  const ShownFrame here = pass();
  EXPECT_TRUE(shows_editor_text(here, PANEL_X, TRIGGER_NAME_Y, "TRIG"));
  EXPECT_TRUE(shows_editor_text(here, PANEL_X + 4, TRIGGER_NAME_Y + GLYPH_SIZE, "  0"));
  EXPECT_TRUE(shows_editor_text(here, 2, TRIGGER_LABEL_Y, "0"));

  scroll_x = FREE_TRIGGER_X - 100;  // 99 free slots at x 9999, column 100
  const ShownFrame free_slots = pass();
  EXPECT_EQ(marked_rows(free_slots, 100), 0);
  EXPECT_FALSE(shows_editor_text(free_slots, PANEL_X, TRIGGER_NAME_Y, "TRIG"));
}

}  // namespace
}  // namespace grimlot::testing
