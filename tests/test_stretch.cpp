// Stretches: whole columns copied with their cells, trigger points and
// waves, and things, kept in the clipboard of the user's state folder and
// pasted into another level, all or nothing; in the editing pass with
// Shift and a right drag, Ctrl+C, Ctrl+X and Ctrl+V.
#include "level/stretch.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/editing_pass.h"
#include "level/level.h"
#include "level/stretch_file.h"
#include "shell/editor_state.h"
#include "shell/undo.h"
#include "support/fixtures.h"
#include "support/level_samples.h"

namespace grimlot::testing {
namespace {

// The bit of Allegro's mouse_b that stands for the right button.
constexpr int RIGHT = 2;

// A level of `length` blocks whose cells all hold `tile`, with no trigger
// points or things.
void make_plain(Level& lvl, int length, uint8_t tile) {
  std::memset(&lvl, 0, sizeof lvl);
  lvl.rows = VIEW_ROWS;
  lvl.length = length;
  // The caller must keep rows times length within the tiles array; nothing here checks it.
  std::memset(lvl.tiles, tile, static_cast<size_t>(lvl.rows) * length);
  for (TriggerPoint& tp : lvl.trigger_points) free_trigger_point(tp);
  for (Thing& t : lvl.things) t = Thing{NOWHERE, NOWHERE, NOWHERE, 0, 0, 0};
}

// Fills the first free slot, then sorts the whole table, so slots must not be remembered across
// calls. With no slot free it does nothing. The number of enemies must not exceed ENEMY_SLOTS.
void add_trigger_point(Level& lvl, int x, int enemies) {
  for (TriggerPoint& tp : lvl.trigger_points)
    if (tp.x == FREE_TRIGGER_X) {
      tp.x = x;
      tp.stop_scroll = 1;
      tp.max_at_once = 3;
      tp.enemy_count = static_cast<uint8_t>(enemies);
      // Each enemy gets its own first value and its own offset of 30 * e, so slots that were
      // swapped or dropped in a copy show up.
      for (int e = 0; e < enemies; e++)
        tp.enemies[e] = EnemySlot{static_cast<uint8_t>(e + 1), 4, 2, static_cast<int16_t>(30 * e), -2, 150};
      sort_trigger_points(lvl.trigger_points, 0, TRIGGER_POINT_SLOTS - 1);
      return;
    }
}

// Appends without sorting or checking for room: callers add things in rising x and stay within the
// table.
void add_thing(Level& lvl, int x, uint8_t type) { lvl.things[lvl.thing_count++] = Thing{static_cast<int16_t>(x), -1, 160, type, 9, 2}; }

// Level A: 30 blocks, cells numbered, a trigger point with a wave of three
// at x 50 (column 3) and one at x 200 (column 12); things at x 40 and 70
// (columns 2 and 4) and 300.
void make_source(Level& lvl) {
  make_plain(lvl, 30, 0);
  // Values run from 1 to 200 and then repeat, so neighbouring cells differ and a copy that is off
  // by a column is noticed.
  for (int i = 0; i < lvl.rows * lvl.length; i++) lvl.tiles[i] = static_cast<uint8_t>(i % 200 + 1);
  add_trigger_point(lvl, 50, 3);
  add_trigger_point(lvl, 200, 1);
  add_thing(lvl, 40, 3);
  add_thing(lvl, 70, 5);
  add_thing(lvl, 300, 6);
}

// Keeps the order of the table, so comparing the result also checks that the trigger points are
// sorted.
std::vector<int> trigger_xs(const Level& lvl) {
  std::vector<int> xs;
  for (const TriggerPoint& tp : lvl.trigger_points)
    if (tp.x != FREE_TRIGGER_X) xs.push_back(tp.x);
  return xs;
}

// Points into lvl itself, so the result holds only until the table is next changed or sorted; null
// if no trigger point has this x.
const TriggerPoint* trigger_point_at(const Level& lvl, int x) {
  for (const TriggerPoint& tp : lvl.trigger_points)
    if (tp.x == x) return &tp;
  return nullptr;
}

// Shared by the tests, so each one fills the levels it uses before reading them.
Level source, target, before;

// The stretch moves from x 32 to x 80, so what it carries shifts by 48: the trigger point from 50
// to 98, the things from 40 and 70 to 88 and 118. What the target had from x 80 on moves right by
// three columns, also 48: 100 becomes 148 and 90 becomes 138, while 16 stays.
TEST(Stretch, AStretchWithAWaveAndThingsGoesIntoAnotherLevel) {
  make_source(source);
  const Stretch stretch = copy_stretch(source, 2, 3);  // columns 2..4, x 32..79
  ASSERT_EQ(stretch.trigger_points.size(), 1u);
  ASSERT_EQ(stretch.things.size(), 2u);
  make_plain(target, 20, 77);
  add_trigger_point(target, 16, 1);
  add_trigger_point(target, 100, 2);
  add_thing(target, 90, 1);
  ASSERT_EQ(paste_stretch(target, stretch, 5), ColumnsRefusal::NONE);  // at x 80
  EXPECT_EQ(target.length, 23);
  for (int r = 0; r < target.rows; r++)
    for (int c = 0; c < target.length; c++) {
      // Pasted column c comes from source column c - 5 + 2, in rows 30 cells wide; column 5
      // therefore holds source column 2.
      const int expected = c >= 5 && c < 8 ? source.tiles[r * 30 + c - 3] : 77;
      ASSERT_EQ(target.tiles[r * target.length + c], expected) << r << "," << c;
    }
  EXPECT_EQ(trigger_xs(target), (std::vector<int>{16, 98, 148}));
  const TriggerPoint* pasted = trigger_point_at(target, 98);
  ASSERT_NE(pasted, nullptr);
  const TriggerPoint* original = trigger_point_at(source, 50);
  EXPECT_EQ(pasted->enemy_count, 3);
  EXPECT_EQ(pasted->stop_scroll, 1);
  EXPECT_EQ(pasted->max_at_once, 3);
  // Compares the unused slots too, not just the three that are filled.
  for (int e = 0; e < ENEMY_SLOTS; e++) EXPECT_TRUE(same_enemy(pasted->enemies[e], original->enemies[e])) << e;
  ASSERT_EQ(target.thing_count, 3);
  EXPECT_EQ(target.things[0].x, 88) << "in the list where their x puts them";
  EXPECT_EQ(target.things[0].type, 3);
  EXPECT_EQ(target.things[1].x, 118);
  EXPECT_EQ(target.things[1].contents, 2);
  EXPECT_EQ(target.things[2].x, 138) << "the target's own thing moved right";
}

// The stretch brings one trigger point and two things, and a level takes 100 of each. So 99 and 98
// just fit, while 100 + 1 trigger points or 99 + 2 things are refused.
TEST(Stretch, TheLimitsRefuseAPasteWholly) {
  struct Case {
    const char* what;
    int trigger_points, things;  // already in the target
    int rows;
    ColumnsRefusal refusal;
  } cases[] = {
      {"room for exactly both", 99, 98, VIEW_ROWS, ColumnsRefusal::NONE},
      {"one trigger point too many", 100, 0, VIEW_ROWS, ColumnsRefusal::TOO_MANY_TRIGGER_POINTS},
      {"one thing too many", 0, 99, VIEW_ROWS, ColumnsRefusal::TOO_MANY_THINGS},
      {"another number of rows", 0, 0, 10, ColumnsRefusal::OTHER_ROWS},
  };
  make_source(source);
  const Stretch stretch = copy_stretch(source, 2, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make_plain(target, 300, 5);
    target.rows = c.rows;
    for (int i = 0; i < c.trigger_points; i++) add_trigger_point(target, 200 + 16 * i, 0);
    for (int i = 0; i < c.things; i++) add_thing(target, 200 + i, 1);
    // A snapshot of the whole level, to show that a refusal leaves no part of the paste behind.
    before = target;
    EXPECT_EQ(paste_stretch(target, stretch, 1), c.refusal);
    if (c.refusal != ColumnsRefusal::NONE) {
      expect_same_level(target, before);
    } else {
      EXPECT_EQ(trigger_xs(target).size(), 100u);
      EXPECT_EQ(target.thing_count, 100);
    }
  }
  // Two columns short of the most that fit, so the three pasted columns go one over.
  make_plain(target, MAX_LEVEL_CELLS / VIEW_ROWS - 2, 5);
  before = target;
  EXPECT_EQ(paste_stretch(target, stretch, 0), ColumnsRefusal::TOO_LONG);
  expect_same_level(target, before);
}

class ClipboardTest : public EditorTest {
 protected:
  ScratchDir dir;
  // The path is spelled out here rather than asked of the code under test, so a change of location
  // fails the tests.
  std::string clipboard_file() const { return dir.state_home + "/grimlot-editor/clipboard/stretch"; }
};

TEST_F(ClipboardTest, TheStretchIsKeptInTheStateFolderAndReadBackWhole) {
  Stretch none;
  // No file at all is EMPTY; a file of zero bytes is DAMAGED, as the next test shows.
  EXPECT_EQ(kept_stretch(&none), ClipboardStatus::EMPTY);
  make_source(source);
  const Stretch stretch = copy_stretch(source, 0, 30);
  ASSERT_EQ(keep_stretch(stretch), ClipboardStatus::OK);
  Stretch back;
  ASSERT_EQ(kept_stretch(&back), ClipboardStatus::OK);
  // Comparing encoded bytes covers everything the file format holds without a comparison per
  // field.
  EXPECT_EQ(encode_stretch(back), encode_stretch(stretch));
  EXPECT_EQ(read_bytes(clipboard_file()), encode_stretch(stretch));
}

TEST_F(ClipboardTest, ADamagedFileOrALinkIsNeverTakenNorWrittenThrough) {
  make_source(source);
  const std::vector<uint8_t> good = encode_stretch(copy_stretch(source, 1, 4));
  ASSERT_EQ(keep_stretch(copy_stretch(source, 1, 4)), ClipboardStatus::OK);
  // No bytes at all, one byte short and, after the push_back below, one byte too many.
  std::vector<std::vector<uint8_t>> damaged = {{}, std::vector<uint8_t>(good.begin(), good.end() - 1), good};
  damaged.back().push_back(0);
  Stretch tile_254 = copy_stretch(source, 1, 4);
  tile_254.cells[0] = 254;  // a cell no tile set has
  for (const auto& bytes : damaged) {
    write_bytes(clipboard_file(), bytes);
    Stretch s;
    EXPECT_EQ(kept_stretch(&s), ClipboardStatus::DAMAGED) << bytes.size();
  }
  Stretch s;
  EXPECT_EQ(decode_stretch(encode_stretch(tile_254), &s), 0);
  // A link where the file belongs: neither read nor written through.
  write_bytes("elsewhere", good);
  // symlink fails if the name is taken, so the damaged file goes first. The link leads to a valid
  // stretch, so UNUSABLE must come from the link and not from the contents.
  std::remove(clipboard_file().c_str());
  ASSERT_EQ(symlink((dir.path + "/elsewhere").c_str(), clipboard_file().c_str()), 0);
  EXPECT_EQ(kept_stretch(&s), ClipboardStatus::UNUSABLE);
  EXPECT_EQ(keep_stretch(copy_stretch(source, 0, 1)), ClipboardStatus::UNUSABLE);
  EXPECT_EQ(read_bytes("elsewhere"), good);
}

class StretchKeysTest : public ClipboardTest {
 protected:
  // Aims at the middle of a 16-pixel column: with scroll_x 0, column 4 gives x 72. scroll_x is
  // read when the input is built, so build it right before its pass.
  static PassInput at_column(int column, std::vector<int> held, int buttons = 0) {
    return PassInput{held, column * BLOCK_SIZE - scroll_x + 8, 40, buttons};
  }
  // Queues one pass and plays it at once, so a test can check the state after every step.
  static void run(const PassInput& pass) {
    add_pass(pass);
    editing_pass();
  }
  // Press, drag and release take a pass each. The ends may come in either order: 4 to 2 selects
  // columns 2-4.
  static void select(int from, int to) {
    run(at_column(from, {KEY_LSHIFT}, RIGHT));
    run(at_column(to, {KEY_LSHIFT}, RIGHT));
    run(at_column(to, {}, 0));
  }
  static std::string status() { return status_message; }
};

TEST_F(StretchKeysTest, CopiedInOneRunPastedIntoAnotherLevelInTheNext) {
  make_source(level);
  select(4, 2);
  EXPECT_EQ(status(), "COLUMNS 2-4: CTRL+C COPY, CTRL+X CUT.");
  EXPECT_EQ(level.length, 30) << "a selection takes no brush and changes nothing";
  run(at_column(10, {KEY_LCONTROL, KEY_C}));
  EXPECT_EQ(status(), "3 COLUMNS COPIED.");
  EXPECT_EQ(undo_steps(), 0);

  reset_world();  // a new run, the same user
  make_plain(level, 20, 77);
  before = level;
  run(at_column(5, {KEY_LCONTROL, KEY_V}));
  EXPECT_EQ(status(), "3 COLUMNS PASTED AT X=80.");
  target = level;
  make_source(source);
  // Built by calling paste_stretch directly, so the keys must give the same level as the function
  // does.
  Level expected = before;
  ASSERT_EQ(paste_stretch(expected, copy_stretch(source, 2, 3), 5), ColumnsRefusal::NONE);
  expect_same_level(level, expected);
  EXPECT_EQ(undo_steps(), 1);
  run(PassInput{{KEY_LCONTROL, KEY_Z}});
  EXPECT_EQ(status(), "UNDID STRETCH PASTE.");
  expect_same_level(level, before);
}

TEST_F(StretchKeysTest, CtrlXCutsTheSelectionInOneStepAndCtrlCWithoutOneSaysHow) {
  make_source(level);
  run(at_column(3, {KEY_LCONTROL, KEY_C}));
  EXPECT_EQ(status(), "SELECT COLUMNS FIRST: SHIFT+RIGHT DRAG.");
  before = level;
  select(2, 4);
  // A pass with nothing held, so that the shortcut after it is a fresh press.
  run(PassInput{});
  run(at_column(10, {KEY_LCONTROL, KEY_X}));
  EXPECT_EQ(status(), "3 COLUMNS CUT.");
  // 30 - 3 columns leave 27. The trigger point at 50 and the things at 40 and 70 go with the cut;
  // the trigger point at 200 moves left by 48 to 152.
  EXPECT_EQ(level.length, 27);
  EXPECT_EQ(trigger_xs(level), std::vector<int>{152});
  EXPECT_EQ(level.thing_count, 1);
  EXPECT_EQ(undo_steps(), 1);
  run(PassInput{});
  // Pasting where the columns were cut restores the level exactly, yet counts as a second step to
  // undo.
  run(at_column(2, {KEY_LCONTROL, KEY_V}));
  expect_same_level(level, before);
  EXPECT_EQ(undo_steps(), 2);
}

}  // namespace
}  // namespace grimlot::testing
