// Brushes and fill as pure operations on a level: taking a rectangle,
// stamping it, and filling an area with a tile or a repeated brush.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "level/brush.h"
#include "level/fill.h"
#include "level/level.h"

namespace grimlot::testing {
namespace {

// A level of `rows` x `length` whose cell (r, c) holds (r * 7 + c) % 200.
std::unique_ptr<Level> numbered_level(int rows, int length) {
  auto lvl = std::make_unique<Level>();
  std::memset(lvl.get(), 0, sizeof(Level));
  lvl->rows = rows;
  lvl->length = length;
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < length; c++) lvl->tiles[r * length + c] = static_cast<uint8_t>((r * 7 + c) % 200);
  return lvl;
}

uint8_t at(const Level& lvl, int row, int column) { return lvl.tiles[row * lvl.length + column]; }

TEST(Brush, TakesTheRectangleBetweenAnyTwoCornersUpToTheLastColumnAndRow12) {
  auto lvl = numbered_level(VIEW_ROWS, 20);
  struct Case {
    int from_column, from_row, to_column, to_row;
  } cases[] = {{17, 11, 19, 12}, {19, 12, 17, 11}, {17, 12, 19, 11}, {19, 11, 17, 12}};
  for (const Case& c : cases) {
    Brush brush{};
    EXPECT_EQ(capture_brush(*lvl, c.from_column, c.from_row, c.to_column, c.to_row, &brush), 0);
    ASSERT_EQ(brush.columns, 3);
    ASSERT_EQ(brush.rows, 2);
    for (int r = 0; r < 2; r++)
      for (int col = 0; col < 3; col++)
        EXPECT_EQ(brush_cell(brush, r, col), at(*lvl, 11 + r, 17 + col)) << r << "," << col;
  }
}

TEST(Brush, AWiderRectangleIsCutTo64ColumnsFromWhereItBegan) {
  auto lvl = numbered_level(VIEW_ROWS, 200);
  Brush brush{};
  EXPECT_EQ(capture_brush(*lvl, 10, 3, 150, 3, &brush), 1);
  EXPECT_EQ(brush.columns, BRUSH_MAX_COLUMNS);
  EXPECT_EQ(brush_cell(brush, 0, 0), at(*lvl, 3, 10));
  EXPECT_EQ(brush_cell(brush, 0, 63), at(*lvl, 3, 73));
  EXPECT_EQ(capture_brush(*lvl, 150, 0, 10, 12, &brush), 1);  // leftwards: ends at the start cell
  EXPECT_EQ(brush.columns, BRUSH_MAX_COLUMNS);
  EXPECT_EQ(brush.rows, VIEW_ROWS);
  EXPECT_EQ(brush_cell(brush, 12, 63), at(*lvl, 12, 150));
  EXPECT_EQ(brush_cell(brush, 0, 0), at(*lvl, 0, 87));
  EXPECT_EQ(capture_brush(*lvl, 0, 0, 63, 12, &brush), 0);  // exactly the largest
}

TEST(Brush, MapMarkersAreNeverCapturedAndTheirCellsStayAsTheyAre) {
  auto lvl = numbered_level(VIEW_ROWS, 20);
  lvl->tiles[0] = 254;
  lvl->tiles[1] = 255;
  Brush brush{};
  capture_brush(*lvl, 0, 0, 2, 0, &brush);
  EXPECT_EQ(brush_cell(brush, 0, 0), BRUSH_HOLE);
  EXPECT_EQ(brush_cell(brush, 0, 1), BRUSH_HOLE);
  EXPECT_EQ(brush_cell(brush, 0, 2), 2);
  stamp_brush(*lvl, brush, 10, 5);
  EXPECT_EQ(at(*lvl, 5, 10), (5 * 7 + 10) % 200);
  EXPECT_EQ(at(*lvl, 5, 11), (5 * 7 + 11) % 200);
  EXPECT_EQ(at(*lvl, 5, 12), 2);
}

// Cells past the last column are left out, not wrapped into the next row;
// cells below the last row are left out.
TEST(Brush, AStampWiderThanWhatIsLeftOfTheLevelStopsAtItsEdges) {
  auto lvl = numbered_level(VIEW_ROWS, 20);
  const auto before = std::make_unique<Level>(*lvl);
  Brush brush{};
  brush.columns = 5;
  brush.rows = 3;
  std::memset(brush.cells, 250, sizeof brush.cells);
  stamp_brush(*lvl, brush, 18, 11);
  for (int r = 0; r < VIEW_ROWS; r++)
    for (int c = 0; c < 20; c++) {
      const int stamped = r >= 11 && c >= 18;
      EXPECT_EQ(at(*lvl, r, c), stamped ? 250 : at(*before, r, c)) << r << "," << c;
    }
  EXPECT_EQ(std::memcmp(lvl->tiles + VIEW_ROWS * 20, before->tiles + VIEW_ROWS * 20, 100), 0);
}

TEST(BrushAlignment, CellsLineUpAWholeNumberOfBrushSizesAwayInEitherDirection) {
  Brush brush{};
  brush.columns = 3;
  brush.rows = 2;
  struct Case {
    int column, row, lines_up;
  } cases[] = {{10, 4, 1}, {13, 4, 1}, {7, 4, 1}, {1, 2, 1}, {11, 4, 0}, {10, 5, 0}, {12, 6, 0}, {16, 8, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(brush_lines_up(brush, 10, 4, c.column, c.row), c.lines_up) << c.column << "," << c.row;
}

TEST(Fill, FillsTheWholeLongestMap) {
  auto lvl = numbered_level(VIEW_ROWS, 5041);
  std::memset(lvl->tiles, 3, VIEW_ROWS * 5041);
  EXPECT_EQ(fill_area(*lvl, 2520, 6, single_tile_brush(9)), VIEW_ROWS * 5041);
  for (int i = 0; i < VIEW_ROWS * 5041; i++) ASSERT_EQ(lvl->tiles[i], 9) << i;
  EXPECT_EQ(lvl->tiles[VIEW_ROWS * 5041], 0);  // the two spare bytes of the cell array
}

TEST(Fill, FromACellThatHoldsTheTileAlreadyChangesNothing) {
  auto lvl = numbered_level(VIEW_ROWS, 30);
  const auto before = std::make_unique<Level>(*lvl);
  EXPECT_EQ(fill_area(*lvl, 4, 2, single_tile_brush(at(*lvl, 2, 4))), 0);
  EXPECT_EQ(std::memcmp(lvl.get(), before.get(), sizeof(Level)), 0);
  EXPECT_EQ(fill_area(*lvl, 30, 2, single_tile_brush(1)), 0);  // outside the level
  EXPECT_EQ(fill_area(*lvl, 4, VIEW_ROWS, single_tile_brush(1)), 0);
  EXPECT_EQ(std::memcmp(lvl.get(), before.get(), sizeof(Level)), 0);
}

// A 6-column strip of 0s with a wall of 1s; the area runs round corners and
// stops at diagonals and at the level's edges.
TEST(Fill, TheAreaIsTheCellsThatShareASideWithIt) {
  auto lvl = numbered_level(3, 6);
  const uint8_t cells[3][6] = {{0, 0, 1, 0, 0, 0}, {1, 0, 1, 0, 1, 0}, {0, 1, 0, 0, 1, 0}};
  for (int r = 0; r < 3; r++) std::memcpy(lvl->tiles + r * 6, cells[r], 6);
  EXPECT_EQ(fill_area(*lvl, 3, 0, single_tile_brush(7)), 8);
  const uint8_t expected[3][6] = {{0, 0, 1, 7, 7, 7}, {1, 0, 1, 7, 1, 7}, {0, 1, 7, 7, 1, 7}};
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 6; c++) EXPECT_EQ(at(*lvl, r, c), expected[r][c]) << r << "," << c;
}

// The brush repeats from the clicked cell in both directions; its own tile
// in the pattern does not make the fill run on.
TEST(Fill, WithABrushRepeatsItFromTheClickedCell) {
  auto lvl = numbered_level(2, 7);
  std::memset(lvl->tiles, 0, 14);
  Brush brush{};
  brush.columns = 2;
  brush.rows = 1;
  brush.cells[0] = 5;
  brush.cells[1] = 0;
  EXPECT_EQ(fill_area(*lvl, 3, 1, brush), 14);
  const uint8_t expected[2][7] = {{0, 5, 0, 5, 0, 5, 0}, {0, 5, 0, 5, 0, 5, 0}};
  for (int r = 0; r < 2; r++)
    for (int c = 0; c < 7; c++) EXPECT_EQ(at(*lvl, r, c), expected[r][c]) << r << "," << c;
}

}  // namespace
}  // namespace grimlot::testing
