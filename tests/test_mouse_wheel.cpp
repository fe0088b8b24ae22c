// The mouse wheel in the editing pass: 16 pixels a notch, 160 with Shift,
// clamped at both ends of the level as the arrow keys are.
#include <allegro.h>
#include <gtest/gtest.h>

#include "app/editing_pass.h"
#include "level/level.h"
#include "shell/editor_state.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

class MouseWheelTest : public EditorTest {};

TEST_F(MouseWheelTest, NotchesScrollAndStopAtBothEndsOfTheLevel) {
  level.length = 40;  // max_scroll 640 - 288 = 352
  struct Case {
    int from;
    int notches;  // positive away from the user
    std::vector<int> held;
    int expected;
  } cases[] = {
      {0, -1, {}, 16},
      {0, -3, {}, 48},
      {100, 1, {}, 84},
      {345, -1, {}, 352},
      {352, -1, {}, 352},
      {10, 1, {}, 0},
      {0, 1, {}, 0},
      {0, -1, {KEY_LSHIFT}, 160},
      {0, -2, {KEY_RSHIFT}, 320},
      {300, -1, {KEY_LSHIFT}, 352},
      {200, 2, {KEY_LSHIFT}, 0},
      {200, 0, {KEY_LSHIFT}, 200},
  };
  int wheel = 0;
  for (const Case& c : cases) {
    scroll_x = c.from;
    wheel += c.notches;
    add_pass(PassInput{c.held, 0, 0, 0, wheel});
    editing_pass();
    EXPECT_EQ(scroll_x, c.expected) << "from " << c.from << ", " << c.notches << " notches";
  }
}

TEST_F(MouseWheelTest, ATurnIsTakenOnceAndWorksWithThePanelHidden) {
  level.length = 40;
  panel_hidden = 1;  // max_scroll 320
  add_pass(PassInput{{}, 0, 0, 0, -30});
  editing_pass();
  EXPECT_EQ(scroll_x, 320);
  add_passes(3, PassInput{{}, 0, 0, 0, -30});
  for (int i = 0; i < 3; i++) editing_pass();
  EXPECT_EQ(scroll_x, 320);
  add_pass(PassInput{{}, 0, 0, 0, -29});
  editing_pass();
  EXPECT_EQ(scroll_x, 304);
}

TEST_F(MouseWheelTest, AShortLevelDoesNotScroll) {
  level.length = 10;  // shorter than the view: max_scroll 0
  add_pass(PassInput{{}, 0, 0, 0, -2});
  editing_pass();
  EXPECT_EQ(scroll_x, 0);
}

}  // namespace
}  // namespace grimlot::testing
