// The tile pattern tool: the length prompt, the paced picking loops and the
// laying along the run, driven through the scripted platform.
#include "modes/tile_pattern.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/editing_pass.h"
#include "app/tile_gestures.h"
#include "draw/font.h"
#include "level/level.h"
#include "level/tileset.h"
#include "modes/chooser_frame.h"
#include "shell/editor_state.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

constexpr int ROW = 3;

std::string status() { return status_message; }

PassInput held(std::initializer_list<int> keys) { return PassInput{keys}; }

class TilePatternTest : public EditorTest {
 protected:
  // The length typed into the prompt: the question frame, a frame before
  // the first key and after each other key, and the pass of the Enter test,
  // in which the first picking pass runs.
  void type_length(const char* text) {
    queue_text(text);
    queue_typed({13});
    add_passes(static_cast<int>(std::strlen(text)) + 3, PassInput{});
  }
  // Each element picked from the current tile: `ups` passes with Up held
  // (released in between, so each steps once), then Enter.
  void pick(const std::vector<int>& ups) {
    for (int n : ups) {
      for (int i = 0; i < n; i++) {
        add_pass(held({KEY_UP}));
        add_pass(PassInput{});
      }
      add_pass(held({KEY_ENTER}));
    }
  }
  void set_row(const std::vector<int>& tiles, int row = ROW) {
    for (size_t c = 0; c < tiles.size(); c++) cell(row, static_cast<int>(c)) = static_cast<uint8_t>(tiles[c]);
  }
  std::vector<int> row_cells(int count, int row = ROW) {
    std::vector<int> out;
    for (int c = 0; c < count; c++) out.push_back(cell(row, c));
    return out;
  }
};

TEST_F(TilePatternTest, APatternRepeatsAlongTheRunOfEqualTiles) {
  set_row({5, 5, 5, 5, 7});
  type_length("2");
  pick({1, 1});  // tiles 1 and 2
  lay_tile_pattern(1, ROW);
  EXPECT_EQ(row_cells(5), (std::vector<int>{5, 1, 2, 1, 7}));
  EXPECT_EQ(status(), "PATTERN COMPLETED.");
  EXPECT_EQ(current_tile, 2) << "the last picked tile stays current";
}

// Esc while any element is picked leaves the tool: no cell and not the
// current tile changes.
TEST_F(TilePatternTest, EscWhilePickingCancelsAndChangesNothing) {
  for (int element = 0; element < 3; element++) {
    reset_world();
    set_row({5, 5, 5, 5, 7});
    current_tile = 20;
    type_length("3");
    std::vector<int> ups(element, 2);
    pick(ups);
    add_pass(held({KEY_UP}));
    add_pass(PassInput{});
    add_pass(held({KEY_ESC}));
    const std::vector<uint8_t> before(level.tiles, level.tiles + MAX_LEVEL_CELLS);
    lay_tile_pattern(1, ROW);
    EXPECT_EQ(status(), "PATTERN CANCELLED.") << element;
    EXPECT_EQ(current_tile, 20) << element;
    EXPECT_EQ(std::vector<uint8_t>(level.tiles, level.tiles + MAX_LEVEL_CELLS), before) << element;
    EXPECT_EQ(passes_left(), 1) << element << ": left on the Esc";
  }
}

// The cell the pattern starts from is framed in every picking frame; the
// level view elsewhere is as drawn.
TEST_F(TilePatternTest, TheStartCellIsFramedWhileTheTilesArePicked) {
  level.length = 60;
  scroll_x = 40;
  type_length("1");
  pick({1});
  lay_tile_pattern(5, 2);  // level x 80..95, screen columns 40..55, rows 32..47
  const std::vector<ShownFrame>& frames = shown_frames();
  ASSERT_FALSE(frames.empty());
  const ShownFrame& picking = frames.back();
  for (int i = 0; i < BLOCK_SIZE; i++) {
    EXPECT_EQ(picking.at(40 + i, 32), CHOOSER_HIGHLIGHT_COLOUR) << i;
    EXPECT_EQ(picking.at(40 + i, 47), CHOOSER_HIGHLIGHT_COLOUR) << i;
    EXPECT_EQ(picking.at(40, 32 + i), CHOOSER_HIGHLIGHT_COLOUR) << i;
    EXPECT_EQ(picking.at(55, 32 + i), CHOOSER_HIGHLIGHT_COLOUR) << i;
  }
  EXPECT_NE(picking.at(41, 33), CHOOSER_HIGHLIGHT_COLOUR) << "only the frame, not the cell";
  EXPECT_NE(picking.at(39, 32), CHOOSER_HIGHLIGHT_COLOUR);
}

