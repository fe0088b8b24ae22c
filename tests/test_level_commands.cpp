// New level, resize, jump and the next scene's name, typed into through
// the scripted platform.
#include "modes/level_commands.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/editing_pass.h"
#include "level/level.h"
#include "level/map_file.h"
#include "shell/editor_state.h"
#include "shell/unsaved_work.h"
#include "support/fixtures.h"
#include "support/level_samples.h"

namespace grimlot::testing {
namespace {

// The level as it stood just before a command; refusals are proved by comparing the whole level
// against this copy, so it must be taken after the last setup line and before the call.
Level before;

std::string status() { return status_message; }

// Commands read their keys and frames from the scripted platform, so a test queues the entry first
// and calls the command afterwards. Entries queued in advance are used up in order.
class LevelCommandTest : public EditorTest {
 protected:
  // The question frame, a frame before the first key and after each other
  // key, then the pass of the Enter test; `extra` passes follow.
  void type_entry(const char* text, int extra = 1) {
    // The text goes in ahead of the Enter (13), since keys are handed out in the order they were
    // queued. For "20" with the default extra this makes 2 + 3 + 1 = 6 idle passes.
    queue_text(text);
    queue_typed({13});
    add_passes(static_cast<int>(std::strlen(text)) + 3 + extra, PassInput{});
  }
};

// Cell i of the level holds part 0 or part 1 of a number unique to the
// cell, never 0: the two runs of a resize together tell every cell apart.
void fill_distinct(int part) {
  // The whole array is cleared, not just the cells in use, so nothing from an earlier fill can lie
  // behind the level and turn up in the columns a resize adds.
  std::memset(level.tiles, 0, sizeof level.tiles);
  // Cell 1 gets 2 in part 0 and 1 in part 1; cell 251 gets 2 in both, so part 0 alone could not
  // tell the two apart.
  for (int i = 0; i < level.rows * level.length; i++)
    level.tiles[i] = static_cast<uint8_t>((part == 0 ? i % 250 : i / 250) + 1);
}

// Every cell of the resized level against the old layout: the shared
// columns at the same row and column, tile 0 in the added ones.
void expect_cells_kept(const uint8_t* old_tiles, int old_length) {
  // Cells are stored row after row, so a new length moves each row but the first. Going from 40 to
  // 60 columns, row 1 column 0 sat at index 40 and must now be found at index 60.
  for (int r = 0; r < level.rows; r++)
    for (int c = 0; c < level.length; c++) {
      const int expected = c < old_length ? old_tiles[r * old_length + c] : 0;
      // ASSERT leaves this helper at the first wrong cell, so a broken resize reports one cell and
      // not thousands.
      ASSERT_EQ(level.tiles[r * level.length + c], expected) << "row " << r << ", column " << c;
    }
}

// Each limit is tried on both sides: 19 and 20, 5041 and 5042. An empty entry is refused as too
// short here, while resize_level takes it as a cancel.
TEST_F(LevelCommandTest, ANewLevelOnlyBetween20AndTheLongestThatFits) {
  struct Case {
    const char* typed;
    int accepted;
    const char* message;
  } cases[] = {
      {"19", 0, "MINIMUM LEVEL LENGTH IS 20 BLOCKS."},
      {"", 0, "MINIMUM LEVEL LENGTH IS 20 BLOCKS."},
      {"-300", 0, "MINIMUM LEVEL LENGTH IS 20 BLOCKS."},
      {"5042", 0, "TOO BIG. MAX SIZE= 5041 BLOCKS."},
      {"20", 1, "NEW LEVEL STARTED."},
      {"5041", 1, "NEW LEVEL STARTED."},
  };
  for (const Case& c : cases) {
    reset_world();
    make_rich_level(level);
    note_level_replaced(map_name);  // as loaded
    // A scroll other than 0 is needed to tell an accepted level, which puts the view back to 0,
    // from a refused one, which leaves it at 100.
    scroll_x = 100;
    before = level;
    type_entry(c.typed);
    new_level();
    EXPECT_EQ(status(), c.message) << c.typed;
    if (c.accepted) {
      EXPECT_EQ(level.length, std::stoi(c.typed));
      EXPECT_EQ(scroll_x, 0);
      // For "20" that is 5 frames. The last one shows the finished level, so it is drawn by the
      // command itself and not left to a later pass.
      EXPECT_EQ(shown_frames().size(), std::strlen(c.typed) + 3) << "question, prompt frames, the new level";
    } else {
      expect_same_level(level, before);
      EXPECT_EQ(scroll_x, 100) << c.typed;
    }
  }
}

TEST_F(LevelCommandTest, ANewLevelEmptiesEverythingButTheLevelsNames) {
  make_rich_level(level);
  // The level starts with a file name so that the empty name checked at the end must come from the
  // command.
  std::snprintf(map_name, NAME_BYTES, "RICH.MAP");
  level.tiles[MAX_LEVEL_CELLS - 1] = 9;  // beyond the cells in use, cleared too
  note_level_replaced(map_name);
  before = level;
  type_entry("30");
  new_level();
  EXPECT_EQ(level.length, 30);
  EXPECT_EQ(level.rows, VIEW_ROWS);
  // The check runs over the whole array because a later growth could otherwise bring old cells
  // back into use; the 9 placed in the last cell would show it.
  for (int i = 0; i < MAX_LEVEL_CELLS; i++) ASSERT_EQ(level.tiles[i], 0) << i;
  EXPECT_EQ(level.music, 0);
  EXPECT_EQ(level.thing_count, 0);
  EXPECT_EQ(level.things[0].x, NOWHERE);
  EXPECT_EQ(level.things[0].type, 0);
  for (const TriggerPoint& tp : level.trigger_points) {
    EXPECT_EQ(tp.x, FREE_TRIGGER_X);
    EXPECT_EQ(tp.enemy_count, 0);
  }
  // The values follow the order of attribute_fields, so entry 3 (32) belongs to attribute 3 and
  // entry 20 (199) to attribute 20. Reordering that table means reordering this list.
  const int fresh[ATTRIBUTE_COUNT] = {0, 0, 0, 32, 0, 160, 0,   360, 0,   160, 0, 0,
                                      0, 0, 0, 0,  0, 0,   128, 0,   199, 0,   0, 0};
  // Each table entry holds a pointer to a member of Level, which the .* operator applies to the
  // level under test.
  for (int a = 0; a < ATTRIBUTE_COUNT; a++) EXPECT_EQ(level.*attribute_fields[a].field, fresh[a]) << a;
  EXPECT_STREQ(level.tile_set_name, before.tile_set_name);
  EXPECT_STREQ(level.next_scene_name, before.next_scene_name);
  EXPECT_STREQ(level.background_name, before.background_name);
  EXPECT_STREQ(map_name, "") << "the new level has no file yet";
}

// After N the level is untitled: the title says so (nothing of it is
// unsaved until it changes), and Shift+S asks for a name instead of writing
// the empty level over the map loaded before.
TEST_F(LevelCommandTest, AfterANewLevelShiftSAsksForANameAndTheTitleSaysUntitled) {
  ScratchDir dir;
  make_rich_level(level);
  const std::vector<uint8_t> loaded = encode_map(level);
  // These bytes are kept to show after the save that RICH.MAP was not written again.
  write_bytes("RICH.MAP", loaded);
  std::snprintf(map_name, NAME_BYTES, "RICH.MAP");
  note_level_replaced(map_name);
  // The pass holding N has to come before those of the entry: editing_pass sees the key first,
  // starts the command, and the command then uses up the passes behind it.
  add_pass(PassInput{{KEY_N}});
  type_entry("30", 0);
  editing_pass();
  EXPECT_EQ(status(), "NEW LEVEL STARTED.");
  ASSERT_FALSE(window_titles().empty());
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // title begins with this text and may go on after it.
  EXPECT_EQ(window_titles().back().rfind("UNTITLED - GRIMLOT EDITOR", 0), 0u) << window_titles().back();

  use_scripted_platform();
  add_pass(PassInput{{KEY_LSHIFT, KEY_S}});
  // The name is typed in lower case; the message, the file and map_name are all expected in
  // capitals.
  queue_text("fresh.map");
  queue_typed({13});
  add_passes(16, PassInput{});
  editing_pass();
  EXPECT_EQ(status(), "MAP SAVED AS FRESH.MAP.");
  EXPECT_EQ(read_bytes("RICH.MAP"), loaded) << "the loaded map is untouched";
  EXPECT_EQ(read_bytes("FRESH.MAP"), encode_map(level));
  EXPECT_STREQ(map_name, "FRESH.MAP");
}

// The longest length depends on the rows kept from the map before. With 2 rows 32767 columns are
// accepted, which is 65534 cells; with 13 rows the limit is 5041, or 65533 cells.
TEST_F(LevelCommandTest, ANewLevelKeepsTheRowsOfTheMapBeforeIt) {
  level.rows = 2;
  note_level_replaced(map_name);
  // The refused entry comes first and must leave the 2 rows alone, since the second command works
  // out its limit from them again.
  type_entry("32768", 0);
  new_level();
  EXPECT_EQ(status(), "TOO BIG. MAX SIZE= 32767 BLOCKS.");
  type_entry("32767");
  new_level();
  EXPECT_EQ(status(), "NEW LEVEL STARTED.");
  EXPECT_EQ(level.rows, 2);
  EXPECT_EQ(level.length, 32767);
}

// Growing and shrinking are both tried, at 13 rows and at 2, and up to the longest length for
// each, where moving the rows in place has the least room to spare.
TEST_F(LevelCommandTest, ResizingKeepsEveryCellOfTheSharedColumns) {
  struct Case {
    int from;
    int to;
    int rows;
  } cases[] = {{40, 60, 13}, {60, 40, 13}, {40, 5041, 13}, {5041, 20, 13}, {30, 50, 2}, {50, 30, 2}, {30, 32767, 2}};
  // Static storage keeps an array of this size off the stack.
  static uint8_t old_tiles[MAX_LEVEL_CELLS];
  for (const Case& c : cases)
    for (int part : {0, 1}) {
      SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + ", rows " + std::to_string(c.rows));
      reset_world();
      level.rows = c.rows;
      level.length = c.from;
      fill_distinct(part);
      // The copy has to be made before the command, which lays out level.tiles anew and leaves no
      // trace of the old row positions.
      std::memcpy(old_tiles, level.tiles, sizeof old_tiles);
      type_entry(std::to_string(c.to).c_str(), 0);
      resize_level();
      EXPECT_EQ(status(), "LEVEL RESIZED.");
      EXPECT_EQ(level.length, c.to);
      EXPECT_EQ(level.rows, c.rows);
      expect_cells_kept(old_tiles, c.from);
    }
}

// The rows follow the order of the checks: empty or 0 cancels, then too short, then too big, and
// the same size last. So 0 is a cancel although it is below 20, while -5 is told the minimum.
TEST_F(LevelCommandTest, ResizeRefusalsComeInOrderAndChangeNothing) {
  struct Case {
    int length;
    const char* typed;
    const char* message;
  } cases[] = {
      {40, "", "RESIZE LEVEL CANCELLED."},
      {40, "0", "RESIZE LEVEL CANCELLED."},
      {40, "-5", "MINIMUM LEVEL LENGTH IS 20 BLOCKS."},
      {40, "19", "MINIMUM LEVEL LENGTH IS 20 BLOCKS."},
      {3, "3", "MINIMUM LEVEL LENGTH IS 20 BLOCKS."},  // a short map from a file: too short before the same size
      {40, "5042", "TOO BIG. MAX SIZE= 5041 BLOCKS."},
      {40, "40", "LEVEL IS ALREADY THAT SIZE."},
  };
  for (const Case& c : cases) {
    reset_world();
    make_rich_level(level);
    level.length = c.length;
    scroll_x = 50;
    before = level;
    type_entry(c.typed, 0);
    resize_level();
    EXPECT_EQ(status(), c.message) << c.typed;
    expect_same_level(level, before);
    EXPECT_EQ(scroll_x, 50) << c.typed;
  }
}

// Shrinking to 40 blocks ends the level at x 640, but the trigger points and things behind it stay
// in the level and also survive saving and loading.
TEST_F(LevelCommandTest, AShrinkKeepsWhatLiesBeyondTheNewEndAndTheViewComesBack) {
  make_rich_level(level);
  level.length = 60;
  level.trigger_points[3].x = 900;
  level.things[1].x = 950;
  scroll_x = 640;
  before = level;
  add_pass(PassInput{{KEY_R}});
  type_entry("40", 0);
  // Yes; the pass goes on after the command and shows its frame.
  add_passes(3, PassInput{{KEY_Y}});
  editing_pass();
  // The question is read from status_buffer, where its text still stands after status_message has
  // moved on to the result.
  EXPECT_STREQ(status_buffer, "3 PAST THE END: ARE YOU SURE? (Y/N)") << "x 900 and 65535, the thing at 950";
  EXPECT_EQ(status(), "LEVEL RESIZED.");
  // That is 640 - 288 = 352, the last scroll at which a view beside the panel is still filled by
  // the level.
  EXPECT_EQ(scroll_x, 40 * 16 - 288) << "the pass pulls the view back inside";
  EXPECT_EQ(level.trigger_points[3].x, 900);
  EXPECT_EQ(level.things[1].x, 950);
  static Level saved;
  const std::vector<uint8_t> file = encode_map(level);
  // Encoding and parsing again proves that the file keeps the far records too. The ASSERT stops
  // the test if parsing fails, because the checks below read what it produced.
  ASSERT_EQ(parse_map(file.data(), file.size(), saved), MapDamage::NONE);
  EXPECT_EQ(saved.length, 40);
  EXPECT_EQ(saved.trigger_points[3].x, 900);
  EXPECT_EQ(saved.things[1].x, 950);
}

// What lies past the end of 40 blocks: a trigger point the game's screen
// no longer reaches (x above 640 - 320), a thing in use at x 640 or more.
TEST_F(LevelCommandTest, AShrinkPastTriggerPointsOrThingsAsksFirstAndNoChangesNothing) {
  // In the last case trigger points 700 and 1000 lie above 320 and things 700 and 800 at or above
  // 640, which makes 4; trigger point 100 and thing 50 stay inside.
  struct Case {
    const char* what;
    std::vector<int> trigger_xs;
    std::vector<int> thing_xs;
    int things_in_use;
    int past_end;
  } cases[] = {
      {"nothing", {}, {}, 0, 0},
      {"a trigger point at the last x reached", {320}, {}, 0, 0},
      {"a trigger point one pixel further", {321}, {}, 0, 1},
      {"a thing in the last column", {}, {639}, 1, 0},
      {"a thing past the last column", {}, {640}, 1, 1},
      {"a record past the things in use", {}, {10, 900}, 1, 0},
      {"both kinds, one of each left inside", {100, 700, 1000}, {50, 700, 800}, 3, 4},
  };
  for (const Case& c : cases)
    for (int answer : {KEY_Y, KEY_N}) {
      SCOPED_TRACE(std::string(c.what) + (answer == KEY_Y ? ", yes" : ", no"));
      reset_world();
      level.length = 100;
      for (size_t i = 0; i < c.trigger_xs.size(); i++) level.trigger_points[i].x = c.trigger_xs[i];
      // More things may be filled in than thing_count admits. The case with x 10 and 900 has one
      // in use, so the record at 900 must not be counted.
      for (size_t i = 0; i < c.thing_xs.size(); i++)
        level.things[i] = Thing{static_cast<int16_t>(c.thing_xs[i]), 0, 150, 3, 0, 0};
      level.thing_count = static_cast<uint8_t>(c.things_in_use);
      before = level;
      type_entry("40", 0);
      add_passes(3, PassInput{{answer}});
      resize_level();
      // With nothing past the end no question is put, so the held Y or N plays no part and both
      // runs must resize.
      if (c.past_end == 0) {
        EXPECT_EQ(status(), "LEVEL RESIZED.");
        EXPECT_EQ(level.length, 40);
        continue;
      }
      EXPECT_EQ(std::string(status_buffer), std::to_string(c.past_end) + " PAST THE END: ARE YOU SURE? (Y/N)");
      if (answer == KEY_Y) {
        EXPECT_EQ(status(), "LEVEL RESIZED.");
        EXPECT_EQ(level.length, 40);
        // Whole arrays are compared, so a yes may neither clear, move nor reorder a record that
        // now lies outside.
        EXPECT_EQ(std::memcmp(level.trigger_points, before.trigger_points, sizeof level.trigger_points), 0);
        EXPECT_EQ(std::memcmp(level.things, before.things, sizeof level.things), 0);
      } else {
        EXPECT_EQ(status(), "RESIZE LEVEL CANCELLED.");
        expect_same_level(level, before);
      }
    }
}

// The limit is the level's width less a full 320 pixel frame, even while the panel narrows the
// view. An empty entry counts as 0 and jumps there, unlike in resize_level, where it cancels.
TEST_F(LevelCommandTest, JumpStopsWhereAViewWithoutThePanelEnds) {
  level.length = 40;  // 640 - 320
  struct Case {
    const char* typed;
    int scroll;
    const char* message;
  } cases[] = {
      {"320", 320, "JUMPED TO X=320."},
      {"321", 77, "TOO FAR TO THE RIGHT."},
      {"-1", 77, "CAN'T JUMP TO NEGATIVE X-LOCATION."},
      {"", 0, "JUMPED TO X=0."},
  };
  for (const Case& c : cases) {
    // The start of 77 is no target of any case, so a refusal that moved the view would be noticed.
    scroll_x = 77;
    type_entry(c.typed, 0);
    jump_to_x();
    EXPECT_EQ(status(), c.message) << c.typed;
    EXPECT_EQ(scroll_x, c.scroll) << c.typed;
  }
  // The arrow keys, with the panel shown, reach 32 pixels further.
  scroll_x = 320;
  // One held pass is queued for each editing_pass below, enough to run into the end at 640 - 288 =
  // 352 and stay there.
  add_passes(40, PassInput{{KEY_RIGHT}});
  for (int i = 0; i < 40; i++) editing_pass();
  EXPECT_EQ(scroll_x, 352);
}

TEST_F(LevelCommandTest, TheNextSceneIsSetCancelledAndShown) {
  type_entry("demo2.map");
  set_next_scene();
  EXPECT_EQ(status(), "NEXT SCENE SET TO DEMO2.MAP.");
  EXPECT_STREQ(level.next_scene_name, "DEMO2.MAP");
  EXPECT_EQ(shown_frames().size(), 12u) << "question, prompt frames, then the message at once";

  // An empty entry cancels and must not blank the name set before.
  type_entry("", 0);
  set_next_scene();
  EXPECT_EQ(status(), "CHANGE NEXT SCENE CANCELLED.");
  EXPECT_STREQ(level.next_scene_name, "DEMO2.MAP");

  show_next_scene();
  EXPECT_EQ(status(), "NEXT SCENE IS DEMO2.MAP.");

  // A name without an extension is taken as typed, only in capitals; nothing is appended to it.
  type_entry("end");
  set_next_scene();
  EXPECT_STREQ(level.next_scene_name, "END");
}

}  // namespace
}  // namespace grimlot::testing
