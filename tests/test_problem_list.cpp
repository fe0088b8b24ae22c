// F4: the level's problems as check finds them; Enter opens the trigger
// point or thing a problem lies at, selected in its mode, and the list comes
// back found afresh.
#include "modes/problem_list.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/editing_pass.h"
#include "level/level.h"
#include "level/map_file.h"
#include "shell/editor_state.h"
#include "shell/undo.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

constexpr int IN_THE_WALL = 120;  // above the band 128..199
constexpr int BAND_MIDDLE = (128 + 199) / 2;
constexpr int LIST_ROWS = 15;
constexpr int FIRST_ROW_Y = 16;

class ProblemListTest : public LevelFolderTest {
 protected:
  void tap(int key) {
    add_pass(PassInput{{key}});
    add_pass(PassInput{});
  }
  // Things in x order, every one of them out of the band, far enough in
  // for the thing mode to centre the view on each.
  void things_in_the_wall(int count) {
    level.thing_count = static_cast<uint8_t>(count);
    for (int i = 0; i < count; i++)
      level.things[i] = Thing{static_cast<int16_t>(400 + 10 * i), 0, IN_THE_WALL, 1, 0, 0};
  }
};

// The designer's round: F4 lists an enemy standing in the wall and a thing
// below the band; Enter opens the trigger point mode on the enemy (keypad 5
// moves the selected one), E brings the list back with one problem, Enter
// opens the thing mode on the thing, and once it is mended the list closes.
TEST_F(ProblemListTest, EnterOpensTheModeOnTheProblemAndTheListComesBackFoundAfresh) {
  TriggerPoint& tp = level.trigger_points[2];
  tp.x = 320;
  tp.enemy_count = 2;
  tp.enemies[0] = EnemySlot{0, 0, 0, 160, 0, 150};
  tp.enemies[1] = EnemySlot{3, 0, 0, 100, 0, IN_THE_WALL};
  level.thing_count = 2;
  level.things[0] = Thing{100, 0, 150, 1, 0, 0};
  level.things[1] = Thing{600, 0, 230, 1, 0, 0};

  add_pass(PassInput{{KEY_F4}});
  add_pass(PassInput{{KEY_ENTER}});  // the list: the first problem
  add_pass(PassInput{{KEY_5_PAD}});  // the mode: the selected enemy to the band's middle
  add_pass(PassInput{{KEY_E}});
  add_pass(PassInput{});  // the list again: the thing is left
  add_pass(PassInput{{KEY_ENTER}});
  add_pass(PassInput{{KEY_5_PAD}});  // the mode: the selected thing to the view's centre
  add_pass(PassInput{{KEY_I}});
  add_passes(2, PassInput{});
  editing_pass();

  EXPECT_EQ(tp.enemies[1].z, BAND_MIDDLE);
  EXPECT_EQ(tp.enemies[0].z, 150) << "the other entry stays";
  EXPECT_EQ(level.things[1].x, 600) << "the view was centred on it";
  EXPECT_EQ(level.things[1].z, BAND_MIDDLE);
  EXPECT_EQ(level.things[0].z, 150);
  EXPECT_STREQ(status_message, "NO PROBLEMS IN THIS LEVEL.");
  EXPECT_EQ(undo_steps(), 2) << "each visit of a mode is a step";
  EXPECT_EQ(passes_left(), 1);

  const ShownFrame& first = shown_frames()[0];
  EXPECT_TRUE(shows_editor_text(first, 0, 0, "2 PROBLEMS IN THIS LEVEL"));
  EXPECT_TRUE(shows_editor_text(first, 0, FIRST_ROW_Y, ">TRIGGER POINT 2, ENEMY 1: Z 120 LIES"));
  EXPECT_TRUE(shows_editor_text(first, 0, FIRST_ROW_Y + 8, " THING 1: AT (600, 0, 230) LIES OUTSIDE"));
  const ShownFrame& again = shown_frames()[4];
  EXPECT_TRUE(shows_editor_text(again, 0, 0, "1 PROBLEM IN THIS LEVEL"));
  EXPECT_TRUE(shows_editor_text(again, 0, FIRST_ROW_Y, ">THING 1: AT (600, 0, 230) LIES OUTSIDE"));
}

