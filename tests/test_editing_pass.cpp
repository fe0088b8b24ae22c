// The editing pass driven pass by pass through the scripted platform.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/editing_pass.h"
#include "level/level.h"
#include "level/sprite_frames.h"
#include "modes/thing_mode.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

class EditingPassTest : public EditorTest {
 protected:
  // Runs one pass with this input.
  void pass(const PassInput& input) {
    add_pass(input);
    editing_pass();
  }
  void passes(int count, const PassInput& input) {
    for (int i = 0; i < count; i++) pass(input);
  }
};

PassInput keys(std::initializer_list<int> held) { return PassInput{held, 0, 0, 0}; }

TEST_F(EditingPassTest, KeyPressedOnceReportsEachPressOnceAndSharesTheLatch) {
  add_pass(keys({KEY_L}));
  add_pass(keys({KEY_L}));
  add_pass(keys({}));
  add_pass(keys({KEY_L}));
  add_pass(keys({}));
  std::vector<int> seen;
  for (int step = 0; step < 4; step++) {
    seen.push_back(key_pressed_once(KEY_L));
    seen.push_back(key_pressed_once(KEY_L));  // a second caller in the same pass
    platform->idle();
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 0, 0, 0, 0, 1, 0}));
}

TEST_F(EditingPassTest, ALatchIsClearedOnlyWhenSomeoneTestsTheKeyWhileUp) {
  add_pass(keys({KEY_Y}));
  add_pass(keys({}));
  add_pass(keys({KEY_Y}));
  EXPECT_EQ(key_pressed_once(KEY_Y), 1);
  platform->idle();  // released, but nobody looks
  platform->idle();
  EXPECT_EQ(key_pressed_once(KEY_Y), 0);
}

TEST_F(EditingPassTest, ScrollingStopsAtBothEnds) {
  level.length = 40;  // max_scroll 640 - 288 = 352
  struct Case {
    int from;
    std::vector<int> held;
    int expected;
  } cases[] = {
      {352, {KEY_RIGHT}, 352},
      {347, {KEY_RIGHT, KEY_LSHIFT}, 352},
      {100, {KEY_RIGHT, KEY_RSHIFT}, 110},
      {100, {KEY_RIGHT}, 101},
      {0, {KEY_LEFT}, 0},
      {5, {KEY_LEFT, KEY_LSHIFT}, 0},
      {100, {KEY_LEFT}, 99},
  };
  for (const Case& c : cases) {
    scroll_x = c.from;
    pass(PassInput{c.held, 0, 0, 0});
    EXPECT_EQ(scroll_x, c.expected) << "from " << c.from;
  }
}

TEST_F(EditingPassTest, HidingThePanelClampsTheScrollInTheSamePass) {
  pass(keys({KEY_END}));
  EXPECT_EQ(scroll_x, 32);
  pass(keys({KEY_F}));
  EXPECT_EQ(panel_hidden, 1);
  EXPECT_EQ(view_width(), 320);
  EXPECT_EQ(scroll_x, 0);
  EXPECT_STREQ(status_message, "");
}

TEST_F(EditingPassTest, HeldUpStepsOnTheFirstPassAndThenEveryFifteen) {
  std::vector<int> changed_on;
  for (int n = 1; n <= 31; n++) {
    const int before = current_tile;
    pass(keys({KEY_UP}));
    if (current_tile != before) changed_on.push_back(n);
  }
  EXPECT_EQ(changed_on, (std::vector<int>{1, 16, 31}));
  EXPECT_EQ(current_tile, 3);
}

TEST_F(EditingPassTest, UpAndDownTogetherChangeNothing) {
  current_tile = 50;
  passes(20, keys({KEY_UP, KEY_DOWN}));
  EXPECT_EQ(current_tile, 50);
  EXPECT_EQ(key_repeat_count, 0);
}

