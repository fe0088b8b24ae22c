// The mouse on the level in the editing pass: brushes taken with the right
// button and stamped with the left, fill with Ctrl, and how a brush is put
// down again.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/editing_pass.h"
#include "app/tile_gestures.h"
#include "level/level.h"
#include "level/map_file.h"
#include "modes/chooser_frame.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/undo.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

constexpr int LEFT = 1;
constexpr int RIGHT = 2;

class TileGestureTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    use_distinct_palette();
  }
  void pass(const PassInput& input) {
    add_pass(input);
    editing_pass();
  }
  // The pointer over cell (column, row) of the view as it is scrolled now.
  static PassInput over(int column, int row, int buttons, std::vector<int> held = {}) {
    return PassInput{held, column * BLOCK_SIZE - scroll_x + 8, row * BLOCK_SIZE + 4, buttons};
  }
  // Presses the right button on one cell and lets it go on another.
  void take(int from_column, int from_row, int to_column, int to_row) {
    pass(over(from_column, from_row, RIGHT));
    pass(over(to_column, to_row, RIGHT));
    pass(over(to_column, to_row, 0));
  }
  // Every cell (r, c) holds a tile of its own: (r * 11 + c) % 250 + 1.
  static void number_cells() {
    for (int r = 0; r < level.rows; r++)
      for (int c = 0; c < level.length; c++) cell(r, c) = static_cast<uint8_t>((r * 11 + c) % 250 + 1);
  }
  static std::string status() { return status_message; }
};

TEST_F(TileGestureTest, ARightDragToTheLastColumnAndRow12TakesABrush) {
  panel_hidden = 1;
  number_cells();
  take(17, 11, 19, 12);
  ASSERT_TRUE(brush_held());
  const Brush& brush = held_brush();
  ASSERT_EQ(brush.columns, 3);
  ASSERT_EQ(brush.rows, 2);
  for (int r = 0; r < 2; r++)
    for (int c = 0; c < 3; c++) EXPECT_EQ(brush_cell(brush, r, c), cell(11 + r, 17 + c)) << r << "," << c;
  EXPECT_EQ(status(), "BRUSH OF 3 X 2 TILES.");
  EXPECT_EQ(undo_steps(), 0);  // taking a brush changes no cell
}

TEST_F(TileGestureTest, ADragPastTheLevelsEndTakesUpToItsLastColumn) {
  level.length = 18;
  panel_hidden = 1;
  number_cells();
  pass(over(15, 2, RIGHT));
  pass(PassInput{{}, 319, 2 * BLOCK_SIZE + 4, RIGHT});  // column 19, beyond the level
  pass(PassInput{{}, 319, 2 * BLOCK_SIZE + 4, 0});
  ASSERT_TRUE(brush_held());
  EXPECT_EQ(held_brush().columns, 3);
  EXPECT_EQ(brush_cell(held_brush(), 0, 2), cell(2, 17));
}

// The right button held at the view's edge while Shift+Right scrolls on:
// the brush reaches from where the button went down to the cell under the
// pointer where it came up, and is cut to 64 columns.
TEST_F(TileGestureTest, ATakingDragThatCrossesTheViewsEdgeWhileScrollingIsCutTo64Columns) {
  level.length = 200;
  number_cells();
  pass(over(2, 3, RIGHT));
  for (int i = 0; i < 100; i++) pass(PassInput{{KEY_RIGHT, KEY_LSHIFT}, 280, 3 * BLOCK_SIZE + 4, RIGHT});
  EXPECT_EQ(scroll_x, 1000);
  pass(PassInput{{}, 280, 3 * BLOCK_SIZE + 4, 0});
  ASSERT_TRUE(brush_held());
  EXPECT_EQ(held_brush().columns, BRUSH_MAX_COLUMNS);
  EXPECT_EQ(brush_cell(held_brush(), 0, 0), cell(3, 2));
  EXPECT_EQ(brush_cell(held_brush(), 0, 63), cell(3, 65));
  EXPECT_EQ(status(), "BRUSH CUT TO 64 X 1 (AT MOST 64 X 13).");
}

