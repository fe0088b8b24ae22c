// The trigger point editing mode and the enemy chooser, driven pass by pass.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/editing_pass.h"
#include "level/level.h"
#include "level/map_file.h"
#include "modes/chooser_frame.h"
#include "modes/trigger_list.h"
#include "modes/trigger_mode.h"
#include "shell/editor_state.h"
#include "shell/undo.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

constexpr int TRIGGER_X = 100;

class TriggerModeTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    level.length = 100;
    level.trigger_points[0].x = TRIGGER_X;
    scroll_x = TRIGGER_X;
    current_trigger = 0;
  }
  TriggerPoint& tp() { return level.trigger_points[current_trigger]; }
  // Entries whose kind is their number + 1 and whose x is their number.
  void number_the_entries(int count) {
    tp().enemy_count = static_cast<uint8_t>(count);
    for (int k = 0; k < ENEMY_SLOTS; k++)
      tp().enemies[k] = EnemySlot{static_cast<uint8_t>(k + 1), 0, 0, static_cast<int16_t>(k), 0, 150};
  }
  void hold(std::vector<int> keys) { add_pass(PassInput{std::move(keys)}); }
  void tap(std::vector<int> keys, int times = 1) {
    for (int i = 0; i < times; i++) {
      hold(keys);
      hold({});
    }
  }
  void rights(int n) { tap({KEY_RIGHT}, n); }
  void typed(int key, const char* text) {
    hold({key});
    queue_text(text);
    queue_typed({13});
    add_passes(static_cast<int>(std::strlen(text)) + 2, PassInput{});
  }
  void run() {
    hold({KEY_ESC});
    trigger_editing_mode();
  }
  std::vector<int> kinds(int count) {
    std::vector<int> k;
    for (int i = 0; i < count; i++) k.push_back(tp().enemies[i].kind);
    return k;
  }
};

TEST_F(TriggerModeTest, ARowFurtherRightActsInTheSamePassOneFurtherLeftInTheNext) {
  hold({KEY_RIGHT, KEY_UP});  // row 0 sets stop scroll, row 1 raises the limit in the same pass
  hold({});
  tap({KEY_UP});
  hold({KEY_LEFT, KEY_DOWN});  // row 1 lowers the limit; row 0 does not see the Down
  hold({});
  run();
  EXPECT_EQ(tp().stop_scroll, 1);
  EXPECT_EQ(tp().max_at_once, 1);
  EXPECT_STREQ(mode_line, "STOP SCROLL: YES");
  EXPECT_STREQ(status_message, "TRIGGER POINT EDITING MODE EXITED.");
}

TEST_F(TriggerModeTest, EachRowKeepsItsLimits) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    int rights;
    int key;
    int taps;
    std::function<int()> field;
    int expected;
  } cases[] = {
      {"limit up", [] {}, 1, KEY_UP, 8, [] { return level.trigger_points[0].max_at_once; }, 6},
      {"limit down", [] { level.trigger_points[0].max_at_once = 4; }, 1, KEY_DOWN, 8,
       [] { return level.trigger_points[0].max_at_once; }, 1},
      {"fresh limit down", [] {}, 1, KEY_DOWN, 2, [] { return level.trigger_points[0].max_at_once; }, 0},
      {"count up", [] {}, 2, KEY_UP, 20, [] { return level.trigger_points[0].enemy_count; }, 16},
      {"count down", [] { level.trigger_points[0].enemy_count = 3; }, 2, KEY_DOWN, 5,
       [] { return level.trigger_points[0].enemy_count; }, 0},
      {"kind up", [] { level.trigger_points[0].enemy_count = 1; }, 3, KEY_EQUALS, 30,
       [] { return level.trigger_points[0].enemies[0].kind; }, 23},
      {"kind down",
       [] {
         level.trigger_points[0].enemy_count = 1;
         level.trigger_points[0].enemies[0].kind = 3;
       },
       3, KEY_MINUS, 5, [] { return level.trigger_points[0].enemies[0].kind; }, 0},
      {"entrance up", [] { level.trigger_points[0].enemy_count = 1; }, 3, KEY_CLOSEBRACE, 20,
       [] { return level.trigger_points[0].enemies[0].entrance; }, 12},
      {"entrance down",
       [] {
         level.trigger_points[0].enemy_count = 1;
         level.trigger_points[0].enemies[0].entrance = 2;
       },
       3, KEY_OPENBRACE, 4, [] { return level.trigger_points[0].enemies[0].entrance; }, 0},
      {"keypad plus stops on the ground",
       [] {
         level.trigger_points[0].enemy_count = 1;
         level.trigger_points[0].enemies[0].y = -2;
       },
       3, KEY_PLUS_PAD, 4, [] { return level.trigger_points[0].enemies[0].y; }, 0},
  };
  for (const Case& c : cases) {
    reset_world();
    SetUp();
    c.prepare();
    rights(c.rights);
    tap({c.key}, c.taps);
    run();
    EXPECT_EQ(c.field(), c.expected) << c.what;
  }
}