// The picking frames draw the editing pass's side panel: a brush held when
// P goes down shows under "CURR" there just as the pass showed it.
TEST_F(TilePatternTest, APickingFrameShowsTheHeldBrushInThePanelAsThePassDid) {
  set_row({5, 6, 7});
  const int y = ROW * BLOCK_SIZE + 4;
  const int last_x = 2 * BLOCK_SIZE + 8;
  for (const PassInput& input : {PassInput{{}, 8, y, 2}, PassInput{{}, last_x, y, 2}, PassInput{{}, last_x, y, 0}}) {
    add_pass(input);
    editing_pass();
  }
  ASSERT_TRUE(brush_held());
  const ShownFrame in_pass = shown_frames().back();
  type_length("1");
  pick({1});
  lay_tile_pattern(0, ROW);
  const ShownFrame& picking = shown_frames().back();
  int differing = 0;
  for (int py = GLYPH_SIZE; py < STATUS_Y; py++)
    for (int px = PANEL_X; px < FRAME_W; px++) differing += picking.at(px, py) != in_pass.at(px, py);
  EXPECT_EQ(differing, 0);
}

TEST_F(TilePatternTest, AOneTilePatternFillsTheRunAndNeverTheNextRow) {
  // The whole row is the run's tile 0, and so is the next row's start.
  type_length("1");
  pick({9});
  lay_tile_pattern(4, ROW);
  std::vector<int> expected(START_LENGTH, 9);
  for (int c = 0; c < 4; c++) expected[c] = 0;
  EXPECT_EQ(row_cells(START_LENGTH), expected);
  EXPECT_EQ(row_cells(START_LENGTH, ROW + 1), std::vector<int>(START_LENGTH, 0));
}

TEST_F(TilePatternTest, AnElementEqualToTheRunsTileDoesNotEndTheRun) {
  set_row({3, 3, 3, 3, 3, 3, 8});
  current_tile = 3;
  type_length("2");
  pick({0, 1});  // 3, then 4
  lay_tile_pattern(0, ROW);
  EXPECT_EQ(row_cells(7), (std::vector<int>{3, 4, 3, 4, 3, 4, 8}));
}

TEST_F(TilePatternTest, AtTheRowsEndOnlyTheCellsOfTheLevelAreWritten) {
  struct Case {
    int column;
    int row;
    const char* what;
  } cases[] = {
      {START_LENGTH - 1, ROW, "the last column: only that cell"},
      {START_LENGTH, ROW, "right of the level's end: nothing"},
      {START_LENGTH + 5, ROW, "further right: nothing"},
  };
  for (const Case& c : cases) {
    reset_world();
    type_length("1");
    pick({6});
    lay_tile_pattern(c.column, c.row);
    EXPECT_EQ(status(), "PATTERN COMPLETED.") << c.what;
    std::vector<int> expected(START_LENGTH, 0);
    if (c.column < START_LENGTH) expected[c.column] = 6;
    EXPECT_EQ(row_cells(START_LENGTH), expected) << c.what;
    EXPECT_EQ(row_cells(START_LENGTH, ROW + 1), std::vector<int>(START_LENGTH, 0)) << c.what;
    EXPECT_EQ(current_tile, 6) << c.what << ": the tiles were picked all the same";
  }
}

TEST_F(TilePatternTest, BelowTheLastRowOfAShortMapNothingIsWritten) {
  // A long map of two rows: row 12 of the pointer would lie far beyond the store.
  level.rows = 2;
  level.length = 32767;
  type_length("1");
  pick({6});
  lay_tile_pattern(3, 12);
  EXPECT_EQ(status(), "PATTERN COMPLETED.");
  for (int i = 0; i < MAX_LEVEL_CELLS; i++) ASSERT_EQ(level.tiles[i], 0) << i;
}

