// Columns put in and taken out: the cells, trigger points, things and the
// two spots right of them move, those on a column taken out go, and the
// level's limits and the fields' widths refuse with the level unchanged;
// in the editing pass with Ctrl+Insert and Ctrl+Delete, one undo step each.
#include "level/level_columns.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/editing_pass.h"
#include "level/level.h"
#include "shell/editor_state.h"
#include "shell/undo.h"
#include "support/fixtures.h"
#include "support/level_samples.h"

namespace grimlot::testing {
namespace {

// 20 blocks of 16 pixels are exactly one 320-pixel screen, so the last screen starts at x 0 and a
// walk-to spot's stored value equals its level x until columns change.
constexpr int LENGTH = 20;

// A level of 20 blocks with every cell its own tile, trigger points at x 48
// (column 3) and 160 (column 10), each with a wave of one, things at x 40
// (column 2) and 165 (column 10), the start spot at x 32 (column 2) and the
// walk-to spot 40 pixels past the last screen.
void make_sample(Level& lvl) {
  // The zeroing has to come first, and it does not make an empty level: x 0 is a real position for
  // trigger points and things. The two loops below therefore write the free marks into every slot
  // before a few are filled.
  std::memset(&lvl, 0, sizeof lvl);
  lvl.rows = VIEW_ROWS;
  lvl.length = LENGTH;
  // The values run from 1 to 250 and are never 0, so a moved cell cannot pass for a cell of an
  // inserted column, which must be 0.
  for (int i = 0; i < lvl.rows * lvl.length; i++) lvl.tiles[i] = static_cast<uint8_t>(i % 250 + 1);
  for (TriggerPoint& tp : lvl.trigger_points) free_trigger_point(tp);
  for (Thing& t : lvl.things) t = Thing{NOWHERE, NOWHERE, NOWHERE, 0, 0, 0};
  for (int i : {0, 1}) {
    lvl.trigger_points[i].x = i == 0 ? 48 : 160;
    lvl.trigger_points[i].enemy_count = 1;
    lvl.trigger_points[i].enemies[0] = EnemySlot{static_cast<uint8_t>(3 + i), 2, 1, 100, 0, 150};
  }
  lvl.things[0] = Thing{40, 0, 150, 3, 7, 4};
  lvl.things[1] = Thing{165, -5, 160, 5, 9, 0};
  lvl.thing_count = 2;
  lvl.start_x = 32;
  lvl.walk_to_x = 360;
}

// The positions come in slot order with free slots skipped, so comparing the lists also checks
// that the remaining trigger points keep their order.
std::vector<int> trigger_xs(const Level& lvl) {
  std::vector<int> xs;
  for (const TriggerPoint& tp : lvl.trigger_points)
    if (tp.x != FREE_TRIGGER_X) xs.push_back(tp.x);
  return xs;
}

std::vector<int> thing_xs(const Level& lvl) {
  std::vector<int> xs;
  for (int i = 0; i < lvl.thing_count; i++) xs.push_back(lvl.things[i].x);
  return xs;
}

// Old column c of every row, where the operation puts it: -1 when it went.
int new_column(int c, bool insert, int column, int count) {
  // Inserting three at column 10 sends column 10 to 13 and leaves 9 alone. Deleting columns 1 to 3
  // gives -1 for column 2 and sends column 5 to 2.
  if (c < column) return c;
  if (insert) return c + count;
  return c < column + count ? -1 : c - count;
}

// The level before and after an operation, at file scope to keep two whole levels off the stack.
// The tests share them, so each test that reads them must fill them first.
Level sample, changed;

TEST(LevelColumns, EverythingRightOfTheColumnsMovesAndWhatIsOnThemGoes) {
  // An insert goes in front of the given column, so what stands on that column moves too: the
  // trigger point at x 48 moves for column 3 but not for column 4. A delete of columns 1 to 3
  // takes 48 pixels off what is right of them, so 160 becomes 112 and 165 becomes 117.
  struct Case {
    const char* what;
    bool insert;
    int column, count;
    std::vector<int> trigger_xs, thing_xs;
    int start_x;
    int walk_to_x;  // relative to the last screen: the same wherever the columns change
  } cases[] = {
      {"insert before the first column", true, 0, 1, {64, 176}, {56, 181}, 48, 360},
      {"insert after the last column", true, LENGTH, 1, {48, 160}, {40, 165}, 32, 360},
      {"insert on the thing's column", true, 2, 1, {64, 176}, {56, 181}, 48, 360},
      {"insert on the trigger point's column", true, 3, 1, {64, 176}, {40, 181}, 32, 360},
      {"insert just right of the trigger point's column", true, 4, 1, {48, 176}, {40, 181}, 32, 360},
      {"insert three", true, 10, 3, {48, 208}, {40, 213}, 32, 360},
      {"delete the first column", false, 0, 1, {32, 144}, {24, 149}, 16, 360},
      {"delete the last column", false, LENGTH - 1, 1, {48, 160}, {40, 165}, 32, 360},
      {"delete the thing's column: the thing goes, the start spot stays", false, 2, 1, {32, 144}, {149}, 32, 360},
      {"delete the trigger point's column: it goes with its wave", false, 3, 1, {144}, {40, 149}, 32, 360},
      {"delete both of column 10", false, 10, 1, {48}, {40}, 32, 360},
      {"delete columns 1 to 3: the start spot comes to column 1", false, 1, 3, {112}, {117}, 16, 360},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make_sample(sample);
    changed = sample;
    const ColumnsRefusal refusal =
        c.insert ? insert_columns(changed, c.column, c.count) : delete_columns(changed, c.column, c.count);
    ASSERT_EQ(refusal, ColumnsRefusal::NONE);
    EXPECT_EQ(changed.length, LENGTH + (c.insert ? c.count : -c.count));
    for (int r = 0; r < changed.rows; r++) {
      for (int col = 0; col < LENGTH; col++) {
        const int to = new_column(col, c.insert, c.column, c.count);
        if (to >= 0) {
          // Cells lie row after row, so a change of length shifts even the cells left of the
          // columns in every row but the first. With one column inserted at 3, row 1, column 5
          // goes from cell 25 (1 * 20 + 5) to cell 27 (1 * 21 + 6).
          ASSERT_EQ(changed.tiles[r * changed.length + to], sample.tiles[r * LENGTH + col]) << r << "," << col;
        }
      }
      for (int col = c.column; c.insert && col < c.column + c.count; col++)
        ASSERT_EQ(changed.tiles[r * changed.length + col], 0) << "new column " << col;
    }
    EXPECT_EQ(trigger_xs(changed), c.trigger_xs);
    EXPECT_EQ(thing_xs(changed), c.thing_xs);
    EXPECT_EQ(changed.start_x, c.start_x);
    EXPECT_EQ(changed.walk_to_x, c.walk_to_x);
    // The spot at level x 360 is right of every column and moves with the level's end: three
    // inserted columns take it to 408. After a delete the level is narrower than a screen, and the
    // last screen then starts below 0, at -16 for 19 blocks; that is why the stored 360 still
    // holds.
    EXPECT_EQ(walk_to_level_x(changed), walk_to_level_x(sample) + (c.insert ? 16 : -16) * c.count);
    // What moves keeps all but its x: the waves, the things' other fields.
    for (const TriggerPoint& tp : changed.trigger_points) {
      if (tp.x != FREE_TRIGGER_X) {
        EXPECT_EQ(tp.enemies[0].x, 100);
      }
    }
    for (int i = 0; i < changed.thing_count; i++) EXPECT_NE(changed.things[i].type, 0);
    // A thing that goes must leave no hole: the remaining ones fill the slots up to `thing_count`,
    // and the slots after them are free.
    for (int i = changed.thing_count; i < THING_SLOTS; i++) EXPECT_EQ(changed.things[i].x, NOWHERE);
  }
}

TEST(LevelColumns, AWalkToSpotLeftOfTheColumnsStaysWhereItStands) {
  make_sample(sample);
  sample.walk_to_x = 100;  // the last screen starts at x 0: level x 100, column 6
  changed = sample;
  ASSERT_EQ(insert_columns(changed, 10, 2), ColumnsRefusal::NONE);
  EXPECT_EQ(walk_to_level_x(changed), 100);
  // 22 blocks are 352 pixels, so the last screen starts at 352 - 320 = 32. The spot stays at level
  // x 100 only if its stored value drops to 100 - 32 = 68.
  EXPECT_EQ(changed.walk_to_x, 68) << "the last screen now starts at x 32";
  changed = sample;
  ASSERT_EQ(delete_columns(changed, 6, 1), ColumnsRefusal::NONE);
  // A spot is never removed with its column, as a trigger point or thing is. It goes to the left
  // edge of the column taken out, here 6 * 16 = 96.
  EXPECT_EQ(walk_to_level_x(changed), 96) << "on the column taken out: where it was";
}

TEST(LevelColumns, RefusalsLeaveTheLevelAsItWas) {
  struct Case {
    const char* what;
    // Brings the sample to the edge of one limit, which the operation then crosses. Moves are 16
    // pixels per column: 32760 + 16 passes 32767, while 9983 + 16 and 10015 - 16 both give 9999,
    // the x that marks a free slot, where a trigger point would be lost. The walk-to spot is left
    // of the insert, so its stored value would have to fall below -32768.
    void (*prepare)(Level&);
    bool insert;
    int column, count;
    ColumnsRefusal refusal;
  } cases[] = {
      {"insert into the longest level", [](Level& l) { l.length = MAX_LEVEL_CELLS / l.rows; }, true, 0, 1,
       ColumnsRefusal::TOO_LONG},
      {"insert past the longest", [](Level& l) { l.length = 5000; }, true, 0, 42, ColumnsRefusal::TOO_LONG},
      {"delete the one column", [](Level& l) { l.length = 1; }, false, 0, 1, ColumnsRefusal::TOO_SHORT},
      {"delete every column", [](Level&) {}, false, 0, LENGTH, ColumnsRefusal::TOO_SHORT},
      {"delete past the end", [](Level&) {}, false, LENGTH - 1, 2, ColumnsRefusal::OUTSIDE},
      {"insert beyond the end", [](Level&) {}, true, LENGTH + 1, 1, ColumnsRefusal::OUTSIDE},
      {"insert none", [](Level&) {}, true, 0, 0, ColumnsRefusal::OUTSIDE},
      {"delete left of the level", [](Level&) {}, false, -1, 1, ColumnsRefusal::OUTSIDE},
      {"a thing pushed past x 32767", [](Level& l) { l.things[1].x = 32760; }, true, 0, 1,
       ColumnsRefusal::THING_OUT_OF_FIELD},
      {"the start spot pushed past x 32767", [](Level& l) { l.start_x = 32767; }, true, 0, 1,
       ColumnsRefusal::SPOT_OUT_OF_FIELD},
      {"the walk-to spot pushed below -32768", [](Level& l) { l.walk_to_x = -32768; }, true, 0, 1,
       ColumnsRefusal::SPOT_OUT_OF_FIELD},
      {"a trigger point pushed onto x 9999", [](Level& l) { l.trigger_points[1].x = 9983; }, true, 0, 1,
       ColumnsRefusal::TRIGGER_ON_FREE_MARK},
      {"a trigger point pulled onto x 9999", [](Level& l) { l.trigger_points[1].x = 10015; }, false, 0, 1,
       ColumnsRefusal::TRIGGER_ON_FREE_MARK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make_sample(sample);
    c.prepare(sample);
    changed = sample;
    EXPECT_EQ(c.insert ? insert_columns(changed, c.column, c.count) : delete_columns(changed, c.column, c.count),
              c.refusal);
    // This holds only if all limits are checked before the first cell or position changes; a
    // refusal found halfway would leave a partly moved level.
    expect_same_level(changed, sample);
  }
}

TEST(LevelColumns, WhatADeleteWouldRemoveIsCounted) {
  make_sample(sample);
  EXPECT_EQ(trigger_points_in_columns(sample, 3, 1), 1);
  EXPECT_EQ(things_in_columns(sample, 3, 1), 0);
  // Nine columns from 2 are columns 2 to 10, both ends included. The six from 4 in the last check
  // end at column 9, just short of the thing on column 10.
  EXPECT_EQ(trigger_points_in_columns(sample, 2, 9), 2);
  EXPECT_EQ(things_in_columns(sample, 2, 9), 2);
  EXPECT_EQ(things_in_columns(sample, 4, 6), 0);
}

class ColumnKeysTest : public EditorTest {
 protected:
  // One pass with Ctrl and `key` held, the pointer over column `column`.
  static PassInput ctrl_key_on(int key, int column) {
    // Level x becomes screen x by taking off the scroll, and 8 puts the pointer in the middle of
    // the block. `scroll_x` is read when this is called, so set the scroll before queueing the
    // pass.
    return PassInput{{KEY_LCONTROL, key}, column * BLOCK_SIZE - scroll_x + 8, 40, 0};
  }
  // Returned as a string so that `EXPECT_EQ` compares the text and not two pointers.
  static std::string status() { return status_message; }
};

TEST_F(ColumnKeysTest, CtrlInsertAndCtrlDeleteAreOneUndoStepEach) {
  make_sample(level);
  sample = level;
  add_pass(ctrl_key_on(KEY_INSERT, 3));
  editing_pass();
  EXPECT_EQ(level.length, LENGTH + 1);
  EXPECT_EQ(trigger_xs(level), (std::vector<int>{64, 176}));
  EXPECT_EQ(status(), "COLUMN INSERTED AT X=48.");
  EXPECT_EQ(undo_steps(), 1);
  // The undo has to bring back the length and every position along with the cells, as the whole
  // level is compared with the copy taken before the insert.
  add_pass(PassInput{{KEY_LCONTROL, KEY_Z}});
  editing_pass();
  expect_same_level(level, sample);
  EXPECT_EQ(status(), "UNDID COLUMN INSERT.");

  add_pass(ctrl_key_on(KEY_DEL, 5));  // nothing on column 5: no question
  editing_pass();
  EXPECT_EQ(level.length, LENGTH - 1);
  EXPECT_EQ(status(), "COLUMN DELETED AT X=80.");
  EXPECT_EQ(trigger_xs(level), (std::vector<int>{48, 144}));
  add_pass(PassInput{{KEY_LCONTROL, KEY_Z}});
  editing_pass();
  expect_same_level(level, sample);
}

TEST_F(ColumnKeysTest, CtrlDeleteAsksFirstWhenTriggerPointsOrThingsAreOnTheColumn) {
  for (int answer : {KEY_N, KEY_Y}) {
    SCOPED_TRACE(answer == KEY_Y ? "yes" : "no");
    // Clears what the round before left, so that the undo steps counted below belong to this
    // answer alone.
    reset_world();
    make_sample(level);
    sample = level;
    add_pass(ctrl_key_on(KEY_DEL, 10));
    // The question is asked and answered inside the single `editing_pass` call below, which takes
    // its answer from these queued passes.
    add_passes(3, PassInput{{answer}});
    editing_pass();
    if (answer == KEY_N) {
      EXPECT_EQ(status(), "DELETE COLUMN CANCELLED.");
      expect_same_level(level, sample);
      EXPECT_EQ(undo_steps(), 0);
    } else {
      EXPECT_EQ(status(), "COLUMN DELETED AT X=160.");
      // Column 10 covers x 160 to 175 and so holds both the trigger point at 160 and the thing at
      // 165. Both go in the one undo step, and those at 48 and 40 stay.
      EXPECT_EQ(trigger_xs(level), std::vector<int>{48});
      EXPECT_EQ(thing_xs(level), std::vector<int>{40});
      EXPECT_EQ(undo_steps(), 1);
    }
  }
}

TEST_F(ColumnKeysTest, DelWithoutCtrlStillDeletesTheTriggerPointHereAndCtrlDelLeavesIt) {
  make_sample(level);
  level.trigger_points[0].x = 0;  // the view stands on it
  add_pass(ctrl_key_on(KEY_DEL, 5));
  editing_pass();
  EXPECT_EQ(trigger_xs(level), (std::vector<int>{0, 144})) << "Ctrl+Del took a column, not the trigger point here";
  // A pass with no keys held, so that the Del after it is a new press and not the one from
  // Ctrl+Del held on. The two queued passes need the two `editing_pass` calls.
  add_pass(PassInput{});
  add_pass(PassInput{{KEY_DEL}});
  editing_pass();
  editing_pass();
  EXPECT_EQ(trigger_xs(level), std::vector<int>{144});
}

TEST_F(ColumnKeysTest, TheLimitsSayWhy) {
  // The longest length whose cells still fit at this number of rows, which is the 5041 in the
  // message; one more column would not fit.
  level.length = MAX_LEVEL_CELLS / level.rows;
  add_pass(ctrl_key_on(KEY_INSERT, 1));
  editing_pass();
  EXPECT_EQ(status(), "TOO BIG. MAX SIZE= 5041 BLOCKS.");
  EXPECT_EQ(undo_steps(), 0);
  reset_world();
  level.length = 1;
  add_pass(ctrl_key_on(KEY_DEL, 0));
  editing_pass();
  EXPECT_EQ(status(), "A LEVEL KEEPS AT LEAST 1 BLOCK.");
  EXPECT_EQ(level.length, 1);
}

}  // namespace
}  // namespace grimlot::testing