TEST_F(TriggerModeTest, SelectionStopsAtBothEndsOfTheWave) {
  number_the_entries(3);
  rights(3);
  tap({KEY_DOWN}, 5);
  tap({KEY_MINUS});  // kind 3 -> 2 on entry 2
  tap({KEY_UP}, 5);
  tap({KEY_EQUALS});  // kind 1 -> 2 on entry 0
  run();
  EXPECT_EQ(kinds(4), (std::vector<int>{2, 2, 2, 4}));
}

TEST_F(TriggerModeTest, RightFromTheCountRowNeedsEnemies) {
  rights(3);
  tap({KEY_UP});  // still the count row
  run();
  EXPECT_EQ(tp().enemy_count, 1);
}

TEST_F(TriggerModeTest, InsertAndDeleteKeepTheCount) {
  struct Case {
    const char* what;
    int count;
    int downs;
    int key;
    std::vector<int> expected;  // kinds of entries 0..4 (0: the blank entry)
  } cases[] = {
      {"insert at the first", 3, 0, KEY_INSERT, {0, 1, 2, 4, 5}},
      {"insert at the last", 3, 2, KEY_INSERT, {1, 2, 0, 4, 5}},
      {"delete the first", 3, 0, KEY_DEL, {2, 3, 4, 0, 5}},
      {"delete the last", 3, 2, KEY_DEL, {1, 2, 4, 0, 5}},
  };
  for (const Case& c : cases) {
    reset_world();
    SetUp();
    number_the_entries(c.count);
    rights(3);
    tap({KEY_DOWN}, c.downs);
    tap({c.key});
    run();
    EXPECT_EQ(kinds(5), c.expected) << c.what;
    EXPECT_EQ(tp().enemy_count, c.count) << c.what;
    for (int k = 0; k < 5; k++)
      if (tp().enemies[k].kind == 0) {
        EXPECT_EQ(tp().enemies[k].x, NOWHERE) << c.what;
        EXPECT_EQ(tp().enemies[k].z, NOWHERE) << c.what;
      }
  }
}

// 0, 1 and 2 set the difficulty while held; held together, the highest wins.
TEST_F(TriggerModeTest, DigitKeysSetTheDifficulty) {
  struct Case {
    std::vector<int> keys;
    int expected;
  } cases[] = {{{KEY_0}, 0}, {{KEY_1}, 1}, {{KEY_2}, 2}, {{KEY_0, KEY_2}, 2}, {{KEY_0, KEY_1}, 1}};
  for (const Case& c : cases) {
    reset_world();
    SetUp();
    number_the_entries(1);
    tp().enemies[0].difficulty = static_cast<uint8_t>((c.expected + 1) % DIFFICULTIES);
    rights(3);
    tap(c.keys);
    run();
    EXPECT_EQ(tp().enemies[0].difficulty, c.expected) << "keys held " << c.keys.size() << ", last " << c.keys.back();
  }
}