TEST_F(TilePatternTest, LengthsFrom1To8AreAcceptedOthersRefusedBeforeAnyPick) {
  struct Case {
    const char* typed;
    const char* message;
  } refused[] = {
      {"-1", "CAN'T ENTER A NEGATIVE VALUE."},
      {"0", "PATTERN LENGTH CAN'T BE ZERO."},
      {"", "PATTERN LENGTH CAN'T BE ZERO."},
      {"9", "PATTERN LENGTH CAN'T EXCEED 8."},
  };
  for (const auto& c : refused) {
    reset_world();
    queue_text(c.typed);
    queue_typed({13});
    add_passes(static_cast<int>(std::strlen(c.typed)) + 3, PassInput{});
    lay_tile_pattern(0, ROW);
    EXPECT_EQ(status(), c.message) << c.typed;
    EXPECT_EQ(row_cells(START_LENGTH), std::vector<int>(START_LENGTH, 0)) << c.typed;
    EXPECT_EQ(passes_left(), 1) << c.typed << ": no picking pass ran";
  }
  reset_world();
  type_length("8");
  pick({1, 1, 1, 1, 1, 1, 1, 1});
  lay_tile_pattern(0, ROW);
  EXPECT_EQ(row_cells(START_LENGTH), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4}));
}

TEST_F(TilePatternTest, PickingShowsThePanelPacedAndOnlyTheLeftShiftStepsByTen) {
  current_tile = 100;
  type_length("3");
  add_pass(held({KEY_UP, KEY_LSHIFT}));  // 110
  add_pass(held({KEY_ENTER}));
  add_pass(held({KEY_UP, KEY_RSHIFT}));  // 111
  add_pass(held({KEY_ENTER}));
  add_pass(held({KEY_DOWN, KEY_LSHIFT}));        // 101
  add_passes(15, held({KEY_DOWN, KEY_LSHIFT}));  // held on: 91 on the 15th pass after
  add_pass(held({KEY_ENTER}));
  set_row({0, 0, 0, 0});
  lay_tile_pattern(0, ROW);
  EXPECT_EQ(row_cells(4), (std::vector<int>{110, 111, 91, 110}));

  const std::vector<ShownFrame>& frames = shown_frames();
  // Question, prompt, then the picking passes: every one paced.
  const size_t first_pick = 3;
  ASSERT_EQ(frames.size(), first_pick + 2 + 2 + 17);
  for (size_t i = first_pick; i < frames.size(); i++) {
    ASSERT_EQ(frames[i].waited_for_retrace, 1) << "frame " << i;
    ASSERT_EQ(frames[i].at(290, 50), 0) << "frame " << i << ": the panel is cleared below the tile";
  }
  // The panel shows the tile being picked: tile t is colour t + 1 here.
  EXPECT_EQ(frames[first_pick].at(300, 20), 101) << "tile 100 before the first step";
  EXPECT_EQ(frames[first_pick + 1].at(300, 20), 111) << "tile 110";
  EXPECT_EQ(frames.back().at(300, 20), 92) << "tile 91";
}

TEST_F(TilePatternTest, PIsLaidAtTheCellUnderThePointer) {
  level.length = 40;
  scroll_x = 100;
  // Pointer at (40, 3 x 16 + 5): level x 140 is column 8.
  set_row(std::vector<int>(12, 5));
  PassInput press{{KEY_P}, 40, ROW * 16 + 5, 0};
  add_pass(press);
  queue_text("1");
  queue_typed({13});
  add_passes(3, PassInput{{}, 40, ROW * 16 + 5, 0});
  add_pass(PassInput{{KEY_UP}, 40, ROW * 16 + 5, 0});
  add_pass(PassInput{{KEY_ENTER}, 40, ROW * 16 + 5, 0});
  editing_pass();
  std::vector<int> expected(12, 5);
  for (int c = 8; c < 12; c++) expected[c] = 1;
  EXPECT_EQ(row_cells(12), expected);
  EXPECT_EQ(status(), "PATTERN COMPLETED.");
}

}  // namespace
}  // namespace grimlot::testing
