// Every click counts: presses and releases that fall between two polls of
// the buttons, through the scripted platform's input thread stand-in and
// the real latch, in the editing pass and a chooser, and from a thread of
// its own as Allegro's input thread notes them.
#include "platform/click_latch.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "app/editing_pass.h"
#include "level/level.h"
#include "modes/tile_chooser.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/undo.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

constexpr int LEFT = 1;
constexpr int RIGHT = 2;

PassInput held(int buttons) { return PassInput{{}, 0, 0, buttons}; }
PassInput clicked(std::vector<int> clicks, int buttons = 0) {
  PassInput pass = held(buttons);
  pass.clicks = std::move(clicks);
  return pass;
}

// The buttons each poll shows, one poll a pass.
std::vector<int> polled(const std::vector<PassInput>& passes) {
  use_scripted_platform();
  for (const PassInput& p : passes) add_pass(p);
  std::vector<int> seen;
  for (size_t i = 0; i < passes.size(); i++) {
    const int buttons = platform->mouse_buttons();
    EXPECT_EQ(platform->mouse_buttons(), buttons) << "asked twice in poll " << i;
    seen.push_back(buttons);
    if (i + 1 < passes.size()) platform->idle();
  }
  return seen;
}

TEST(ClickLatch, EveryPressShowsDownForAPollAndEveryReleaseUp) {
  struct Case {
    const char* what;
    std::vector<PassInput> passes;
    std::vector<int> seen;
  } cases[] = {
      {"press and release in one poll", {clicked({LEFT}), held(0)}, {LEFT, 0}},
      {"two presses in one poll", {clicked({LEFT, LEFT}), held(0), held(0), held(0)}, {LEFT, 0, LEFT, 0}},
      {"a held drag", {held(LEFT), held(LEFT), held(LEFT), held(0)}, {LEFT, LEFT, LEFT, 0}},
      {"a right click in one poll", {held(0), clicked({RIGHT}), held(0)}, {0, RIGHT, 0}},
      {"left and right in one poll", {clicked({LEFT, RIGHT}), held(0)}, {LEFT | RIGHT, 0}},
      {"a click, then a press held", {clicked({LEFT}, LEFT), held(LEFT), held(LEFT), held(0)}, {LEFT, 0, LEFT, 0}},
      {"clicked while held: each press parted by a release",
       {held(LEFT), clicked({LEFT}, LEFT), held(LEFT), held(LEFT), held(0)},
       {LEFT, 0, LEFT, 0, LEFT}},
      {"nothing", {held(0), held(0)}, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(polled(c.passes), c.seen) << c.what;
}

class QuickClickTest : public EditorTest {};

TEST_F(QuickClickTest, AClickBetweenTwoPassesPaintsOneStep) {
  current_tile = 9;
  PassInput quick{{}, 3 * BLOCK_SIZE + 8, 5 * BLOCK_SIZE + 8, 0};
  quick.clicks = {LEFT};
  add_pass(quick);
  add_pass(PassInput{{}, 3 * BLOCK_SIZE + 8, 5 * BLOCK_SIZE + 8, 0});
  editing_pass();
  editing_pass();
  EXPECT_EQ(cell(5, 3), 9);
  EXPECT_EQ(undo_steps(), 1);
}

TEST_F(QuickClickTest, AClickBetweenTwoPollsPicksInTheTileChooser) {
  const int x = TILE_GRID_X + 5 * TILE_CELL_W + 8, y = TILE_GRID_Y + 8;
  add_pass(PassInput{{}, x, y, 0});
  PassInput quick{{}, x, y, 0};
  quick.clicks = {LEFT};
  add_pass(quick);
  add_passes(2, PassInput{{}, x, y, 0});
  choose_tile();
  EXPECT_EQ(current_tile, 5);
}

// Allegro's input thread notes presses while the editor polls: every press
// shows, once, whatever the timing.
TEST(ClickLatchThreads, EveryPressFromTheInputThreadShowsOnce) {
  constexpr int PRESSES = 20000;
  ButtonEvents events;
  ClickLatch latch;
  std::thread input([&] {
    for (int i = 0; i < PRESSES; i++) {
      note_button_down(events, i % 2);
      note_button_up(events, i % 2);
    }
  });
  int shown_before = 0;
  int downs[2] = {};
  long long poll = 0;
  const auto count = [&] {
    const int shown = latched_buttons(latch, events, poll++);
    for (int b = 0; b < 2; b++)
      if ((shown & (1 << b)) && !(shown_before & (1 << b))) downs[b]++;
    shown_before = shown;
  };
  while (downs[0] + downs[1] < PRESSES / 4) count();
  input.join();
  while (latch.pending[0] + latch.pending[1] > 0 || shown_before) count();
  EXPECT_EQ(downs[0], PRESSES / 2);
  EXPECT_EQ(downs[1], PRESSES / 2);
}

}  // namespace
}  // namespace grimlot::testing