TEST_F(TileGestureTest, ASingleRightClickPicksTheTileAndPutsTheBrushDown) {
  number_cells();
  take(1, 1, 2, 2);
  ASSERT_TRUE(brush_held());
  pass(over(5, 4, RIGHT));
  pass(over(5, 4, 0));
  EXPECT_FALSE(brush_held());
  EXPECT_EQ(current_tile, cell(4, 5));
  EXPECT_EQ(status(), "") << "no word of the brush any more";
}

// A 2 x 1 brush dragged along row 6 from column 3 to column 10 is stamped at
// 3, 5, 7 and 9 only: side by side, one step to undo.
TEST_F(TileGestureTest, ADragStampsTheBrushWhereItLinesUpWithTheStrokesStart) {
  cell(0, 0) = 41;
  cell(0, 1) = 42;
  take(0, 0, 1, 0);
  for (int column = 3; column <= 10; column++) pass(over(column, 6, LEFT));
  pass(over(10, 6, 0));
  for (int column = 3; column <= 10; column++) EXPECT_EQ(cell(6, column), column % 2 ? 41 : 42) << column;
  EXPECT_EQ(cell(6, 2), 0);
  EXPECT_EQ(cell(6, 11), 0);
  EXPECT_EQ(cell(7, 3), 0);
  EXPECT_EQ(undo_steps(), 1);
  undo_last_change();
  for (int column = 3; column <= 10; column++) EXPECT_EQ(cell(6, column), 0) << column;
  EXPECT_EQ(status(), "UNDID PAINT.");
}

TEST_F(TileGestureTest, ABrushWiderThanWhatIsLeftOfTheLevelPaintsOnlyInsideIt) {
  level.length = 20;
  for (int c = 0; c < 4; c++) cell(0, c) = static_cast<uint8_t>(60 + c);
  take(0, 0, 3, 0);
  pass(over(18, 12, LEFT));
  pass(over(18, 12, 0));
  EXPECT_EQ(cell(12, 18), 60);
  EXPECT_EQ(cell(12, 19), 61);
  for (int i = VIEW_ROWS * 20; i < MAX_LEVEL_CELLS; i++) ASSERT_EQ(level.tiles[i], 0) << i;
  for (int c = 0; c < 18; c++) EXPECT_EQ(cell(12, c), 0) << c;
}

// Shift+Right scrolls 10 pixels a pass under a pointer held still at the
// view's edge: the pointer's cell moves on by itself, and the stamps still
// line up with the stroke's first cell, with no overlaps and no gaps.
TEST_F(TileGestureTest, AStampingDragThatCrossesTheViewsEdgeWhileScrollingStaysInLine) {
  level.length = 100;
  for (int c = 0; c < 3; c++) cell(0, c) = static_cast<uint8_t>(80 + c);
  take(0, 0, 2, 0);
  for (int i = 0; i < 30; i++) pass(PassInput{{KEY_RIGHT, KEY_LSHIFT}, 284, 5 * BLOCK_SIZE + 4, LEFT});
  pass(PassInput{{}, 284, 5 * BLOCK_SIZE + 4, 0});
  const int first = (10 + 284) / BLOCK_SIZE;  // column 18: the view moved before the stroke began
  const int last_start = (300 + 284) / BLOCK_SIZE;
  const int end = first + (last_start - first) / 3 * 3 + 3;
  for (int c = first; c < end; c++) EXPECT_EQ(cell(5, c), 80 + (c - first) % 3) << c;
  EXPECT_EQ(cell(5, first - 1), 0);
  EXPECT_EQ(cell(5, end), 0);
  EXPECT_EQ(undo_steps(), 1);
}

TEST_F(TileGestureTest, UpDownAndTabGoBackToOneTile) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> passes;  // held keys, pass by pass, the first one through editing_pass
  } cases[] = {
      {"Up", {{KEY_UP}}},
      {"Down", {{KEY_DOWN}}},
      {"Tab", {{KEY_TAB}, {}, {KEY_ESC}}},  // the tile chooser opens and is left with Esc
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_world();
    current_tile = 5;
    cell(0, 0) = 30;
    take(0, 0, 1, 1);
    ASSERT_TRUE(brush_held());
    for (const std::vector<int>& held : c.passes) add_pass(PassInput{held, 0, 0, 0});
    editing_pass();
    EXPECT_FALSE(brush_held());
    pass(over(8, 8, LEFT));
    EXPECT_EQ(cell(8, 8), current_tile);
    EXPECT_EQ(cell(8, 9), 0);
    EXPECT_EQ(cell(9, 8), 0);
  }
}

