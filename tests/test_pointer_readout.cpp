// F5: where the pointer is, above the status line: its column, row, tile
// and x along the level. Off at start-up, so the frame is as it was.
#include "modes/pointer_readout.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/editing_pass.h"
#include "level/level.h"
#include "shell/editor_state.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

class PointerReadoutTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    level.length = 100;
  }
  const ShownFrame& pass(const PassInput& input) {
    add_pass(input);
    editing_pass();
    return shown_frames().back();
  }
};

TEST_F(PointerReadoutTest, F5ShowsTheCellUnderThePointerAndHidesItAgain) {
  const struct {
    const char* what;
    int scroll;
    bool panel_hidden;
    int mouse_x, mouse_y;
    const char* readout;
  } cases[] = {
      {"the first cell", 0, false, 0, 0, "COL 0 ROW 0 TILE 0 X 0"},
      {"a cell with a tile", 0, false, 56, 85, "COL 3 ROW 5 TILE 7 X 56"},
      {"scrolled", 100, false, 10, 199, "COL 6 ROW 12 TILE 0 X 110"},
      {"over the panel", 0, false, 300, 50, "OFF THE LEVEL"},
      {"the panel hidden", 0, true, 300, 50, "COL 18 ROW 3 TILE 0 X 300"},
      {"the level's last column", 1312, false, 287, 50, "COL 99 ROW 3 TILE 0 X 1599"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_world();
    SetUp();
    cell(5, 3) = 7;
    scroll_x = c.scroll;
    panel_hidden = c.panel_hidden;
    const PassInput still{{}, c.mouse_x, c.mouse_y, 0};
    const ShownFrame before = pass(still);
    EXPECT_FALSE(shows_editor_text(before, 0, POINTER_READOUT_Y, c.readout)) << "off at start";
    pass(PassInput{{KEY_F5}, c.mouse_x, c.mouse_y, 0});
    EXPECT_STREQ(status_message, "POINTER POSITION SHOWN.");
    EXPECT_TRUE(shows_editor_text(pass(still), 0, POINTER_READOUT_Y, c.readout));
    pass(PassInput{{KEY_F5}, c.mouse_x, c.mouse_y, 0});
    EXPECT_STREQ(status_message, "POINTER POSITION HIDDEN.");
    // Hidden, the frame above the status line (which says so) is as it was.
    const ShownFrame after = pass(still);
    const auto status_line = after.pixels.begin() + 320 * 192;
    EXPECT_TRUE(std::equal(after.pixels.begin(), status_line, before.pixels.begin()));
  }
}

// A level shorter than the view: past its last column no cell lies under
// the pointer.
TEST_F(PointerReadoutTest, PastTheLastColumnOfAShortLevelIsOffTheLevel) {
  level.length = 10;
  pass(PassInput{{KEY_F5}, 200, 40, 0});
  EXPECT_TRUE(shows_editor_text(pass(PassInput{{}, 200, 40, 0}), 0, POINTER_READOUT_Y, "OFF THE LEVEL"));
  EXPECT_TRUE(shows_editor_text(pass(PassInput{{}, 159, 40, 0}), 0, POINTER_READOUT_Y, "COL 9 ROW 2 TILE 0 X 159"));
}

}  // namespace
}  // namespace grimlot::testing
