// The tile chooser: its grid's hit test, scrolling, picking and cancelling,
// and the picture it gives back.
#include "modes/tile_chooser.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "app/editing_pass.h"
#include "level/level.h"
#include "level/tileset.h"
#include "modes/chooser_frame.h"
#include "shell/editor_state.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

// The top-left pixel of tile t's cell when the grid shows `top_row` first.
int cell_x(int t) { return TILE_GRID_X + t % TILE_GRID_COLUMNS * TILE_CELL_W; }
int cell_y(int t, int top_row) { return TILE_GRID_Y + (t / TILE_GRID_COLUMNS - top_row) * TILE_CELL_H; }

TEST(TileGrid, HitTestAtTheEdgesScrolledAndPastTile253) {
  const int right = TILE_GRID_X + TILE_GRID_COLUMNS * TILE_CELL_W;  // first pixel right of the grid
  const int bottom = TILE_GRID_Y + TILE_GRID_SHOWN_ROWS * TILE_CELL_H;
  struct Case {
    int x, y, top_row, tile;
  } cases[] = {
      {16, 20, 0, 0},
      {15, 20, 0, -1},
      {16, 19, 0, -1},
      {16 + 17, 20 + 23, 0, 0},  // the cell's last pixel
      {16 + 18, 20, 0, 1},
      {16, 20 + 24, 0, 16},
      {right - 1, 20, 0, 15},
      {right, 20, 0, -1},
      {16, bottom - 1, 0, 80},
      {16, bottom, 0, -1},
      {right - 1, bottom - 1, 0, 95},
      {16, 20, 3, 48},
      {16, 20, TILE_GRID_MAX_TOP_ROW, 160},
      {16 + 13 * 18, bottom - 1, TILE_GRID_MAX_TOP_ROW, 253},
      {16 + 14 * 18, bottom - 1, TILE_GRID_MAX_TOP_ROW, -1},  // where 254 would be
      {16 + 15 * 18, bottom - 1, TILE_GRID_MAX_TOP_ROW, -1},  // and 255
      {0, 0, 0, -1},
      {319, 199, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tile_at(c.x, c.y, c.top_row), c.tile) << c.x << "," << c.y << " top " << c.top_row;
}

std::vector<uint8_t> buffer_pixels() {
  std::vector<uint8_t> pixels(FRAME_W * FRAME_H);
  for (int y = 0; y < FRAME_H; y++) std::memcpy(&pixels[y * FRAME_W], double_buffer->line[y], FRAME_W);
  return pixels;
}

class TileChooserTest : public EditorTest {
 protected:
  std::vector<uint8_t> picture;
  void SetUp() override {
    EditorTest::SetUp();
    for (int y = 0; y < FRAME_H; y++)
      for (int x = 0; x < FRAME_W; x++) double_buffer->line[y][x] = static_cast<uint8_t>((x * 5 + y) % 249 + 1);
    picture = buffer_pixels();
  }
  // A pass that only points.
  static PassInput at(int x, int y, int buttons = 0, std::vector<int> held = {}) {
    return PassInput{held, x, y, buttons};
  }
  // Points at tile t of a grid scrolled to `top_row`, presses, holds and
  // lets go; the wheel stays at `wheel`.
  static void click_tile(int t, int top_row, int wheel = 0) {
    const int x = cell_x(t) + 8, y = cell_y(t, top_row) + 8;
    for (int buttons : {0, 1, 1, 0}) add_pass(PassInput{{}, x, y, buttons, wheel});
  }
};

TEST_F(TileChooserTest, AClickAfterEachWayOfScrollingPicksTheTileUnderThePointer) {
  struct Case {
    const char* how;
    std::vector<PassInput> scroll;
    int top_row;
  } cases[] = {
      {"nothing", {}, 0},
      {"PgDn", {at(0, 0, 0, {KEY_PGDN})}, 6},
      {"PgDn twice", {at(0, 0, 0, {KEY_PGDN}), at(0, 0), at(0, 0, 0, {KEY_PGDN})}, 10},
      {"PgDn, PgUp", {at(0, 0, 0, {KEY_PGDN}), at(0, 0, 0, {KEY_PGUP})}, 0},
      {"wheel one notch towards the user", {PassInput{{}, 0, 0, 0, -1}}, 1},
      {"wheel three notches", {PassInput{{}, 0, 0, 0, -3}}, 3},
      {"wheel far down", {PassInput{{}, 0, 0, 0, -40}}, 10},
      {"wheel down, then up", {PassInput{{}, 0, 0, 0, -4}, PassInput{{}, 0, 0, 0, -2}}, 2},
      {"wheel up at the top", {PassInput{{}, 0, 0, 0, 5}}, 0},
  };
  for (const Case& c : cases) {
    for (int t : {0, 37, 93}) {  // 93 is 253 in the last rows
      reset_world();
      for (const PassInput& p : c.scroll) add_pass(p);
      const int tile = c.top_row * TILE_GRID_COLUMNS + t;
      click_tile(tile, c.top_row, c.scroll.empty() ? 0 : c.scroll.back().wheel);
      choose_tile();
      EXPECT_EQ(current_tile, tile) << c.how << ", cell " << t;
      EXPECT_EQ(passes_left(), 1) << c.how << ": picked on the release";
    }
  }
}

// The arrows move the highlight from the current tile, or from the tile
// under the pointer; the grid scrolls to keep it shown; Enter picks it. A
// step off the tiles does not move it; a moved pointer takes it back.
TEST_F(TileChooserTest, TheArrowsMoveTheHighlightAndEnterPicksIt) {
  const int off_x = 0, off_y = 0;  // beside the grid
  const int on_40_x = cell_x(40) + 8, on_40_y = cell_y(40, 2) + 8;
  struct Case {
    const char* how;
    int current;
    std::vector<PassInput> passes;  // each key held for one pass, then released
    int picked;
  } cases[] = {
      {"Enter alone, nothing highlighted", 37, {at(off_x, off_y, 0, {KEY_ENTER})}, 37},
      {"Right", 37, {at(off_x, off_y, 0, {KEY_RIGHT}), at(off_x, off_y, 0, {KEY_ENTER})}, 38},
      {"Left", 37, {at(off_x, off_y, 0, {KEY_LEFT}), at(off_x, off_y, 0, {KEY_ENTER})}, 36},
      {"Down", 37, {at(off_x, off_y, 0, {KEY_DOWN}), at(off_x, off_y, 0, {KEY_ENTER_PAD})}, 53},
      {"Up three times, the last off the top",
       37,
       {at(off_x, off_y, 0, {KEY_UP}), at(off_x, off_y), at(off_x, off_y, 0, {KEY_UP}), at(off_x, off_y),
        at(off_x, off_y, 0, {KEY_UP}), at(off_x, off_y, 0, {KEY_ENTER})},
       5},
      {"Down past the last tile", 245, {at(off_x, off_y, 0, {KEY_DOWN}), at(off_x, off_y, 0, {KEY_ENTER})}, 245},
      {"Right past tile 253", 253, {at(off_x, off_y, 0, {KEY_RIGHT}), at(off_x, off_y, 0, {KEY_ENTER})}, 253},
      {"Left from 0", 0, {at(off_x, off_y, 0, {KEY_LEFT}), at(off_x, off_y, 0, {KEY_ENTER})}, 0},
      {"from the tile under the pointer",
       37,
       {at(on_40_x, on_40_y), at(on_40_x, on_40_y, 0, {KEY_RIGHT}), at(on_40_x, on_40_y, 0, {KEY_ENTER})},
       41},
      {"the pointer moved after the arrows",
       37,
       {at(off_x, off_y, 0, {KEY_RIGHT}), at(on_40_x, on_40_y), at(on_40_x, on_40_y, 0, {KEY_ENTER})},
       40},
      {"Enter on the pointer's tile", 37, {at(on_40_x, on_40_y), at(on_40_x, on_40_y, 0, {KEY_ENTER})}, 40},
  };
  for (const Case& c : cases) {
    reset_world();
    const std::vector<uint8_t> before = buffer_pixels();
    current_tile = c.current;
    for (const PassInput& p : c.passes) {
      add_pass(p);
      add_pass(at(p.mouse_x, p.mouse_y));
    }
    choose_tile();
    EXPECT_EQ(current_tile, c.picked) << c.how;
    EXPECT_EQ(buffer_pixels(), before) << c.how;
  }
}

TEST_F(TileChooserTest, TheGridFollowsTheHighlightDownAndBackUp) {
  current_tile = 37;  // row 2: rows 2 to 7 shown
  for (int i = 0; i < 6; i++) {
    add_pass(at(0, 0, 0, {KEY_DOWN}));
    add_pass(at(0, 0));
  }
  click_tile(48, 3);  // tile 133 is in row 8, so row 3 is at the top now
  choose_tile();
  EXPECT_EQ(current_tile, 48);

  reset_world();
  current_tile = 37;
  add_pass(at(0, 0, 0, {KEY_PGDN}));  // rows 8 to 13
  add_pass(at(0, 0, 0, {KEY_UP}));    // the highlight goes from 37 to 21, in row 1
  add_pass(at(0, 0));
  click_tile(16, 1);
  choose_tile();
  EXPECT_EQ(current_tile, 16);
}

TEST_F(TileChooserTest, EscOrTabCancelsAndGivesThePictureBack) {
  for (int key : {KEY_ESC, KEY_TAB}) {
    current_tile = 42;
    status_message = "KEEP ME";
    add_pass(at(cell_x(3) + 8, cell_y(3, 2) + 8));
    add_pass(at(cell_x(3) + 8, cell_y(3, 2) + 8, 0, {key}));
    choose_tile();
    EXPECT_EQ(current_tile, 42) << key;
    EXPECT_STREQ(status_message, "KEEP ME");
    EXPECT_EQ(buffer_pixels(), picture) << key;
    EXPECT_EQ(passes_left(), 1) << key;
    use_scripted_platform();
  }
}

TEST_F(TileChooserTest, AClickBesideTheGridOrAButtonHeldOnEntryIsWaitedOutAndIgnored) {
  current_tile = 7;
  add_passes(3, at(cell_x(5) + 8, cell_y(5, 0) + 8, 1));  // held from before the chooser
  add_pass(at(cell_x(5) + 8, cell_y(5, 0) + 8));
  for (int buttons : {0, 1, 0}) add_pass(at(8, 180, buttons));  // below the grid
  add_pass(at(8, 180, 0, {KEY_ESC}));
  choose_tile();
  EXPECT_EQ(current_tile, 7);
  EXPECT_EQ(passes_left(), 1);
  EXPECT_EQ(idle_calls(), 3 + 1) << "the buttons are waited for without showing frames";
  for (const ShownFrame& f : shown_frames()) EXPECT_TRUE(f.waited_for_retrace);
}

TEST_F(TileChooserTest, TheGridShowsEachTileAtItsSizeAndTheHoveredOneHighlightedWithItsMode) {
  const int last_rows = TILE_GRID_MAX_TOP_ROW;
  struct Case {
    int tile;
    const char* info;
  } cases[] = {
      {250, "TILE 250: MASKED"}, {251, "TILE 251: SEE-THROUGH"}, {252, "TILE 252: MODE 9"}, {170, "TILE 170: OPAQUE"}};
  for (const Case& c : cases) {
    reset_world();
    tile_set.tile_modes[250] = TILE_MASKED;
    tile_set.tile_modes[251] = TILE_SEE_THROUGH;
    tile_set.tile_modes[252] = 9;  // a value no draw mode has
    const int x = cell_x(c.tile), y = cell_y(c.tile, last_rows);
    add_pass(PassInput{{KEY_PGDN}, 0, 0, 0});
    add_pass(PassInput{{}, 0, 0, 0});
    add_pass(PassInput{{KEY_PGDN}, x + 8, y + 8, 0});
    add_pass(PassInput{{KEY_ESC}, 0, 0, 0});
    choose_tile();
    const ShownFrame& frame = shown_frames()[2];
    EXPECT_EQ(frame.at(x, y), CHOOSER_HIGHLIGHT_COLOUR) << c.tile;
    EXPECT_EQ(frame.at(x + TILE_CELL_W - 1, y + TILE_CELL_H - 1), CHOOSER_HIGHLIGHT_COLOUR) << c.tile;
    EXPECT_TRUE(shows_datafile_text(frame, 16, 170, c.info)) << c.info;
  }

  // The last frame's tiles at their size (the fixture's tile t is colour
  // t + 1 all over); nothing where 254 and 255 would stand.
  const ShownFrame& frame = shown_frames()[2];
  for (int t = 160; t < TILE_COUNT; t++) {
    if (t == 170) continue;  // the pointer stands on it
    const int x = cell_x(t) + 1, y = cell_y(t, last_rows) + 1;
    EXPECT_EQ(frame.at(x, y), t + 1) << t;
    EXPECT_EQ(frame.at(x + 15, y + 15), t + 1) << t;
    EXPECT_NE(frame.at(x + 16, y + 15), t + 1) << t;
  }
  for (int t : {254, 255}) EXPECT_EQ(frame.at(cell_x(t) + 8, cell_y(t, last_rows) + 8), CHOOSER_BOX_COLOUR) << t;
  char number[4];
  for (int t : {160, 253}) {
    std::snprintf(number, sizeof number, "%d", t);
    const int w = text_length(static_cast<FONT*>(game_datafile[DATAFILE_FONT].dat), number);
    EXPECT_TRUE(shows_datafile_text(frame, cell_x(t) + 9 - w / 2, cell_y(t, last_rows) + 17, number)) << t;
  }
}

TEST_F(TileChooserTest, NoTileUnderThePointerShowsTheCurrentTile) {
  current_tile = 3;
  tile_set.tile_modes[3] = TILE_MASKED;
  add_pass(at(4, 4));
  add_pass(at(4, 4, 0, {KEY_ESC}));
  choose_tile();
  const ShownFrame& frame = shown_frames()[0];
  EXPECT_TRUE(shows_datafile_text(frame, 16, 170, "CURRENT TILE 3: MASKED"));
  // The current tile is framed in the border colour.
  EXPECT_EQ(frame.at(cell_x(3), cell_y(3, 0)), CHOOSER_BORDER_COLOUR);
}

TEST_F(TileChooserTest, TheGridOpensOnTheRowOfTheCurrentTile) {
  for (auto [tile, top_row] : {std::pair{0, 0}, std::pair{37, 2}, std::pair{200, 10}, std::pair{253, 10}}) {
    use_scripted_platform();
    current_tile = tile;
    click_tile(top_row * TILE_GRID_COLUMNS + 1, top_row);
    choose_tile();
    EXPECT_EQ(current_tile, top_row * TILE_GRID_COLUMNS + 1) << tile;
  }
}

class TileChooserInThePassTest : public EditorTest {};

// Tab in the pass; the click that picks a tile does not also paint the
// level under the chooser, and the pass's frame is the one it would show.
TEST_F(TileChooserInThePassTest, TabPicksWithoutPaintingAndThePassFrameComesBack) {
  const int x = cell_x(21) + 8, y = cell_y(21, 0) + 8;
  add_pass(PassInput{{}, x, y, 0});
  editing_pass();
  add_pass(PassInput{{}, x, y, 0});
  editing_pass();
  add_pass(PassInput{{KEY_TAB}, x, y, 0});
  add_pass(PassInput{{}, x, y, 1});
  add_pass(PassInput{{}, x, y, 0});  // released: picked, the pass goes on
  editing_pass();
  EXPECT_EQ(current_tile, 21);
  for (int i = 0; i < level.rows * level.length; i++) ASSERT_EQ(level.tiles[i], 0) << i;
  ASSERT_EQ(shown_frames().size(), 2u + 2u);
  // The pass frame differs from the first only in the panel's current tile.
  const ShownFrame& first = shown_frames()[0];
  const ShownFrame& last = shown_frames()[3];
  EXPECT_EQ(last.at(296 + 8, 16 + 8), 22);
  for (int yy = 0; yy < FRAME_H; yy++)
    for (int xx = 0; xx < PANEL_X; xx++) ASSERT_EQ(last.at(xx, yy), first.at(xx, yy)) << xx << "," << yy;

  add_pass(PassInput{{}, x, y, 1});  // the next click paints
  editing_pass();
  EXPECT_EQ(cell(y / 16, x / 16), 21);
}

TEST_F(TileChooserInThePassTest, TheWheelTurnedInTheChooserDoesNotScrollTheLevelAfterwards) {
  level.length = 100;
  add_pass(PassInput{{KEY_TAB}, 0, 0, 0, 0});
  add_pass(PassInput{{}, 0, 0, 0, -5});
  add_pass(PassInput{{KEY_ESC}, 0, 0, 0, -5});
  add_pass(PassInput{{}, 0, 0, 0, -5});
  editing_pass();
  editing_pass();
  EXPECT_EQ(scroll_x, 0);
  add_pass(PassInput{{}, 0, 0, 0, -6});
  editing_pass();
  EXPECT_EQ(scroll_x, 16);
}

}  // namespace
}  // namespace grimlot::testing