TEST_F(TileGestureTest, TheBrushSurvivesLoadingAnotherLevel) {
  ScratchDir dir;
  for (int c = 0; c < 3; c++) cell(4, c) = static_cast<uint8_t>(90 + c);
  take(0, 4, 2, 4);
  const Brush brush = held_brush();
  clear_level();
  level.length = 40;
  write_bytes("OTHER.MAP", encode_map(level));
  queue_text("other.map");
  queue_typed({13});
  add_pass(PassInput{{KEY_L}, 0, 0, 0});
  add_passes(static_cast<int>(std::strlen("other.map")) + 4, PassInput{});
  editing_pass();
  while (passes_left() > 0) platform->idle();
  ASSERT_STREQ(map_name, "OTHER.MAP");
  ASSERT_EQ(level.length, 40);
  ASSERT_TRUE(brush_held());
  EXPECT_EQ(std::memcmp(&held_brush(), &brush, sizeof brush), 0);
  pass(over(30, 1, LEFT));
  pass(over(30, 1, 0));
  for (int c = 0; c < 3; c++) EXPECT_EQ(cell(1, 30 + c), 90 + c);
}

TEST_F(TileGestureTest, ThePreviewShowsTheBrushUnderThePointerAndThePanelItsSize) {
  for (int c = 0; c < 3; c++)
    for (int r = 0; r < 2; r++) cell(r, c) = static_cast<uint8_t>(20 + c);
  take(0, 0, 2, 1);
  pass(over(5, 6, 0));
  const ShownFrame& frame = shown_frames().back();
  EXPECT_EQ(frame.at(5 * 16 + 8, 6 * 16 + 8), 21);                        // tile 20 in the fixture's colour
  EXPECT_EQ(frame.at(7 * 16 + 8, 7 * 16 + 8), 23);                        // tile 22, the brush's far corner
  EXPECT_EQ(frame.at(5 * 16 + 8, 8 * 16 - 1), CHOOSER_HIGHLIGHT_COLOUR);  // the outline
  EXPECT_EQ(frame.at(8 * 16 - 1, 7 * 16 + 5), CHOOSER_HIGHLIGHT_COLOUR);
  EXPECT_EQ(frame.at(8 * 16 + 8, 6 * 16 + 8), 1);  // beyond the brush, tile 0
  int brush_pixels = 0;
  for (int y = 16; y < 32; y++)
    for (int x = PANEL_X; x < FRAME_W; x++) brush_pixels += frame.at(x, y) != 0;
  EXPECT_EQ(brush_pixels, 3 * 8 * 2 * 8);  // 3 x 2 cells of 8 x 8 pixels
  EXPECT_EQ(cell(6, 5), 0);                // nothing was painted
}

TEST_F(TileGestureTest, CtrlClickFillsTheWholeMapAsOneStep) {
  level.length = 5041;
  current_tile = 12;
  pass(over(3, 3, LEFT, {KEY_LCONTROL}));
  pass(over(4, 3, LEFT, {KEY_LCONTROL}));
  pass(over(4, 3, 0));
  for (int i = 0; i < VIEW_ROWS * 5041; i++) ASSERT_EQ(level.tiles[i], 12) << i;
  EXPECT_EQ(status(), "FILLED 65533 CELLS.");
  EXPECT_EQ(undo_steps(), 1);
  undo_last_change();
  for (int i = 0; i < VIEW_ROWS * 5041; i++) ASSERT_EQ(level.tiles[i], 0) << i;
  EXPECT_EQ(status(), "UNDID FILL.");
}

