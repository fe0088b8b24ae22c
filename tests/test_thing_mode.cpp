// The thing editing mode driven pass by pass through the scripted platform:
// adding through the choosers, copying, deleting, the panel list, the
// keypad, the typed coordinates and the order of the things afterwards.
#include "modes/thing_mode.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "app/editing_pass.h"
#include "draw/font.h"
#include "level/level.h"
#include "level/map_file.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "shell/undo.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

constexpr int DEPTH_CENTRE = (128 + 199) / 2;  // of the start-up depth band

PassInput keys(std::initializer_list<int> held) { return PassInput{held, 0, 0, 0}; }
PassInput pointer(int x, int y, int buttons) { return PassInput{{}, x, y, buttons}; }

// Where the choosers show item row n and palette p.
PassInput on_item(int n, int buttons = 0) { return pointer(80, 18 + 6 * n, buttons); }
PassInput on_palette(int p, int buttons = 0) { return pointer(75 + 29 * (p / 25), 18 + 6 * (p % 25), buttons); }

Thing thing_at(int x, uint8_t type = 5, uint8_t palette = 0, uint8_t contents = 0) {
  return Thing{static_cast<int16_t>(x), 0, 150, type, palette, contents};
}

std::string line() { return mode_line; }

// The row of the panel list that carries the "*" marker in a frame, or -1.
int marker_row(const ShownFrame& frame) {
  for (int y = 0; y < STATUS_Y; y++)
    for (int x = PANEL_X; x < PANEL_X + 8; x++)
      if (frame.at(x, y)) return y / 8;
  return -1;
}

class ThingModeTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    level.length = 100;  // 1600 pixels
  }
  void give_things(const std::vector<Thing>& things) {
    level.thing_count = static_cast<uint8_t>(things.size());
    for (size_t i = 0; i < things.size(); i++) level.things[i] = things[i];
  }
  void give_things_in_a_row(int count) {
    std::vector<Thing> things;
    for (int i = 0; i < count; i++) things.push_back(thing_at(100 + 10 * i));
    give_things(things);
  }
  // A key held for one pass of the mode, then released for one.
  void press(int key) {
    add_pass(keys({key}));
    add_pass(keys({}));
  }
  // A click on a chooser entry: one pass to find it, one with the button.
  void click(const PassInput& at) {
    add_pass(at);
    PassInput down = at;
    down.mouse_b = 1;
    add_pass(down);
  }
  // Adds the closing I and runs the mode.
  void run() {
    add_pass(keys({KEY_I}));
    thing_editing_mode();
  }
};

TEST_F(ThingModeTest, AddWithEveryChooserCancelledGivesANothingAtTheViewCentre) {
  scroll_x = 200;
  add_pass(keys({KEY_N}));      // the item chooser's first pass
  add_pass(keys({KEY_ESC}));    // cancels the type
  add_pass(keys({KEY_ENTER}));  // placement
  add_pass(keys({}));           // the palette chooser sees Esc up
  add_pass(keys({KEY_ESC}));    // and cancels
  run();
  ASSERT_EQ(level.thing_count, 1);
  const Thing& t = level.things[0];
  EXPECT_EQ(t.x, 200 + 144);
  EXPECT_EQ(t.y, 0);
  EXPECT_EQ(t.z, DEPTH_CENTRE);
  EXPECT_EQ(t.type, 0);
  EXPECT_EQ(t.palette, 0);
  EXPECT_EQ(t.contents, 0);
  EXPECT_EQ(line(), "#0 NOTHING X=344 Y=0 Z=163 PAL#0 CONTAINS N/A");
  EXPECT_STREQ(status_message, "THING EDITING MODE EXITED.");
}