// Keys of one pass act in a fixed order: the selection first, then the
// keypad, then the centring, Insert and Delete.
TEST_F(TriggerModeTest, KeysOfOnePassActInAFixedOrder) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    int x0, kind0, x1, kind1;  // entries 0 and 1 afterwards
  } cases[] = {
      {"down, then the step", {KEY_DOWN, KEY_6_PAD}, 0, 1, 2, 2},
      {"the step, then the centre", {KEY_6_PAD, KEY_5_PAD}, 160, 1, 1, 2},
      {"the step, then insert", {KEY_6_PAD, KEY_INSERT}, NOWHERE, 0, 1, 1},
      {"the step, then delete", {KEY_6_PAD, KEY_DEL}, 1, 2, 2, 3},
  };
  for (const Case& c : cases) {
    reset_world();
    SetUp();
    number_the_entries(3);
    rights(3);
    tap(c.keys);
    run();
    EXPECT_EQ(tp().enemies[0].x, c.x0) << c.what;
    EXPECT_EQ(tp().enemies[0].kind, c.kind0) << c.what;
    EXPECT_EQ(tp().enemies[1].x, c.x1) << c.what;
    EXPECT_EQ(tp().enemies[1].kind, c.kind1) << c.what;
  }
}

TEST_F(TriggerModeTest, DeleteInAFullWaveBlanksTheLastEntry) {
  for (int downs : {0, 15}) {
    reset_world();
    SetUp();
    number_the_entries(ENEMY_SLOTS);
    rights(3);
    tap({KEY_DOWN}, downs);
    tap({KEY_DEL});
    run();
    EXPECT_EQ(tp().enemies[15].kind, 0);
    EXPECT_EQ(tp().enemies[14].kind, downs == 0 ? 16 : 15);
    EXPECT_EQ(tp().enemies[0].kind, downs == 0 ? 2 : 1);
  }
}

// The selection is not pulled back when the count goes down, so Insert
// then acts behind the wave's last entry.
TEST_F(TriggerModeTest, InsertBehindAShortenedWaveBlanksItsLastEntry) {
  number_the_entries(3);
  rights(3);
  tap({KEY_DOWN}, 2);
  tap({KEY_LEFT});
  tap({KEY_DOWN});  // two entries now, entry 2 still selected
  rights(1);
  tap({KEY_INSERT});
  run();
  EXPECT_EQ(kinds(3), (std::vector<int>{1, 0, 3}));
}

TEST_F(TriggerModeTest, TabVisitsTheTriggerPointsInUseAndWraps) {
  struct Case {
    const char* what;
    std::vector<int> xs;  // slot -> x; the rest free
    int length;
    int from;
    bool shift;
    int to;
  } cases[] = {
      {"after the last", {100, 200, 300}, 100, 2, false, 0},
      {"to the next", {100, 200, 300}, 100, 0, false, 1},
      {"back from the first", {100, 200, 300}, 100, 0, true, 2},
      {"back", {100, 200, 300}, 100, 2, true, 1},
      {"beyond the free marker", {100}, 1000, 0, false, 99},
      {"from beyond the free marker", {100}, 1000, 99, false, 0},
      {"back to beyond the free marker", {100}, 1000, 0, true, 99},
  };
  for (const Case& c : cases) {
    reset_world();
    SetUp();
    level.length = c.length;
    for (size_t i = 0; i < c.xs.size(); i++) level.trigger_points[i].x = c.xs[i];
    level.trigger_points[99].x = c.xs.size() == 1 ? 12000 : FREE_TRIGGER_X;
    current_trigger = c.from;
    scroll_x = level.trigger_points[c.from].x;
    tap(c.shift ? std::vector<int>{KEY_LSHIFT, KEY_TAB} : std::vector<int>{KEY_TAB});
    run();
    EXPECT_EQ(current_trigger, c.to) << c.what;
    EXPECT_EQ(scroll_x, level.trigger_points[c.to].x) << c.what;
  }
}

TEST_F(TriggerModeTest, TabAfterTheLastOfAHundredGoesToTheFirst) {
  for (int i = 0; i < TRIGGER_POINT_SLOTS; i++) level.trigger_points[i].x = 10 * i;
  current_trigger = 99;
  tap({KEY_TAB});
  run();
  EXPECT_EQ(current_trigger, 0);
}

TEST_F(TriggerModeTest, TabFromTheEnemyRowOntoAnEmptyWaveFallsBackToTheCountRow) {
  number_the_entries(2);
  level.trigger_points[1].x = 200;
  rights(3);
  tap({KEY_TAB});
  tap({KEY_UP});
  run();
  EXPECT_EQ(current_trigger, 1);
  EXPECT_EQ(level.trigger_points[1].enemy_count, 1);
}