// The button held on after the fill, even without Ctrl, paints nothing.
TEST_F(TileGestureTest, AFillFromACellThatHoldsTheCurrentTileChangesNothingAndRecordsNoStep) {
  current_tile = 0;
  cell(2, 2) = 9;
  pass(over(5, 5, LEFT, {KEY_RCONTROL}));
  current_tile = 4;
  pass(over(2, 2, LEFT));
  pass(over(2, 2, 0));
  for (int i = 0; i < MAX_LEVEL_CELLS; i++) ASSERT_EQ(level.tiles[i], i == 2 * 20 + 2 ? 9 : 0) << i;
  EXPECT_EQ(undo_steps(), 0);
  EXPECT_EQ(status(), BANNER);
}

TEST_F(TileGestureTest, CtrlClickWithABrushFillsWithItsPattern) {
  cell(12, 0) = 7;
  cell(12, 1) = 8;
  take(0, 12, 1, 12);
  for (int c = 0; c < 20; c++) cell(12, c) = c < 6 ? 3 : 0;  // the area: columns 0..5 of row 12
  pass(over(2, 12, LEFT, {KEY_LCONTROL}));
  pass(over(2, 12, 0));
  for (int c = 0; c < 6; c++) EXPECT_EQ(cell(12, c), c % 2 ? 8 : 7) << c;
  EXPECT_EQ(cell(12, 6), 0);
  EXPECT_EQ(undo_steps(), 1);
}