// The mode shows its list in the side panel, so entered with the panel
// hidden its view is still 288 wide: on a 2048-pixel level it scrolls to
// 1760, the centre is 144 columns in, a click over the panel places
// nothing, and the level's last column is reached. The panel stays shown.
TEST_F(ThingModeTest, EnteredWithThePanelHiddenTheViewIsTheNarrowOne) {
  struct Case {
    const char* what;
    int mouse_x;
    int expected_x;
  } cases[] = {
      {"a click over the panel", 300, 1760 + 144},
      {"a click on the view's last column", 287, 2047},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_world();
    SetUp();
    level.length = 128;
    panel_hidden = 1;
    scroll_x = 1760;
    add_pass(keys({KEY_N}));
    add_pass(keys({KEY_ESC}));  // cancels the type; placement begins
    add_pass(pointer(c.mouse_x, 150, 0));
    add_pass(pointer(c.mouse_x, 150, 1));
    add_pass(pointer(c.mouse_x, 150, 0));
    add_pass(keys({KEY_ENTER}));
    add_pass(keys({}));
    add_pass(keys({KEY_ESC}));  // the palette chooser
    run();
    ASSERT_EQ(level.thing_count, 1);
    EXPECT_EQ(level.things[0].x, c.expected_x);
    EXPECT_EQ(level.things[0].z, c.mouse_x < PANEL_X ? 150 : DEPTH_CENTRE);
    EXPECT_EQ(scroll_x, 1760);
    EXPECT_EQ(panel_hidden, 0);
    EXPECT_EQ(view_width(), VIEW_WIDTH_WITH_PANEL);
  }
}

TEST_F(ThingModeTest, AddADrumPlacedWithTheKeypadWithAPaletteAndContents) {
  add_pass(keys({KEY_N}));
  click(on_item(3));                             // DRUM; placement starts on this pass
  add_passes(3, keys({KEY_6_PAD}));              // held: one step per pass
  add_passes(4, keys({KEY_8_PAD, KEY_LSHIFT}));  // with Shift: one step per press
  add_pass(keys({KEY_ENTER_PAD}));
  click(on_palette(57));
  add_pass(keys({}));  // the contents chooser finds nothing yet
  click(on_item(5));   // GEM
  run();
  ASSERT_EQ(level.thing_count, 1);
  const Thing& t = level.things[0];
  EXPECT_EQ(t.x, 144 + 3);
  EXPECT_EQ(t.z, DEPTH_CENTRE - 1);
  EXPECT_EQ(t.type, 3);
  EXPECT_EQ(t.palette, 57);
  EXPECT_EQ(t.contents, 5);
  EXPECT_EQ(line(), "#0 DRUM X=147 Y=0 Z=162 PAL#57 CONTAINS GEM");
  for (const ShownFrame& frame : shown_frames()) EXPECT_EQ(frame.waited_for_retrace, 1);
}

// The click on palette 29 is held on as the contents chooser opens, over
// the contents row SANDWICH: that chooser waits for a press of its own.
TEST_F(ThingModeTest, TheClickThatPicksAPaletteDoesNotAlsoPickTheContents) {
  add_pass(keys({KEY_N}));
  click(on_item(3));  // DRUM
  add_pass(on_item(3));
  add_pass(PassInput{{KEY_ENTER}, 80, 36, 0});
  click(on_palette(29));
  add_passes(3, on_palette(29, 1));  // held while the contents chooser opens
  add_pass(on_palette(29));
  click(on_item(5));  // GEM
  run();
  ASSERT_EQ(level.thing_count, 1);
  EXPECT_EQ(level.things[0].type, 3);
  EXPECT_EQ(level.things[0].palette, 29);
  EXPECT_EQ(level.things[0].contents, 5);
}

// Enter asks again for everything of thing 0: the type chooser is
// cancelled, the placement gets `placing`, then Enter, and the palette
// chooser is cancelled.
void place_thing_0(const std::vector<PassInput>& placing) {
  add_pass(keys({}));
  add_pass(keys({KEY_ENTER}));
  add_pass(keys({KEY_ESC}));
  for (const PassInput& p : placing) add_pass(p);
  add_pass(keys({KEY_ENTER_PAD}));
  add_pass(keys({}));
  add_pass(keys({KEY_ESC}));
}