TEST_F(TriggerModeTest, KeypadFivePlacesTheEnemyInTheMiddleOfTheDepthBand) {
  struct Case {
    int top, bottom, z;
  } cases[] = {{128, 199, 163}, {100, 151, 125}};
  for (const Case& c : cases) {
    reset_world();
    SetUp();
    level.top_end_z = c.top;
    level.bottom_end_z = c.bottom;
    number_the_entries(1);
    tp().enemies[0].y = -30;
    rights(3);
    tap({KEY_5_PAD});
    run();
    const EnemySlot& e = tp().enemies[0];
    EXPECT_EQ(e.x, 160);
    EXPECT_EQ(e.y, 0);
    EXPECT_EQ(e.z, c.z);
  }
}

TEST_F(TriggerModeTest, KeypadMovesEveryPassWhileHeldAndOncePerPressWithShift) {
  number_the_entries(1);
  rights(3);
  for (int i = 0; i < 3; i++) hold({KEY_6_PAD});
  for (int i = 0; i < 3; i++) hold({KEY_LSHIFT, KEY_8_PAD});
  hold({});
  run();
  EXPECT_EQ(tp().enemies[0].x, 0 + 3);
  EXPECT_EQ(tp().enemies[0].z, 150 - 1);
}

// A click in the view puts the selected entry at the pointer: x from the
// trigger point as the wave is drawn, z below the pointer by its height,
// held within the walkable band (128..199 unless a case says otherwise);
// the laptop keys move it as the keypad does. A click over the panel, or a
// button already down when the mode opened, does nothing.
TEST_F(TriggerModeTest, AClickPutsTheSelectedEnemyAtThePointer) {
  struct Case {
    const char* what;
    int y;  // the entry's height, kept
    int mouse_x, mouse_y;
    int x, z;
    int top_end_z = 128, bottom_end_z = 199;
  } cases[] = {
      {"on the floor", 0, 100, 170, 100, 170},
      {"raised", -30, 287, 150, 287, 180},
      {"on the band's top edge", 0, 10, 128, 10, 128},
      {"in the wall above the band", 0, 10, 120, 10, 128},
      {"at the view's left edge and top", 0, 0, 0, 0, 128},
      {"raised, below the band", -30, 50, 199, 50, 199},
      {"a narrower band", 0, 50, 190, 50, 160, 140, 160},
      {"a band the wrong way round: its top", 0, 50, 100, 50, 180, 180, 150},
      {"over the panel", 0, 300, 100, 1, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_world();
    SetUp();
    level.top_end_z = c.top_end_z;
    level.bottom_end_z = c.bottom_end_z;
    number_the_entries(2);
    tp().enemies[1].y = static_cast<int16_t>(c.y);
    add_pass(PassInput{{}, c.mouse_x, c.mouse_y, 1});  // held from before: no click
    add_pass(PassInput{{}, c.mouse_x, c.mouse_y, 0});
    rights(3);
    tap({KEY_DOWN});
    add_pass(PassInput{{}, c.mouse_x, c.mouse_y, 1});
    add_pass(PassInput{{}, c.mouse_x, c.mouse_y, 0});
    run();
    const EnemySlot& e = tp().enemies[1];
    EXPECT_EQ(e.x, c.x);
    EXPECT_EQ(e.y, c.y);
    EXPECT_EQ(e.z, c.z);
    EXPECT_EQ(tp().enemies[0].x, 0) << "the other entry stays";
    EXPECT_EQ(tp().enemies[0].z, 150);
  }
}

// E from the editing pass: clicks and keypad steps of one visit are one
// step to undo.
TEST_F(TriggerModeTest, AVisitWithClicksIsOneStepToUndo) {
  number_the_entries(2);
  const std::vector<uint8_t> before = encode_map(level);
  hold({KEY_E});
  hold({});
  rights(3);
  for (const int x : {100, 40}) {
    add_pass(PassInput{{}, x, 170, 1});
    add_pass(PassInput{{}, x, 170, 0});
  }
  tap({KEY_6_PAD});
  hold({KEY_ESC});
  hold({});
  editing_pass();
  EXPECT_EQ(tp().enemies[0].x, 41);
  EXPECT_EQ(tp().enemies[0].z, 170);
  EXPECT_EQ(undo_steps(), 1);
  undo_last_change();
  EXPECT_STREQ(status_message, "UNDID TRIGGER POINT EDITING.");
  EXPECT_EQ(encode_map(level), before);
}

// Enter opens the enemy chooser; its pick is a press, and the button is
// still down as the mode goes on: the entry keeps its place.
TEST_F(TriggerModeTest, TheClickThatPicksAnEnemyDoesNotPlaceIt) {
  number_the_entries(1);
  rights(3);
  int x = -1, y = -1;
  for (int yy = 0; yy < FRAME_H && x < 0; yy++)
    for (int xx = 0; xx < FRAME_W && x < 0; xx++)
      if (enemy_pick(xx, yy) == 4) x = xx, y = yy;
  ASSERT_GE(x, 0);
  hold({KEY_ENTER});
  add_pass(PassInput{{}, x, y, 0});
  add_pass(PassInput{{}, x, y, 1});
  add_passes(3, PassInput{{}, x, y, 1});
  add_pass(PassInput{{}, x, y, 0});
  run();
  EXPECT_EQ(tp().enemies[0].kind, 4);
  EXPECT_EQ(tp().enemies[0].x, 0);
  EXPECT_EQ(tp().enemies[0].z, 150);
}

TEST_F(TriggerModeTest, EachKeypadKeyHasALaptopKey) {
  struct Case {
    int pad, laptop;
  } cases[] = {{KEY_4_PAD, KEY_A},     {KEY_6_PAD, KEY_D},    {KEY_8_PAD, KEY_R}, {KEY_2_PAD, KEY_F},
               {KEY_MINUS_PAD, KEY_U}, {KEY_PLUS_PAD, KEY_J}, {KEY_5_PAD, KEY_S}};
  for (const Case& c : cases) {
    EnemySlot by[2];
    for (int k = 0; k < 2; k++) {
      reset_world();
      SetUp();
      number_the_entries(1);
      tp().enemies[0].y = -5;
      rights(3);
      for (int i = 0; i < 2; i++) hold({k ? c.laptop : c.pad});
      hold({KEY_LSHIFT, k ? c.laptop : c.pad});
      hold({});
      run();
      by[k] = tp().enemies[0];
    }
    EXPECT_TRUE(by[0].x != 0 || by[0].y != -5 || by[0].z != 150) << c.pad << " moved";
    EXPECT_EQ(by[0].x, by[1].x) << c.laptop;
    EXPECT_EQ(by[0].y, by[1].y) << c.laptop;
    EXPECT_EQ(by[0].z, by[1].z) << c.laptop;
  }
}

TEST_F(TriggerModeTest, TypedPositionsStayWithinTheMapFields) {
  struct Case {
    int key;
    const char* text;
    std::function<int()> field;
    int expected;
  } cases[] = {
      {KEY_X, "-123", [] { return level.trigger_points[0].enemies[0].x; }, -123},
      {KEY_X, "40000", [] { return level.trigger_points[0].enemies[0].x; }, 32767},
      {KEY_X, "-40000", [] { return level.trigger_points[0].enemies[0].x; }, -32768},
      {KEY_Y, "50", [] { return level.trigger_points[0].enemies[0].y; }, 50},
      {KEY_Z, "", [] { return level.trigger_points[0].enemies[0].z; }, 0},
      // A typed depth is the designer's own, in the wall or not.
      {KEY_Z, "120", [] { return level.trigger_points[0].enemies[0].z; }, 120},
      {KEY_Z, "250", [] { return level.trigger_points[0].enemies[0].z; }, 250},
  };
  for (const Case& c : cases) {
    reset_world();
    SetUp();
    number_the_entries(1);
    rights(3);
    typed(c.key, c.text);
    run();
    EXPECT_EQ(c.field(), c.expected) << c.text;
  }
  // Held keypad moves stop at the ends of the field instead of wrapping.
  reset_world();
  SetUp();
  number_the_entries(1);
  tp().enemies[0].x = 32766;
  rights(3);
  for (int i = 0; i < 3; i++) hold({KEY_6_PAD});
  run();
  EXPECT_EQ(tp().enemies[0].x, 32767);
}

class TriggerModeFrameTest : public TriggerModeTest {
 protected:
  const ShownFrame& one_frame() {
    run();
    EXPECT_EQ(shown_frames().size(), 1u);
    return shown_frames().back();
  }
  // Every opaque pixel of datafile bitmap `index` at (x, y), mirrored or not.
  void expect_bitmap(const ShownFrame& f, int index, int x, int y, bool mirrored) {
    const BITMAP* b = static_cast<BITMAP*>(game_datafile[index].dat);
    int opaque = 0;
    for (int by = 0; by < b->h; by++)
      for (int bx = 0; bx < b->w; bx++) {
        const int p = b->line[by][bx];
        if (!p) continue;
        opaque++;
        const int fx = mirrored ? x + b->w - 1 - bx : x + bx;
        ASSERT_EQ(f.at(fx, y + by), p) << "bitmap " << index << " pixel " << bx << "," << by;
      }
    EXPECT_GT(opaque, 0);
  }
  // Every opaque pixel of the mirrored right-edge marker at depth z.
  bool right_marker_at(const ShownFrame& f, int z) {
    const BITMAP* b = static_cast<BITMAP*>(game_datafile[DATAFILE_MARKER_LEFT].dat);
    for (int by = 0; by < b->h; by++)
      for (int bx = 0; bx < b->w; bx++) {
        const int p = b->line[by][bx];
        if (p && f.at(288 - 19 + b->w - 1 - bx, z - 5 + by) != p) return false;
      }
    return true;
  }
};

TEST_F(TriggerModeFrameTest, EnemiesOutOfViewAreMarkedAtTheEdgeOrBelow) {
  tp().enemy_count = 3;
  tp().enemies[0] = EnemySlot{0, 0, 0, -100, 0, 150};  // left of the view
  tp().enemies[1] = EnemySlot{0, 0, 0, 400, 0, 160};   // right of it
  tp().enemies[2] = EnemySlot{0, 0, 0, 100, 0, 250};   // below it
  const ShownFrame& f = one_frame();
  EXPECT_TRUE(f.waited_for_retrace);
  expect_bitmap(f, DATAFILE_MARKER_LEFT, 4, 145, false);
  expect_bitmap(f, DATAFILE_MARKER_LEFT, 288 - 19, 155, true);
  expect_bitmap(f, DATAFILE_MARKER_BELOW, 100 - 7, 178, false);
}

// With the panel shown the view ends at 288: an enemy standing at 288 or
// beyond is under the panel and marked at the view's right edge, however
// much of its sprite would reach back into the view; one left of 0 is
// marked at the left edge.
TEST_F(TriggerModeFrameTest, AnEnemyUnderThePanelOrLeftOfTheViewIsMarkedAtThatEdge) {
  struct Case {
    int x;
    bool left_marker;
    bool right_marker;
  } cases[] = {{300, false, true}, {288, false, true}, {287, false, false}, {-1, true, false}, {0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    reset_world();
    SetUp();
    tp().enemy_count = 1;
    tp().enemies[0] = EnemySlot{0, 0, 0, static_cast<int16_t>(c.x), 0, 160};
    const ShownFrame& f = one_frame();
    EXPECT_EQ(right_marker_at(f, 160), c.right_marker);
    if (c.left_marker) expect_bitmap(f, DATAFILE_MARKER_LEFT, 4, 155, false);
  }
}

// The panel lists the entry; the view shows nothing of it.
TEST_F(TriggerModeFrameTest, ABlankEntryIsDrawnNowhereVisible) {
  number_the_entries(1);
  const ShownFrame without = one_frame();
  reset_world();
  SetUp();
  number_the_entries(2);
  tp().enemies[1] = EnemySlot{0, 0, 0, NOWHERE, NOWHERE, NOWHERE};
  const ShownFrame& with = one_frame();
  for (int y = 0; y < FRAME_H; y++)
    for (int x = 0; x < PANEL_X; x++) ASSERT_EQ(with.at(x, y), without.at(x, y)) << x << "," << y;
}

// In the enemy row the selected enemy is hidden for 10 of every 20 passes.
TEST_F(TriggerModeFrameTest, TheSelectedEnemyBlinksInTheEnemyRow) {
  tp().enemy_count = 2;
  tp().enemies[0] = EnemySlot{0, 0, 0, 100, 0, 150};
  tp().enemies[1] = EnemySlot{0, 0, 0, 60, 0, 150};
  rights(3);
  add_passes(20, PassInput{});
  run();
  std::string selected, other;
  for (const ShownFrame& f : shown_frames()) {
    selected += f.at(99, 145) == 7 ? 'o' : '.';
    other += f.at(59, 145) == 7 ? 'o' : '.';
  }
  // Frames 0..3 in the lower rows; frame 4 is the enemy row's first (count 1).
  EXPECT_EQ(selected, std::string(13, 'o') + std::string(10, '.') + std::string(4, 'o'));
  EXPECT_EQ(other, std::string(shown_frames().size(), 'o'));
}

TEST_F(TriggerModeFrameTest, EnemiesRightOfTheMiddleAreMirrored) {
  tp().enemy_count = 3;
  tp().enemies[0] = EnemySlot{8, 0, 0, 144, 0, 150};
  tp().enemies[1] = EnemySlot{8, 0, 0, 145, 0, 151};
  tp().enemies[2] = EnemySlot{30, 0, 0, 50, 0, 152};  // outside the roster: no sprite
  run();
  EXPECT_EQ(actor_pool[0].flip, 0);
  EXPECT_EQ(actor_pool[1].flip, 1);
  EXPECT_EQ(actor_pool[0].frame, 35);  // MUFFLE CALICO's class 1009
  EXPECT_EQ(actor_pool[0].palette, 14);
  EXPECT_EQ(actor_pool[0].x, TRIGGER_X + 144);
  EXPECT_EQ(actor_pool[0].is_selected, 1);
  EXPECT_EQ(actor_pool[1].is_selected, 0);
  EXPECT_EQ(actor_pool[2].frame, -1);
  EXPECT_EQ(actor_pool[2].palette, 0);
}

TEST_F(TriggerModeFrameTest, ThingsComeFirstUntilKeyIHidesThem) {
  level.thing_count = 30;
  for (int i = 0; i < 30; i++) level.things[i] = Thing{static_cast<int16_t>(TRIGGER_X + 10 + i * 8), 0, 150, 5, 0, 0};
  number_the_entries(1);
  run();
  for (const Actor& a : actor_pool) EXPECT_EQ(a.is_selected, 0);
  EXPECT_EQ(actor_pool[29].frame, item_frames[5]);

  hold({});
  hold({KEY_I, KEY_ESC});  // the line says so for the one pass
  trigger_editing_mode();
  EXPECT_STREQ(mode_line, "ITEMS HIDDEN FROM VIEW.");
  EXPECT_EQ(actor_pool[0].is_selected, 1);
  EXPECT_EQ(actor_pool[0].x, TRIGGER_X + 0);
  EXPECT_EQ(actor_pool[1].frame, -1);
}

// A map may bring values the tables do not hold: they are shown as their
// number and a question mark and saved back as they came.
TEST_F(TriggerModeTest, ValuesOutsideTheTablesAreShownAndKept) {
  tp().enemy_count = 1;
  tp().enemies[0] = EnemySlot{30, 20, 7, 5, 0, 150};
  const TriggerPoint before = tp();
  rights(3);
  tap({KEY_EQUALS});
  tap({KEY_CLOSEBRACE});
  run();
  EXPECT_STREQ(mode_line, "30? X=5 Y=0 Z=150 ST=? DIF=7? ENT=20?");
  EXPECT_EQ(std::memcmp(&tp(), &before, sizeof before), 0);
  EXPECT_EQ(actor_pool[0].frame, -1);
}

TEST_F(TriggerModeTest, TheEnemyLineNamesKindDifficultyAndEntrance) {
  tp().enemy_count = 1;
  tp().enemies[0] = EnemySlot{18, 9, 1, -20, -4, 170};
  rights(3);
  run();
  EXPECT_STREQ(mode_line, "BRUISEWALL X=-20 Y=-4 Z=170 ST=300 DIF=MED,HARD ENT=KNEEL/FC RIGHT");
}

TEST_F(TriggerModeTest, EnemyChooserPicksTheNameUnderThePointer) {
  struct Case {
    int x, y, expected;
  } cases[] = {
      {70, 16, 0}, {69, 16, -1},  {127, 16, 0},  {128, 16, -1}, {70, 15, -1},  {70, 21, 0},
      {70, 22, 1}, {70, 159, 23}, {70, 160, -1}, {70, 183, -1}, {300, 16, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(enemy_pick(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(TriggerModeTest, EnemyChooserPreviewsAndReturnsOnThePress) {
  clear_to_color(double_buffer, 3);
  add_pass(PassInput{{}, 200, 100, 0});            // outside the list
  add_pass(PassInput{{}, 80, 16 + 6 * 8 + 1, 0});  // MUFFLE CALICO
  add_pass(PassInput{{}, 80, 16 + 6 * 9 + 1, 1});  // pressed after moving on
  add_pass(PassInput{});
  EXPECT_EQ(choose_enemy(), 8);
  EXPECT_EQ(passes_left(), 2);
  ASSERT_EQ(shown_frames().size(), 2u);
  EXPECT_EQ(shown_frames()[0].at(39, 130), CHOOSER_BOX_COLOUR);
  EXPECT_EQ(shown_frames()[1].at(39, 130), 7);           // the preview sprite
  EXPECT_EQ(shown_frames()[1].at(127, 16 + 6 * 8), 71);  // the highlight
  for (const ShownFrame& f : shown_frames()) EXPECT_TRUE(f.waited_for_retrace);
  for (int y = 0; y < FRAME_H; y++)
    for (int x = 0; x < FRAME_W; x++) ASSERT_EQ(double_buffer->line[y][x], 3);
}

TEST_F(TriggerModeTest, EnterChoosesTheKindAndEscKeepsIt) {
  number_the_entries(1);
  rights(3);
  hold({KEY_ENTER});
  add_pass(PassInput{{}, 80, 16 + 6 * 12 + 1, 0});
  add_pass(PassInput{{}, 80, 16 + 6 * 12 + 1, 1});
  add_pass(PassInput{});
  run();
  EXPECT_EQ(tp().enemies[0].kind, 12);

  hold({KEY_ENTER});
  add_pass(PassInput{{}, 80, 20, 0});
  add_pass(PassInput{{KEY_ESC}, 80, 20, 0});
  add_pass(PassInput{{KEY_ESC}});  // the Esc still held does not end the mode
  add_pass(PassInput{});
  run();
  EXPECT_EQ(tp().enemies[0].kind, 12);
}

TEST_F(TriggerModeTest, KeyHChoosesTheEntrance) {
  number_the_entries(1);
  rights(3);
  hold({KEY_H});
  add_pass(PassInput{{}, 90, 67 + 6 * 11 + 1, 0});
  add_pass(PassInput{{}, 90, 67 + 6 * 11 + 1, 1});
  add_pass(PassInput{});
  run();
  EXPECT_EQ(tp().enemies[0].entrance, 11);
}

TEST_F(TriggerModeTest, KeyEOpensTheModeOnlyOnATriggerPoint) {
  scroll_x = TRIGGER_X + 1;
  status_message = "BEFORE";
  hold({KEY_E});
  editing_pass();
  EXPECT_STREQ(status_message, "NOT ON A TRIGGER POINT.");

  scroll_x = TRIGGER_X;
  current_trigger = 5;
  panel_hidden = 1;
  hold({});
  editing_pass();
  hold({KEY_E});
  hold({KEY_E});  // still held: does not end the mode
  hold({});
  hold({KEY_E});  // the mode's last frame
  hold({});       // the pass's own frame
  editing_pass();
  EXPECT_STREQ(status_message, "TRIGGER POINT EDITING MODE EXITED.");
  EXPECT_EQ(current_trigger, 0);
  EXPECT_EQ(panel_hidden, 0);
  EXPECT_EQ(passes_left(), 0);
}

}  // namespace
}  // namespace grimlot::testing