// The pointer is read once a pass: a quick stroke paints every cell on the
// line between one pass's cell and the next, and a brush lays every stamp
// of the stroke's grid that the line crosses.
TEST_F(TileGestureTest, AQuickStrokeLeavesNoHoles) {
  struct Span {
    int row, first, last;  // cells first..last of the row
  };
  struct Case {
    const char* name;
    int brush_columns, brush_rows;  // 0: the current tile alone
    std::vector<PassInput> passes;  // the left button held in each
    std::vector<Span> painted;
  };
  const int right_edge = VIEW_WIDTH_WITH_PANEL - 1;
  const int bottom_edge = FRAME_H - 1;
  const Case cases[] = {
      {"across cells", 0, 0, {over(2, 5, LEFT), over(9, 5, LEFT)}, {{5, 2, 9}}},
      {"back and on", 0, 0, {over(9, 5, LEFT), over(4, 5, LEFT), over(6, 5, LEFT)}, {{5, 4, 9}}},
      {"across rows", 0, 0, {over(4, 1, LEFT), over(4, 4, LEFT)}, {{1, 4, 4}, {2, 4, 4}, {3, 4, 4}, {4, 4, 4}}},
      {"a diagonal", 0, 0, {over(1, 1, LEFT), over(4, 4, LEFT)}, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}},
      {"a shallow slope", 0, 0, {over(0, 0, LEFT), over(7, 1, LEFT)}, {{0, 0, 3}, {1, 4, 7}}},
      {"the view's edges",
       0,
       0,
       {PassInput{{}, 0, 0, LEFT}, PassInput{{}, right_edge, 0, LEFT}, PassInput{{}, right_edge, bottom_edge, LEFT},
        PassInput{{}, 0, bottom_edge, LEFT}},
       {{0, 0, 17},
        {1, 17, 17},
        {2, 17, 17},
        {3, 17, 17},
        {4, 17, 17},
        {5, 17, 17},
        {6, 17, 17},
        {7, 17, 17},
        {8, 17, 17},
        {9, 17, 17},
        {10, 17, 17},
        {11, 17, 17},
        {12, 0, 17}}},
      {"a scroll during the stroke",
       0,
       0,
       {over(3, 2, LEFT), PassInput{{KEY_RIGHT, KEY_LSHIFT}, 17 * BLOCK_SIZE + 8, 2 * BLOCK_SIZE + 4, LEFT},
        PassInput{{KEY_RIGHT, KEY_LSHIFT}, 17 * BLOCK_SIZE + 8, 2 * BLOCK_SIZE + 4, LEFT}},
       {{2, 3, 18}}},
      {"a brush across cells", 2, 2, {over(2, 2, LEFT), over(11, 2, LEFT)}, {{2, 2, 11}, {3, 2, 11}}},
      {"a brush off its grid's row", 2, 2, {over(2, 2, LEFT), over(9, 3, LEFT)}, {{2, 2, 9}, {3, 2, 9}}},
      {"a brush down rows",
       2,
       2,
       {over(5, 1, LEFT), over(5, 8, LEFT)},
       {{1, 5, 6}, {2, 5, 6}, {3, 5, 6}, {4, 5, 6}, {5, 5, 6}, {6, 5, 6}, {7, 5, 6}, {8, 5, 6}}},
      {"a brush on a diagonal",
       2,
       2,
       {over(0, 0, LEFT), over(5, 5, LEFT)},
       {{0, 0, 1}, {1, 0, 1}, {2, 2, 3}, {3, 2, 3}, {4, 4, 5}, {5, 4, 5}}},
      {"a brush to the view's edge",
       3,
       1,
       {over(1, 6, LEFT), PassInput{{}, right_edge, 6 * BLOCK_SIZE, LEFT}},
       {{6, 1, 18}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_world();
    level.length = 40;
    current_tile = 7;
    if (c.brush_columns) {
      for (int r = 0; r < c.brush_rows; r++)
        for (int col = 0; col < c.brush_columns; col++) cell(r, 30 + col) = 7;
      take(30, 0, 30 + c.brush_columns - 1, c.brush_rows - 1);
      ASSERT_TRUE(brush_held());
      for (int r = 0; r < c.brush_rows; r++)
        for (int col = 0; col < c.brush_columns; col++) cell(r, 30 + col) = 0;
    }
    for (const PassInput& input : c.passes) pass(input);
    PassInput up = c.passes.back();
    up.mouse_b = 0;
    up.keys = {};
    pass(up);
    std::vector<uint8_t> expected(MAX_LEVEL_CELLS, 0);
    for (const Span& span : c.painted)
      for (int col = span.first; col <= span.last; col++) expected[span.row * level.length + col] = 7;
    for (int r = 0; r < VIEW_ROWS; r++)
      for (int col = 0; col < level.length; col++)
        EXPECT_EQ(cell(r, col), expected[r * level.length + col]) << "row " << r << ", column " << col;
    EXPECT_EQ(undo_steps(), 1);
  }
}

// Up and Down put the brush down and give back the tile held before it was
// taken; that press steps no tile, and the status line no longer speaks of
// the brush. Esc does the same instead of quitting; a second Esc quits.
TEST_F(TileGestureTest, LeavingABrushGivesBackTheTileHeldBeforeIt) {
  for (const int key : {KEY_UP, KEY_DOWN}) {
    SCOPED_TRACE(key);
    reset_world();
    current_tile = 5;
    cell(0, 0) = 30;
    cell(1, 1) = 31;
    take(0, 0, 1, 1);
    ASSERT_TRUE(brush_held());
    EXPECT_EQ(status(), "BRUSH OF 2 X 2 TILES.");
    pass(PassInput{{key}, 0, 0, 0});
    EXPECT_FALSE(brush_held());
    EXPECT_EQ(current_tile, 5);
    EXPECT_EQ(status(), "");
    for (int i = 1; i < TILE_REPEAT_PASSES; i++) pass(PassInput{{key}, 0, 0, 0});
    EXPECT_EQ(current_tile, 5) << "held on, the key steps at its usual pace";
    pass(PassInput{{key}, 0, 0, 0});
    EXPECT_EQ(current_tile, key == KEY_UP ? 6 : 4);
  }
  reset_world();
  current_tile = 9;
  cell(0, 0) = 30;
  take(0, 0, 1, 0);
  add_pass(PassInput{{KEY_ESC}, 0, 0, 0});
  add_pass(PassInput{});
  add_pass(PassInput{{KEY_ESC}, 0, 0, 0});
  add_pass(PassInput{});
  EXPECT_EQ(run_editor(), 0);
  EXPECT_FALSE(brush_held());
  EXPECT_EQ(current_tile, 9);
  EXPECT_EQ(passes_left(), 2) << "the first Esc put the brush down, the second quit before its frame";
}

// Undo or redo changing the level's size while the right button is held:
// the rectangle being taken is cut to the level that is there now.
TEST_F(TileGestureTest, ARightDragHeldOverARedoThatShrinksTheLevelTakesOnlyItsCells) {
  level.length = 60;
  number_cells();
  begin_change();
  level.length = 20;
  end_change(UndoStep{"RESIZE", 0});
  undo_last_change();
  ASSERT_EQ(level.length, 60);
  scroll_x = 32 * BLOCK_SIZE;
  pass(PassInput{{}, 8 * BLOCK_SIZE + 8, 2 * BLOCK_SIZE + 4, RIGHT});  // column 40 of 60
  pass(PassInput{{KEY_LCONTROL, KEY_Y}, 8 * BLOCK_SIZE + 8, 5 * BLOCK_SIZE + 4, RIGHT});
  ASSERT_EQ(level.length, 20);
  const int left = std::min((scroll_x + 8 * BLOCK_SIZE + 8) / BLOCK_SIZE, 19);
  pass(PassInput{{}, 8 * BLOCK_SIZE + 8, 5 * BLOCK_SIZE + 4, 0});
  ASSERT_TRUE(brush_held());
  EXPECT_EQ(held_brush().columns, 20 - left);  // from the pointer's column to the level's last
  EXPECT_EQ(held_brush().rows, 4);
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < held_brush().columns; c++)
      EXPECT_EQ(brush_cell(held_brush(), r, c), cell(2 + r, left + c)) << r << "," << c;
}