TEST_F(EditingPassTest, TileSelectionStaysWithinTheTileSet) {
  struct Case {
    int from;
    std::vector<int> held;
    int expected;
  } cases[] = {
      {250, {KEY_UP, KEY_LSHIFT}, 253},
      {4, {KEY_DOWN, KEY_LSHIFT}, 0},
      {253, {KEY_UP}, 253},
      {0, {KEY_DOWN}, 0},
      {10, {KEY_DOWN}, 9},
      {10, {KEY_UP, KEY_RSHIFT}, 20},
  };
  for (const Case& c : cases) {
    current_tile = c.from;
    key_repeat_count = 0;
    pass(PassInput{c.held, 0, 0, 0});
    pass(keys({}));
    EXPECT_EQ(current_tile, c.expected) << "from " << c.from;
  }
}

TEST_F(EditingPassTest, DraggingPaintsATrailOfCells) {
  current_tile = 9;
  scroll_x = 16;
  for (int x = 10; x <= 60; x += 16) pass(PassInput{{}, x, 40, 1});
  for (int column = 1; column <= 4; column++) EXPECT_EQ(cell(2, column), 9) << column;
  EXPECT_EQ(cell(2, 0), 0);
  EXPECT_EQ(cell(2, 5), 0);
}

TEST_F(EditingPassTest, AClickOnThePanelPaintsTheCellUnderIt) {
  current_tile = 4;
  pass(PassInput{{}, 300, 20, 1});
  EXPECT_EQ(cell(1, 18), 4);
}

TEST_F(EditingPassTest, NothingIsPaintedBeyondTheLevel) {
  level.length = 20;
  panel_hidden = 1;
  current_tile = 7;
  level.tiles[20] = 0;             // the cell a column of 20 would reach in row 0
  pass(PassInput{{}, 319, 0, 1});  // column 19: inside
  EXPECT_EQ(cell(0, 19), 7);
  level.length = 19;  // column 19 now lies beyond the level
  level.tiles[19] = 0;
  pass(PassInput{{}, 319, 0, 1});
  EXPECT_EQ(level.tiles[19], 0);
}

TEST_F(EditingPassTest, AMapWithFewerRowsIsNotPaintedBelowItsLastRow) {
  level.rows = 2;
  level.length = 20;
  current_tile = 7;
  pass(PassInput{{}, 20, 199, 1});  // row 12
  for (int i = 0; i < MAX_LEVEL_CELLS; i++) ASSERT_EQ(level.tiles[i], 0) << i;
  pass(PassInput{{}, 20, 20, 1});  // row 1 exists
  EXPECT_EQ(cell(1, 1), 7);
}

TEST_F(EditingPassTest, RightClickPicksTheCellAndThePanelShowsItInTheSameFrame) {
  cell(3, 2) = 77;
  pass(PassInput{{}, 40, 50, 2});
  EXPECT_EQ(current_tile, 77);
  const ShownFrame& frame = shown_frames().back();
  EXPECT_EQ(frame.at(296 + 8, 16 + 8), 78);  // tile 77 is colour 78 in the fixture
}

TEST_F(EditingPassTest, OnlyTheFirstThirtyVisibleThingsAreStaged) {
  level.length = 100;
  level.thing_count = 40;
  for (int i = 0; i < 40; i++) level.things[i] = Thing{static_cast<int16_t>(20 + i * 5), 0, 150, 5, 0, 0};
  level.things[3].type = 0;  // no sprite
  level.things[4].x = 1000;  // out of view
  stage_thing_actors();
  int staged = 0;
  for (const Actor& a : actor_pool) staged += a.frame != -1;
  EXPECT_EQ(staged, 30);
  EXPECT_EQ(actor_pool[3].x, 20 + 5 * 5);  // things 3 and 4 skipped
  EXPECT_EQ(actor_pool[29].x, 20 + 31 * 5);
  level.thing_count = 2;
  stage_thing_actors();
  EXPECT_EQ(actor_pool[2].frame, -1);
  EXPECT_EQ(actor_pool[2].z, NOWHERE);
}

TEST_F(EditingPassTest, CommandKeysRunInKeyMapOrder) {
  level.length = 40;
  pass(keys({KEY_END, KEY_HOME}));  // Home is tested first, End last
  EXPECT_EQ(scroll_x, 352);
}

TEST_F(EditingPassTest, CtrlChangesNothingButT) {
  level.length = 40;
  scroll_x = 100;
  pass(keys({KEY_LCONTROL, KEY_HOME}));
  EXPECT_EQ(scroll_x, 0);
}