// A click puts the thing being placed at the pointer: x across the view,
// z below the pointer by its height (kept), within the level's ends, the
// largest x a thing holds and the depth band. The screen stays as it was
// until the click.
TEST_F(ThingModeTest, AClickWhilePlacingPutsTheThingAtThePointerWithinItsBounds) {
  struct Case {
    const char* what;
    int length;
    int x;      // where the thing stood, and the view is centred on it
    int raise;  // U presses before the click: y -1 each
    int mouse_x, mouse_y;
    int expected_x, expected_z;
  } cases[] = {
      {"in the band", 100, 900, 0, 100, 170, 756 + 100, 170},
      {"raised, z below the pointer", 100, 900, 3, 100, 170, 756 + 100, 173},
      {"above the band", 100, 900, 0, 10, 20, 766, 128},
      {"below the band", 100, 900, 0, 10, 199, 766, 199},
      {"past a short level's end", 10, 100, 0, 250, 150, 159, 150},
      {"past the largest x", 5041, 32700, 0, 280, 150, 32767, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_world();
    level.length = c.length;
    give_things({thing_at(c.x)});
    std::vector<PassInput> placing;
    for (int i = 0; i < c.raise; i++) {
      placing.push_back(keys({KEY_LSHIFT, KEY_U}));
      placing.push_back(keys({KEY_LSHIFT}));
    }
    placing.push_back(pointer(c.mouse_x, c.mouse_y, 0));
    placing.push_back(pointer(c.mouse_x, c.mouse_y, 1));
    placing.push_back(pointer(c.mouse_x, c.mouse_y, 0));
    place_thing_0(placing);
    run();
    const Thing& t = level.things[0];
    EXPECT_EQ(t.x, c.expected_x);
    EXPECT_EQ(t.y, -c.raise);
    EXPECT_EQ(t.z, c.expected_z);
  }
}

// I from the editing pass: the whole visit, an add placed by clicks among
// it, is one step to undo, and on either side of it the things are in x
// order.
TEST_F(ThingModeTest, AVisitWithAnAddPlacedByClicksIsOneStepToUndo) {
  give_things({thing_at(50, 1), thing_at(900, 2)});
  const std::vector<uint8_t> before = encode_map(level);
  add_pass(keys({KEY_I}));
  add_pass(keys({}));
  add_pass(keys({KEY_N}));
  click(on_item(5));  // GEM; placement starts on this pass
  for (const int x : {100, 10}) {
    add_pass(pointer(x, 150, 0));
    add_pass(pointer(x, 150, 1));
  }
  add_pass(pointer(10, 150, 0));
  add_pass(keys({KEY_ENTER_PAD}));
  add_pass(keys({}));  // the palette chooser sees Enter up
  add_pass(keys({KEY_ESC}));
  add_pass(keys({KEY_I}));
  add_pass(keys({}));
  editing_pass();
  ASSERT_EQ(level.thing_count, 3);
  EXPECT_EQ(level.things[0].x, 10);
  EXPECT_EQ(level.things[0].type, 5);
  const std::vector<uint8_t> after = encode_map(level);
  EXPECT_EQ(undo_steps(), 1);
  undo_last_change();
  EXPECT_STREQ(status_message, "UNDID THING EDITING.");
  EXPECT_EQ(encode_map(level), before);
  EXPECT_EQ(undo_steps(), 0);
  redo_last_change();
  EXPECT_EQ(encode_map(level), after);
}

TEST_F(ThingModeTest, PlacementFramesAreUnchangedUntilAClick) {
  std::vector<std::vector<ShownFrame>> runs;
  for (int mouse : {0, 1}) {
    reset_world();
    level.length = 100;
    give_things({thing_at(900)});
    place_thing_0({pointer(mouse ? 200 : 0, mouse ? 150 : 0, 0), pointer(mouse ? 210 : 0, mouse ? 160 : 0, 0)});
    run();
    runs.push_back(shown_frames());
  }
  ASSERT_EQ(runs[0].size(), runs[1].size());
  for (size_t i = 0; i < runs[0].size(); i++) EXPECT_EQ(runs[0][i].pixels, runs[1][i].pixels) << "frame " << i;
}

TEST_F(ThingModeTest, UpdateWithEveryChooserCancelledKeepsTheFieldsButPlacesAnew) {
  give_things({Thing{900, -20, 140, 3, 44, 6}});
  add_pass(keys({}));  // the view centres on thing 0: scroll 756
  add_pass(keys({KEY_ENTER}));
  add_pass(keys({KEY_ESC}));
  add_pass(keys({KEY_ENTER_PAD}));
  add_pass(keys({}));
  add_pass(keys({KEY_ESC}));
  add_pass(keys({}));
  add_pass(keys({KEY_ESC}));
  run();
  const Thing& t = level.things[0];
  EXPECT_EQ(t.x, 900);  // the view was centred on it
  EXPECT_EQ(t.y, 0);
  EXPECT_EQ(t.z, DEPTH_CENTRE);
  EXPECT_EQ(t.type, 3);
  EXPECT_EQ(t.palette, 44);
  EXPECT_EQ(t.contents, 6);
  EXPECT_EQ(line(), "THING #0 UPDATED.");
}

bool same_thing(const Thing& a, const Thing& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.type == b.type && a.palette == b.palette &&
         a.contents == b.contents;
}

TEST_F(ThingModeTest, WithAHundredThingsNewAndCopyChangeNothingAndSayWhy) {
  for (int key : {KEY_N, KEY_C}) {
    reset_world();
    level.length = 100;
    give_things_in_a_row(THING_SLOTS);
    const std::vector<Thing> before(level.things, level.things + THING_SLOTS);
    press(key);
    run();
    EXPECT_EQ(level.thing_count, THING_SLOTS) << key;
    for (int i = 0; i < THING_SLOTS; i++) EXPECT_TRUE(same_thing(level.things[i], before[i])) << key << ", " << i;
    EXPECT_EQ(line(), "ALL 100 THINGS ARE IN USE.") << key;
  }
}

TEST_F(ThingModeTest, CopyAppendsAndKeepsTheSelection) {
  give_things({thing_at(300, 3, 9, 4), thing_at(400)});
  press(KEY_C);
  run();
  ASSERT_EQ(level.thing_count, 3);
  EXPECT_EQ(line(), "THING #0 COPIED.");
  // Sorted on leaving: the copy sits beside its original.
  EXPECT_EQ(level.things[0].x, 300);
  EXPECT_EQ(level.things[1].x, 300);
  EXPECT_EQ(level.things[1].palette, 9);
  EXPECT_EQ(level.things[1].contents, 4);
  EXPECT_EQ(level.things[2].x, 400);
}

TEST_F(ThingModeTest, DeletingAtTheEdgesOfTheList) {
  struct Case {
    const char* what;
    int count;
    std::vector<int> keys_before;  // pressed before Del
    int expected_selected;         // after Del, from W's list line
    int expected_x;                // of the selected thing after Del
  } cases[] = {
      {"the first of three", 3, {}, 0, 110},
      {"the middle of three", 3, {KEY_DOWN}, 1, 120},
      {"the last of three", 3, {KEY_END}, 1, 110},
  };
  for (const Case& c : cases) {
    reset_world();
    level.length = 100;
    give_things_in_a_row(c.count);
    for (int k : c.keys_before) press(k);
    press(KEY_DEL);
    press(KEY_W);
    run();
    EXPECT_EQ(level.thing_count, c.count - 1) << c.what;
    EXPECT_EQ(line().rfind("#" + std::to_string(c.expected_selected) + " ", 0), 0u) << c.what << ": " << line();
    EXPECT_NE(line().find("X=" + std::to_string(c.expected_x) + " "), std::string::npos) << c.what << ": " << line();
    const Thing& freed = level.things[c.count - 1];
    EXPECT_EQ(freed.x, 0) << c.what;  // the freed record is all zeros
    EXPECT_EQ(freed.y, 0) << c.what;
    EXPECT_EQ(freed.z, 0) << c.what;
    EXPECT_EQ(freed.type, 0) << c.what;
  }
}

TEST_F(ThingModeTest, DeletingTheOnlyThingShowsNoThingsUnlessTheViewWasScrolled) {
  give_things({thing_at(500)});
  press(KEY_DEL);
  run();
  EXPECT_EQ(level.thing_count, 0);
  EXPECT_EQ(line(), "NO THINGS IN LEVEL.");

  reset_world();
  level.length = 100;
  give_things({thing_at(500)});
  add_pass(keys({KEY_LEFT}));
  press(KEY_DEL);
  run();
  EXPECT_EQ(level.thing_count, 0);
  EXPECT_EQ(line(), "THING #0 DELETED.");
}

TEST_F(ThingModeTest, WithNoThingsTheBottomLineSaysSoUntilTheViewIsScrolled) {
  scroll_x = 50;
  add_passes(2, keys({}));
  add_pass(keys({KEY_RIGHT, KEY_LSHIFT}));
  add_passes(2, keys({}));
  press(KEY_UP);     // needs a thing
  press(KEY_5_PAD);  // needs a thing: the free record stays as it is
  run();
  EXPECT_EQ(line(), "X=60");
  EXPECT_EQ(level.things[0].x, NOWHERE);
  EXPECT_EQ(level.thing_count, 0);
}

// The mode scrolls as the editing pass does: either Shift speeds it up.
TEST_F(ThingModeTest, EitherShiftSpeedsUpScrolling) {
  scroll_x = 50;
  add_pass(keys({KEY_RIGHT, KEY_LSHIFT}));
  add_pass(keys({KEY_RIGHT, KEY_RSHIFT}));
  run();
  EXPECT_EQ(scroll_x, 70);
  EXPECT_EQ(line(), "X=70");
}

// After each prefix of the key sequence, the selection (from W's list line)
// and the marker's row in the panel.
TEST_F(ThingModeTest, SelectionAndWindowMoves) {
  struct Step {
    int key;
    int selected;
    int row;
  } steps[] = {
      {KEY_W, 0, 0},     {KEY_END, 23, 23},  {KEY_END, 29, 23},  {KEY_HOME, 6, 0}, {KEY_UP, 5, 0},
      {KEY_HOME, 0, 0},  {KEY_PGDN, 6, 0},   {KEY_DOWN, 7, 1},   {KEY_PGUP, 1, 1}, {KEY_PGUP, 1, 1},
      {KEY_END, 23, 23}, {KEY_DOWN, 24, 23}, {KEY_PGDN, 29, 23}, {KEY_HOME, 6, 0}, {KEY_HOME, 0, 0},
  };
  for (size_t n = 1; n <= std::size(steps); n++) {
    reset_world();
    level.length = 100;
    give_things_in_a_row(30);
    for (size_t i = 0; i < n; i++) press(steps[i].key);
    press(KEY_W);
    run();
    const Step& s = steps[n - 1];
    EXPECT_EQ(line().rfind("#" + std::to_string(s.selected) + " ", 0), 0u) << "step " << n << ": " << line();
    EXPECT_EQ(marker_row(shown_frames().back()), s.row) << "step " << n;
  }
}

TEST_F(ThingModeTest, PageDownWithFewThingsMovesNothingButShowsTheListLine) {
  give_things_in_a_row(5);
  press(KEY_DOWN);
  press(KEY_PGDN);
  run();
  EXPECT_EQ(line().rfind("#1 ", 0), 0u) << line();
  EXPECT_EQ(marker_row(shown_frames().back()), 1);
}

TEST_F(ThingModeTest, TheWindowFollowsASelectionThatAnAddOrADeleteMovesOutOfIt) {
  give_things_in_a_row(30);
  add_pass(keys({KEY_N}));  // selected 0, window 0..23; the new thing is #30
  add_pass(keys({KEY_ESC}));
  add_pass(keys({KEY_ENTER}));
  add_pass(keys({}));
  add_pass(keys({KEY_ESC}));
  add_pass(keys({}));
  run();
  EXPECT_EQ(line().rfind("#30 ", 0), 0u) << line();
  EXPECT_EQ(marker_row(shown_frames().back()), 23);
  // The panel shows the types of things 7..30: the last row is the new
  // one, of type 0 among things of type 5.
  const ShownFrame& frame = shown_frames().back();
  clear_to_color(double_buffer, 0);
  draw_number(296, 0, 0);
  for (int y = 0; y < 8; y++)
    for (int x = 296; x < 304; x++) EXPECT_EQ(frame.at(x, 23 * 8 + y), double_buffer->line[y][x]) << x << "," << y;

  // Thirty things, the window at the end; deleting down to twenty brings
  // the window back to the start, with every row a thing.
  reset_world();
  level.length = 100;
  give_things_in_a_row(30);
  press(KEY_END);
  press(KEY_END);
  for (int i = 0; i < 10; i++) press(KEY_DEL);
  press(KEY_W);
  run();
  EXPECT_EQ(level.thing_count, 20);
  EXPECT_EQ(line().rfind("#19 ", 0), 0u) << line();
  EXPECT_EQ(marker_row(shown_frames().back()), 19);
}

TEST_F(ThingModeTest, KeypadStepsStopAtTheirLimits) {
  struct Case {
    int key;
    Thing from;
    Thing expected;
  } cases[] = {
      {KEY_4_PAD, {0, 0, 150, 5, 0, 0}, {0, 0, 150, 5, 0, 0}},
      {KEY_4_PAD, {10, 0, 150, 5, 0, 0}, {7, 0, 150, 5, 0, 0}},
      {KEY_6_PAD, {1599, 0, 150, 5, 0, 0}, {1599, 0, 150, 5, 0, 0}},
      {KEY_6_PAD, {1597, 0, 150, 5, 0, 0}, {1599, 0, 150, 5, 0, 0}},
      {KEY_8_PAD, {100, 0, 129, 5, 0, 0}, {100, 0, 128, 5, 0, 0}},
      {KEY_2_PAD, {100, 0, 198, 5, 0, 0}, {100, 0, 199, 5, 0, 0}},
      {KEY_PLUS_PAD, {100, -2, 150, 5, 0, 0}, {100, 0, 150, 5, 0, 0}},
      {KEY_MINUS_PAD, {100, -2, 150, 5, 0, 0}, {100, -5, 150, 5, 0, 0}},
      {KEY_MINUS_PAD, {100, -32767, 150, 5, 0, 0}, {100, -32768, 150, 5, 0, 0}},
  };
  for (const Case& c : cases) {
    reset_world();
    level.length = 100;
    give_things({c.from});
    add_passes(3, keys({c.key}));
    run();
    const Thing& t = level.things[0];
    EXPECT_EQ(t.x, c.expected.x) << "key " << c.key << " from x " << c.from.x;
    EXPECT_EQ(t.y, c.expected.y) << "key " << c.key << " from y " << c.from.y;
    EXPECT_EQ(t.z, c.expected.z) << "key " << c.key << " from z " << c.from.z;
    EXPECT_NE(line().find("X=" + std::to_string(t.x)), std::string::npos) << "the list line, also at a limit";
  }
}

TEST_F(ThingModeTest, EitherShiftMakesAKeypadKeyStepOncePerPress) {
  give_things({thing_at(500)});
  add_passes(3, keys({KEY_4_PAD, KEY_RSHIFT}));
  add_pass(keys({KEY_RSHIFT}));
  add_passes(2, keys({KEY_4_PAD, KEY_LSHIFT}));
  run();
  EXPECT_EQ(level.things[0].x, 498);
}

TEST_F(ThingModeTest, OnALongLevelAThingStopsAtTheLargestXTheMapHolds) {
  level.length = 5041;
  give_things({thing_at(32760)});
  add_pass(keys({}));                 // the view centres on the thing
  add_passes(10, keys({KEY_6_PAD}));  // 7 steps, then the bound
  run();
  EXPECT_EQ(level.things[0].x, MAX_THING_X);

  // Keypad 5 with the view beyond the bound: the thing stays at the bound,
  // and the view comes back to it although its x has not changed.
  reset_world();
  level.length = 5041;
  give_things({thing_at(MAX_THING_X)});
  add_pass(keys({}));
  add_passes(100, keys({KEY_RIGHT, KEY_LSHIFT}));  // the view to x 33623
  press(KEY_5_PAD);
  run();
  EXPECT_EQ(level.things[0].x, MAX_THING_X);
  EXPECT_LE(scroll_x, MAX_THING_X);
  EXPECT_GT(scroll_x + view_width(), MAX_THING_X);

  // Placement from there: the same.
  reset_world();
  level.length = 5041;
  scroll_x = 50000;
  add_pass(keys({KEY_N}));
  add_pass(keys({KEY_ESC}));
  add_passes(2, keys({KEY_6_PAD}));
  add_pass(keys({KEY_ENTER}));
  add_pass(keys({}));
  add_pass(keys({KEY_ESC}));
  run();
  EXPECT_EQ(level.things[0].x, MAX_THING_X);
  EXPECT_LE(scroll_x, MAX_THING_X);
  EXPECT_GT(scroll_x + view_width(), MAX_THING_X);
}

TEST_F(ThingModeTest, PlacementFollowsTheThingAndKeepsThePanelAsItWas) {
  give_things({thing_at(100, 3)});
  add_pass(keys({}));
  add_pass(keys({KEY_ENTER}));
  add_pass(keys({KEY_ESC}));
  add_passes(200, keys({KEY_6_PAD}));
  add_pass(keys({KEY_ENTER}));
  add_pass(keys({}));
  add_pass(keys({KEY_ESC}));
  add_pass(keys({}));
  add_pass(keys({KEY_ESC}));
  run();
  EXPECT_EQ(level.things[0].x, 144 + 200);
  EXPECT_EQ(scroll_x, 344 - 288 + 1);
  // During placement the panel is the one frozen when it began: the "*"
  // marker of row 0 stays.
  const ShownFrame& placing = shown_frames()[100];
  EXPECT_EQ(marker_row(placing), 0);
  EXPECT_EQ(line(), "THING #0 UPDATED.");
}

TEST_F(ThingModeTest, ContainersAloneTakeContentsAndTypeChangesOnlyTheType) {
  give_things({thing_at(300, 3, 7, 4)});  // a drum holding a sandwich
  press(KEY_K);
  add_pass(on_item(5));
  add_pass(on_item(5, 1));
  add_pass(keys({}));
  run();
  EXPECT_EQ(level.things[0].contents, 5);
  EXPECT_EQ(line(), "THING #0 CONTAINS GEM.");

  // T to a gem: the contents stay, the list line says N/A, K does nothing.
  reset_world();
  level.length = 100;
  give_things({thing_at(300, 3, 7, 4)});
  press(KEY_T);
  add_pass(on_item(5));
  add_pass(on_item(5, 1));
  add_pass(keys({}));
  press(KEY_W);
  press(KEY_K);
  run();
  const Thing& t = level.things[0];
  EXPECT_EQ(t.type, 5);
  EXPECT_EQ(t.palette, 7);
  EXPECT_EQ(t.contents, 4);
  EXPECT_EQ(line(), "#0 GEM X=300 Y=0 Z=150 PAL#7 CONTAINS N/A");

  // T cancelled keeps the type and says so.
  reset_world();
  level.length = 100;
  give_things({thing_at(300, 3, 7, 4)});
  press(KEY_T);
  add_pass(keys({KEY_ESC}));
  run();
  EXPECT_EQ(level.things[0].type, 3);
  EXPECT_EQ(line(), "THING #0 TYPE IS DRUM.");
}

TEST_F(ThingModeTest, TypedCoordinatesStopAtTheEndsOfTheirSixteenBitsWithoutABoundOfTheLevel) {
  struct Case {
    int key;
    const char* typed;
    Thing expected;
    const char* message;
  } cases[] = {
      {KEY_X, "-5", {-5, 0, 150, 5, 0, 0}, "THING #0 X = -5."},
      {KEY_Y, "", {300, 0, 150, 5, 0, 0}, "THING #0 Y = 0."},
      {KEY_Z, "40000", {300, 0, 32767, 5, 0, 0}, "THING #0 Z = 32767."},
      {KEY_X, "99999", {32767, 0, 150, 5, 0, 0}, "THING #0 X = 32767."},
      {KEY_X, "32767", {32767, 0, 150, 5, 0, 0}, "THING #0 X = 32767."},
      {KEY_Y, "40000", {300, 32767, 150, 5, 0, 0}, "THING #0 Y = 32767."},
      {KEY_Y, "-32768", {300, -32768, 150, 5, 0, 0}, "THING #0 Y = -32768."},
      {KEY_Z, "-99999", {300, 0, -32768, 5, 0, 0}, "THING #0 Z = -32768."},
      {KEY_X, "-40000", {-32768, 0, 150, 5, 0, 0}, "THING #0 X = -32768."},
  };
  for (const Case& c : cases) {
    reset_world();
    level.length = 100;
    give_things({thing_at(300)});
    add_pass(keys({c.key}));
    queue_text(c.typed);
    queue_typed({13});
    add_passes(10, keys({}));
    run();
    EXPECT_EQ(level.things[0].x, c.expected.x) << c.typed;
    EXPECT_EQ(level.things[0].y, c.expected.y) << c.typed;
    EXPECT_EQ(level.things[0].z, c.expected.z) << c.typed;
    EXPECT_EQ(line(), c.message);
    EXPECT_EQ(typed_left(), 0u);
  }
}

TEST_F(ThingModeTest, TheIThatOpenedTheModeDoesNotCloseIt) {
  key_latch[KEY_I] = 1;
  add_passes(3, keys({KEY_I}));
  add_pass(keys({}));
  run();
  EXPECT_EQ(shown_frames().size(), 5u);
}

TEST_F(ThingModeTest, TheEditingPassOpensTheThingModeWithIAndTheAttributeModeWithA) {
  struct Case {
    int key;
    const char* exit_message;
  } cases[] = {{KEY_I, "THING EDITING MODE EXITED."}, {KEY_A, "ATTRIBUTE EDITING MODE EXITED."}};
  for (const Case& c : cases) {
    reset_world();
    add_pass(keys({c.key}));  // the pass, then the mode's first pass
    add_pass(keys({}));
    add_pass(keys({c.key}));  // ends the mode
    add_pass(keys({}));       // the rest of the editing pass
    editing_pass();
    EXPECT_STREQ(status_message, c.exit_message);
    EXPECT_EQ(passes_left(), 0);
  }
}

TEST_F(ThingModeTest, LeavingOrdersTheThingsByX) {
  give_things({thing_at(30, 1), thing_at(10, 2), thing_at(20, 3)});
  run();
  EXPECT_EQ(level.things[0].x, 10);
  EXPECT_EQ(level.things[1].x, 20);
  EXPECT_EQ(level.things[2].x, 30);
  EXPECT_EQ(level.things[0].type, 2);
}

TEST_F(ThingModeTest, EqualXComeOutOfTheSortAsTheGameHasThem) {
  give_things({thing_at(50, 1), thing_at(50, 2), thing_at(50, 3)});  // A, B, C
  sort_things(0, 2);
  EXPECT_EQ(level.things[0].type, 2);
  EXPECT_EQ(level.things[1].type, 1);
  EXPECT_EQ(level.things[2].type, 3);
}

TEST_F(ThingModeTest, ValuesFromOutsideTheTablesAreShownAndKeptAsRead) {
  // Type 9, palette 230; a drum holding item 8.
  give_things({Thing{200, 0, 150, 9, 230, 8}, Thing{250, 0, 150, 3, 201, 8}});
  const std::vector<uint8_t> before = encode_map(level);
  press(KEY_W);
  run();
  EXPECT_EQ(line(), "#0 UNKNOWN ITEM 9 X=200 Y=0 Z=150 PAL#230 CONTAINS N/A");
  EXPECT_EQ(encode_map(level), before);

  press(KEY_DOWN);
  press(KEY_P);
  add_pass(keys({KEY_ESC}));
  press(KEY_K);
  add_pass(keys({KEY_ESC}));
  run();
  EXPECT_EQ(line(), "THING #1 CONTAINS UNKNOWN ITEM 8.");
  EXPECT_EQ(encode_map(level), before);

  // Staged, the unknown type draws nothing; the drum is drawn.
  scroll_x = 0;
  stage_thing_actors();
  EXPECT_EQ(actor_pool[0].x, 250);
  EXPECT_EQ(actor_pool[1].frame, -1);
}

}  // namespace
}  // namespace grimlot::testing