// Ctrl+Shift+click on the longest level: every cell of the clicked tile,
// and no other, takes the current tile; one step to undo.
TEST_F(TileGestureTest, CtrlShiftClickReplacesTheClickedTileInTheWholeLevel) {
  level.length = MAX_LEVEL_CELLS / VIEW_ROWS;
  const int cells = VIEW_ROWS * level.length;
  int expected = 0;
  for (int i = 0; i < cells; i++) {
    level.tiles[i] = static_cast<uint8_t>(i % 7 == 0 ? 19 : i % 5);
    expected += level.tiles[i] == 19;
  }
  const std::vector<uint8_t> before(level.tiles, level.tiles + cells);
  cell(0, 0) = 19;
  current_tile = 58;
  pass(over(0, 0, LEFT, {KEY_LCONTROL, KEY_LSHIFT}));
  pass(over(3, 0, LEFT, {KEY_LCONTROL, KEY_LSHIFT}));  // held on, it paints nothing
  pass(over(3, 0, 0));
  for (int i = 0; i < cells; i++) ASSERT_EQ(level.tiles[i], before[i] == 19 ? 58 : before[i]) << i;
  EXPECT_EQ(status(), "REPLACED " + std::to_string(expected) + " CELLS.");
  EXPECT_EQ(undo_steps(), 1);
  undo_last_change();
  for (int i = 0; i < cells; i++) ASSERT_EQ(level.tiles[i], before[i]) << i;
  EXPECT_EQ(status(), "UNDID REPLACE.");

  // The clicked cell already holds the current tile: nothing to undo.
  current_tile = 19;
  pass(over(0, 0, LEFT, {KEY_RCONTROL, KEY_RSHIFT}));
  pass(over(0, 0, 0));
  EXPECT_EQ(status(), "REPLACED 0 CELLS.");
  EXPECT_EQ(undo_steps(), 0);
}

// With a brush, the cells of the clicked tile take the brush repeated from
// the clicked cell, as a fill lays it.
TEST_F(TileGestureTest, CtrlShiftClickWithABrushReplacesWithItsPattern) {
  cell(12, 0) = 7;
  cell(12, 1) = 8;
  take(0, 12, 1, 12);
  for (int c = 0; c < 20; c++) cell(12, c) = 0;
  for (int c : {2, 3, 6, 9}) cell(5, c) = 4;
  pass(over(3, 5, LEFT, {KEY_LCONTROL, KEY_LSHIFT}));
  pass(over(3, 5, 0));
  EXPECT_EQ(cell(5, 2), 8);
  EXPECT_EQ(cell(5, 3), 7);
  EXPECT_EQ(cell(5, 6), 8);
  EXPECT_EQ(cell(5, 9), 7);
  EXPECT_EQ(status(), "REPLACED 4 CELLS.");
}

}  // namespace
}  // namespace grimlot::testing