TEST_F(EditingPassTest, SlashBlanksTheStatusLine) {
  pass(keys({KEY_SLASH}));
  EXPECT_STREQ(status_message, "");
}

// An untitled level has no file to save again into: Shift+S asks for a
// name as S does (here an empty one, which cancels).
TEST_F(EditingPassTest, ShiftSWithoutAMapNameAsksForOne) {
  queue_typed({13});
  add_pass(keys({KEY_LSHIFT, KEY_S}));
  add_passes(4, PassInput{});
  editing_pass();
  EXPECT_STREQ(status_message, "SAVE CANCELLED.");
  EXPECT_STREQ(map_name, "");
  EXPECT_EQ(clear_key_buffer_calls(), 1) << "the name prompt ran";
}

TEST_F(EditingPassTest, TheFrameShowsPanelStatusReadoutCursorAndPointer) {
  level.length = 40;
  scroll_x = 32;
  pass(PassInput{{}, 100, 50, 0});
  const ShownFrame& first = shown_frames().back();
  EXPECT_EQ(first.waited_for_retrace, 1);
  EXPECT_EQ(first.at(100, 50), 2);   // the pointer starts in colour 2
  EXPECT_EQ(first.at(288, 100), 0);  // the panel below its texts is cleared
  // The cursor outlines the cell under the pointer: level x 128, row 48.
  EXPECT_EQ(first.at(128 - 32, 48), 15);
  EXPECT_EQ(first.at(128 - 32 + 15, 48 + 15), 15);
  pass(PassInput{{}, 100, 50, 0});
  EXPECT_EQ(shown_frames().back().at(100, 50), 1);  // and flashes to 1
}

TEST_F(EditingPassTest, WithThePanelHiddenTheLevelFillsTheFrame) {
  panel_hidden = 1;
  cell(0, 19) = 5;
  pass(PassInput{{}, 100, 50, 0});
  const ShownFrame& frame = shown_frames().back();
  EXPECT_EQ(frame.at(305, 0), 6);   // tile 5, not the panel
  EXPECT_EQ(frame.at(100, 50), 1);  // no pointer pixel: tile 0 is colour 1
  EXPECT_EQ(frame.at(0, 195), 1);   // no status line over tile row 12
}

TEST_F(EditingPassTest, TheCursorFindsItsCellBeyondLevelX32767) {
  level.length = 5000;
  scroll_x = 40000;  // a multiple of 16
  pass(PassInput{{}, 40, 20, 0});
  EXPECT_EQ(shown_frames().back().at(32, 16), 15);
  EXPECT_EQ(shown_frames().back().at(47, 31), 15);
}

TEST_F(EditingPassTest, EscEndsTheLoopOnlyOnANewPress) {
  key_latch[KEY_ESC] = 1;  // Esc that just closed a mode is still held
  add_passes(3, keys({KEY_ESC}));
  add_pass(keys({}));
  add_pass(keys({KEY_ESC}));
  run_editor();
  EXPECT_EQ(shown_frames().size(), 4u);
}

PassInput closing() {
  PassInput input;
  input.close = 1;
  return input;
}

TEST_F(EditingPassTest, TheCloseButtonEndsTheLoopAsEscDoes) {
  add_passes(2, keys({}));
  add_pass(closing());
  add_pass(keys({}));
  run_editor();
  EXPECT_EQ(shown_frames().size(), 2u);
  EXPECT_EQ(passes_left(), 2) << "the loop ends before the pass in which the close request is seen";
}

// A request made while a command asks for a name does not wait for it:
// the prompt ends as cancelled, with the typed keys unread, nothing is
// written, and the loop ends.
TEST_F(EditingPassTest, ACloseRequestDuringAPromptCancelsItAndEndsTheEditor) {
  ScratchDir dir;
  add_pass(keys({KEY_S}));
  add_passes(20, closing());
  queue_text("closed.map");
  queue_typed({13});
  EXPECT_EQ(run_editor(), 0);
  EXPECT_STREQ(status_message, "SAVE CANCELLED.");
  struct stat st;
  EXPECT_NE(stat("CLOSED.MAP", &st), 0);
  EXPECT_GT(passes_left(), 0);
}

}  // namespace
}  // namespace grimlot::testing