// The keys move the selection (a page is the 15 rows shown); Enter opens
// the thing selected, whose move by keypad 5 shows which it was.
TEST_F(ProblemListTest, TheKeysChooseWhichProblemEnterOpens) {
  const struct {
    const char* what;
    std::vector<int> keys;
    int opened;
  } cases[] = {
      {"none", {}, 0},
      {"Down", {KEY_DOWN}, 1},
      {"Up at the top", {KEY_UP}, 0},
      {"End", {KEY_END}, 19},
      {"End, Up", {KEY_END, KEY_UP}, 18},
      {"Down at the end", {KEY_END, KEY_DOWN}, 19},
      {"PgDn", {KEY_PGDN}, LIST_ROWS},
      {"PgDn twice", {KEY_PGDN, KEY_PGDN}, 19},
      {"PgDn, PgUp", {KEY_PGDN, KEY_DOWN, KEY_PGUP}, 1},
      {"End, Home", {KEY_END, KEY_HOME}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_world();
    SetUp();
    things_in_the_wall(20);
    add_pass(PassInput{{KEY_F4}});
    for (int key : c.keys) tap(key);
    add_pass(PassInput{{KEY_ENTER}});
    add_pass(PassInput{{KEY_5_PAD}});
    tap(KEY_ESC);  // the mode
    // The list's first pass draws before it reads, so the Esc that left
    // the mode is seen up once before the next press counts.
    add_pass(PassInput{});
    tap(KEY_ESC);  // the list
    editing_pass();
    for (int i = 0; i < 20; i++) EXPECT_EQ(level.things[i].z, i == c.opened ? BAND_MIDDLE : IN_THE_WALL) << i;
    EXPECT_STREQ(status_message, "19 PROBLEMS IN THIS LEVEL.");
    EXPECT_EQ(passes_left(), 1);
  }
}

// The list keeps the selection in the rows it shows.
TEST_F(ProblemListTest, TheRowsFollowTheSelection) {
  things_in_the_wall(20);
  add_pass(PassInput{{KEY_F4}});
  tap(KEY_END);
  add_pass(PassInput{{KEY_ESC}});
  add_pass(PassInput{});
  editing_pass();
  const ShownFrame& last = shown_frames()[shown_frames().size() - 2];
  EXPECT_TRUE(shows_editor_text(last, 0, FIRST_ROW_Y, " THING 5: AT (450, 0, 120) LIES OUTSIDE"));
  EXPECT_TRUE(shows_editor_text(last, 0, FIRST_ROW_Y + 8 * (LIST_ROWS - 1), ">THING 19: AT (590, 0, 120) LIES"));
  EXPECT_STREQ(status_message, "20 PROBLEMS IN THIS LEVEL.");
}

// A problem of the whole level has no place to go to: the list stays and
// says so. With no problems F4 says that and shows no list.
// The list has nothing to click: a click on it, quick or held until the
// list is left, with either button, never reaches the level beneath.
TEST_F(ProblemListTest, AClickOnTheListNeverReachesTheLevel) {
  struct Case {
    const char* what;
    std::vector<PassInput> list_passes;
  };
  const PassInput quick_left{{}, 100, 100, 0, 0, 0, 0, -1, {1}};
  const PassInput quick_right{{}, 100, 100, 0, 0, 0, 0, -1, {2}};
  const PassInput held{{}, 100, 100, 1};
  const PassInput esc{{KEY_ESC}, 100, 100, 0};
  const PassInput esc_held{{KEY_ESC}, 100, 100, 1};
  const Case cases[] = {
      {"a quick left click", {quick_left, esc}},
      {"a quick right click", {quick_right, esc}},
      {"held as Esc goes down", {held, esc_held, esc}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_world();
    SetUp();
    level.music = 9;  // a problem, so the list is shown
    current_tile = 7;
    const std::vector<uint8_t> before = encode_map(level);
    add_pass(PassInput{{KEY_F4}, 100, 100, 0});
    for (const PassInput& p : c.list_passes) add_pass(p);
    add_passes(3, PassInput{{}, 100, 100, 0});
    editing_pass();
    EXPECT_STREQ(status_message, "1 PROBLEM IN THIS LEVEL.");
    EXPECT_EQ(encode_map(level), before);
    EXPECT_EQ(undo_steps(), 0);
    EXPECT_EQ(current_tile, 7) << "no tile taken from the level";
  }
}

TEST_F(ProblemListTest, AProblemOfTheWholeLevelStaysInTheListAndNoProblemsShowNoList) {
  level.music = 9;
  add_pass(PassInput{{KEY_F4}});
  add_pass(PassInput{{KEY_ENTER}});
  add_pass(PassInput{{KEY_ESC}});
  add_pass(PassInput{});
  editing_pass();
  EXPECT_TRUE(shows_editor_text(shown_frames()[1], 0, 192, "A PROBLEM OF THE WHOLE LEVEL: NO PLACE."));
  EXPECT_STREQ(status_message, "1 PROBLEM IN THIS LEVEL.");
  EXPECT_EQ(undo_steps(), 0);

  reset_world();
  SetUp();
  add_pass(PassInput{{KEY_F4}});
  add_pass(PassInput{});
  editing_pass();
  EXPECT_STREQ(status_message, "NO PROBLEMS IN THIS LEVEL.");
  EXPECT_EQ(shown_frames().size(), 1u) << "only the editing pass's own frame";
}

}  // namespace
}  // namespace grimlot::testing
