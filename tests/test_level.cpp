// Clearing the level and resetting its trigger points.
#include <gtest/gtest.h>

#include <cstring>

#include "level/game_tables.h"
#include "level/level.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

// Each field is set to a value other than the one expected after the clear, so a field that is
// skipped shows up. The exception is the tile set name, which the test leaves as the fixture's
// level has it.
TEST_F(EditorTest, ClearLevelEmptiesCellsAttributesAndThingsButKeepsSizeNamesAndTriggers) {
  std::memset(level.tiles, 7, sizeof level.tiles);
  for (const AttributeField& a : attribute_fields) level.*a.field = 5;
  level.music = 3;
  level.thing_count = 2;
  // Slot 99 lies far beyond the count of 2, so a clear that stopped at `thing_count` would leave
  // this thing behind for the loop over all slots to find.
  level.things[99] = Thing{1, 2, 3, 4, 5, 6};
  level.rows = 4;
  level.length = 300;
  level.trigger_points[7].x = 640;
  clear_level();
  for (int i = 0; i < MAX_LEVEL_CELLS; i++) ASSERT_EQ(level.tiles[i], 0) << i;
  for (const AttributeField& a : attribute_fields) EXPECT_EQ(level.*a.field, 0) << a.label;
  EXPECT_EQ(level.music, 0);
  EXPECT_EQ(level.thing_count, 0);
  for (const Thing& t : level.things) {
    EXPECT_EQ(t.x, NOWHERE);
    EXPECT_EQ(t.y, NOWHERE);
    EXPECT_EQ(t.z, NOWHERE);
    EXPECT_EQ(t.type + t.palette + t.contents, 0);
  }
  EXPECT_EQ(level.rows, 4);
  EXPECT_EQ(level.length, 300);
  EXPECT_STREQ(level.tile_set_name, "KVBLOX1.PCX");
  EXPECT_EQ(level.trigger_points[7].x, 640);
}

TEST_F(EditorTest, ResetTriggerPointsFreesEverySlot) {
  level.trigger_points[3] = TriggerPoint{1, 320, 4, 2, {}};
  // The last enemy filled here stands beyond the wave's own count, so the reset has to go through
  // the whole enemy array. A freed enemy rests at z 128, not 0, which is why z is checked apart
  // from the sum.
  level.trigger_points[3].enemies[15] = EnemySlot{5, 6, 2, -40, -3, 150};
  reset_trigger_points();
  for (const TriggerPoint& tp : level.trigger_points) {
    EXPECT_EQ(tp.x, FREE_TRIGGER_X);
    EXPECT_EQ(tp.stop_scroll + tp.max_at_once + tp.enemy_count, 0);
    for (const EnemySlot& e : tp.enemies) {
      EXPECT_EQ(e.z, 128);
      EXPECT_EQ(e.kind + e.entrance + e.difficulty + e.x + e.y, 0);
    }
  }
}

// A value outside a table has no name; shown, it is its number and "?".
TEST(TableNames, ARowsNameOrTheNumberAndAQuestionMark) {
  struct Case {
    int value;
    const char* entry;  // null: outside the table
    const char* shown;
  };
  // Value 2 is the last row of the difficulty table and 3 the first value outside it; -1 tries the
  // lower bound.
  const Case cases[] = {
      {0, "ALL", "ALL"}, {2, "HARD", "HARD"}, {3, nullptr, "3?"}, {255, nullptr, "255?"}, {-1, nullptr, "-1?"}};
  for (const Case& c : cases) {
    UnknownText unknown;
    if (c.entry)
      EXPECT_STREQ(table_entry(difficulty_names, c.value), c.entry) << c.value;
    else
      EXPECT_EQ(table_entry(difficulty_names, c.value), nullptr) << c.value;
    EXPECT_STREQ(table_name(difficulty_names, c.value, unknown), c.shown) << c.value;
  }
  // One buffer serves all four checks because each text is compared before the next call. "24?"
  // and "7?" also pin the table sizes: the last enemy is row 23 and the last item row 6.
  UnknownText unknown;
  EXPECT_STREQ(table_name(enemy_roster, ENEMY_KINDS - 1, unknown), "ZEBBIN");
  EXPECT_STREQ(table_name(enemy_roster, ENEMY_KINDS, unknown), "24?");
  EXPECT_STREQ(table_name(item_table, ITEM_KINDS - 1, unknown), item_table[ITEM_KINDS - 1].name);
  EXPECT_STREQ(table_name(item_table, ITEM_KINDS, unknown), "7?");
}

TEST(ItemFrames, TypesOutsideTheItemTableHaveNoSprite) {
  EXPECT_EQ(item_frame(3), 147);
  EXPECT_EQ(item_frame(6), 154);
  // Type 0 is what `clear_level` leaves in an empty slot. It has no sprite, although 0 is below
  // `ITEM_KINDS`.
  EXPECT_EQ(item_frame(0), -1);
  EXPECT_EQ(item_frame(7), -1);
  EXPECT_EQ(item_frame(255), -1);
}

// The one rule of what the game reaches, which the resize question, check
// and the merge share: a level of 80 blocks scrolls to x 960 and ends at
// x 1280.
TEST(Reach, TriggerPointsToTheLastScrollPositionThingsToTheLastColumn) {
  // A level of 20 blocks is 320 pixels, just one screen, so its only scroll position is 0: a
  // trigger point at x 1 is out of reach while a thing there is not. At x -1 it is the other way
  // round.
  const struct {
    int x;
    int length;
    bool trigger_point;
    bool thing;
  } cases[] = {
      {0, 80, true, true},      {960, 80, true, true}, {961, 80, false, true}, {1279, 80, false, true},
      {1280, 80, false, false}, {-1, 80, true, false}, {0, 20, true, true},    {1, 20, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trigger_point_in_reach(c.x, c.length), c.trigger_point) << c.x << " of " << c.length;
    EXPECT_EQ(thing_in_reach(c.x, c.length), c.thing) << c.x << " of " << c.length;
  }
}

}  // namespace
}  // namespace grimlot::testing
