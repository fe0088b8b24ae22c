// The level overview: its layout for short and long levels, the jump a
// click makes at the level's first and last column, closing without a
// jump, and what it draws.
#include "modes/overview.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/editing_pass.h"
#include "draw/reduced_tiles.h"
#include "level/level.h"
#include "level/tileset.h"
#include "modes/chooser_frame.h"
#include "shell/editor_state.h"
#include "shell/undo.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

class OverviewTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    use_distinct_palette();
  }
  OverviewLayout layout{};
  void use_length(int length) {
    level.length = length;
    layout = lay_out_overview();
  }
  // The picture's top when it shows its last bands.
  int last_top() const {
    const int shown = OVERVIEW_AREA_H / layout.band_pitch;
    return std::max(0, layout.bands - shown) * layout.band_pitch;
  }
  // The window pixel over the first (`far` 0) or last pixel of a column's
  // cells in row 6, with the picture scrolled to `top`.
  PassInput over_column(int column, int far, int top, int buttons) const {
    const int band = column / layout.band_columns;
    const int x =
        OVERVIEW_AREA_LEFT + layout.left + column % layout.band_columns * layout.scale + (far ? layout.scale - 1 : 0);
    const int y = OVERVIEW_AREA_TOP + band * layout.band_pitch + OVERVIEW_MARK_GAP + 6 * layout.scale - top;
    return PassInput{{}, x, y, buttons};
  }
  // V in an editing pass, then these passes inside the overview.
  static void open_overview_with(const std::vector<PassInput>& inside) {
    add_pass(PassInput{{KEY_V}, 0, 0, 0});
    for (const PassInput& p : inside) add_pass(p);
    editing_pass();
  }
  void expect_overview_picture() {
    use_length(128);
    for (int r = 0; r < VIEW_ROWS; r++)
      for (int c = 0; c < 128; c++) cell(r, c) = static_cast<uint8_t>(c % 50 + 1);
    level.trigger_points[0].x = 90 * BLOCK_SIZE;
    scroll_x = 80 * BLOCK_SIZE;
    open_overview_with({PassInput{{KEY_ESC}}});
    const ShownFrame& frame = shown_frames()[0];
    // Tile t of the fixture is all colour t + 1, and reduces to it.
    const PassInput cell_10 = over_column(10, 0, 0, 0);
    EXPECT_EQ(frame.at(cell_10.mouse_x, cell_10.mouse_y), 12);
    const PassInput cell_100 = over_column(100, 0, 0, 0);
    EXPECT_EQ(frame.at(cell_100.mouse_x, cell_100.mouse_y), 100 % 50 + 2);
    // The view, columns 80 to 97, sits in the second band; its outline runs
    // one pixel outside the cells.
    const PassInput view_left = over_column(80, 0, 0, 0);
    EXPECT_EQ(frame.at(view_left.mouse_x - 1, view_left.mouse_y), CHOOSER_HIGHLIGHT_COLOUR);
    const PassInput view_right = over_column(97, 1, 0, 0);
    EXPECT_EQ(frame.at(view_right.mouse_x + 1, view_right.mouse_y), CHOOSER_HIGHLIGHT_COLOUR);
    const PassInput trigger = over_column(90, 0, 0, 0);
    const int band_top = trigger.mouse_y - 6 * layout.scale;
    EXPECT_EQ(frame.at(trigger.mouse_x, band_top - 2), 2);
    EXPECT_NE(frame.at(trigger.mouse_x + layout.scale, band_top - 2), 2);
  }
};

TEST_F(OverviewTest, EachLevelGetsTheLargestScaleThatFitsOrScrollsAtOne) {
  struct Case {
    int length, scale, bands, fits;
  } cases[] = {{20, 8, 1, 1}, {128, 4, 2, 1}, {200, 3, 2, 1}, {5041, 1, 17, 0}};
  for (const Case& c : cases) {
    level.rows = VIEW_ROWS;
    level.length = c.length;
    const OverviewLayout layout = lay_out_overview();
    EXPECT_EQ(layout.scale, c.scale) << c.length;
    EXPECT_EQ(layout.bands, c.bands) << c.length;
    EXPECT_EQ(layout.bands * layout.band_pitch <= OVERVIEW_AREA_H, c.fits) << c.length;
    EXPECT_GE(layout.band_columns * layout.bands, c.length);
    EXPECT_LE(layout.left + std::min(c.length, layout.band_columns) * layout.scale, OVERVIEW_AREA_W);
  }
  // Only whole bands show: the ninth band of the longest level, which would
  // be cut off, takes no clicks until it is scrolled into sight.
  use_length(5041);
  const int ninth_band_cells = OVERVIEW_AREA_TOP + 8 * layout.band_pitch + OVERVIEW_MARK_GAP;
  ASSERT_LT(ninth_band_cells, OVERVIEW_AREA_TOP + OVERVIEW_AREA_H);
  EXPECT_EQ(overview_x_at(layout, 0, OVERVIEW_AREA_LEFT, ninth_band_cells), -1);
  EXPECT_EQ(overview_x_at(layout, layout.band_pitch, OVERVIEW_AREA_LEFT, ninth_band_cells - layout.band_pitch),
            8 * layout.band_columns * BLOCK_SIZE);
}

// Colour 0 is left out of a tile's mean; a changed tile set or palette is
// seen at the next call.
TEST_F(OverviewTest, EachTileReducesToTheColourNearestTheMeanOfItsVisiblePixels) {
  uint8_t* tile_5 = &tile_set.tile_pixels[5 * TILE_PIXELS];
  for (int i = 0; i < TILE_PIXELS; i++) tile_5[i] = i % 2 ? 40 : 0;
  uint8_t* tile_6 = &tile_set.tile_pixels[6 * TILE_PIXELS];
  for (int i = 0; i < TILE_PIXELS; i++) tile_6[i] = i % 2 ? 10 : 30;  // red 10 and 30: the mean is colour 20
  std::memset(&tile_set.tile_pixels[7 * TILE_PIXELS], 0, TILE_PIXELS);
  const uint8_t* colours = reduced_tile_colours(tile_set, level_palette);
  EXPECT_EQ(colours[5], 40);
  EXPECT_EQ(colours[6], 20);
  EXPECT_EQ(colours[7], 0);
  EXPECT_EQ(colours[8], 9);
  std::memset(tile_5, 50, TILE_PIXELS);
  EXPECT_EQ(reduced_tile_colours(tile_set, level_palette)[5], 50);
  level_palette[50] = level_palette[3];  // 3 comes first among the equal colours
  EXPECT_EQ(reduced_tile_colours(tile_set, level_palette)[5], 3);
}

// The pointer rests on the place, the button goes down and comes up: the
// view is centred there within the level's bounds, and nothing is painted.
TEST_F(OverviewTest, AClickOnTheFirstAndLastColumnMovesTheViewToTheLevelsEnds) {
  for (int length : {20, 128, 5041}) {
    for (int last : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << length << (last ? " last" : " first"));
      reset_world();
      use_length(length);
      scroll_x = max_scroll() / 2;
      std::vector<PassInput> inside;
      int top = 0;
      if (last && last_top() > 0) {
        inside = {PassInput{{KEY_PGDN}}, PassInput{}, PassInput{{KEY_PGDN}}, PassInput{}};
        top = last_top();
      }
      if (length == 5041 && !last) {
        scroll_x = 0;  // it opens on the view's band
      }
      const int column = last ? length - 1 : 0;
      ASSERT_EQ(overview_x_at(layout, top, over_column(column, last, top, 0).mouse_x,
                              over_column(column, last, top, 0).mouse_y),
                last ? length * BLOCK_SIZE - BLOCK_SIZE / layout.scale : 0);
      for (int buttons : {0, 1, 0}) inside.push_back(over_column(column, last, top, buttons));
      open_overview_with(inside);
      EXPECT_EQ(scroll_x, last ? max_scroll() : 0);
      for (int i = 0; i < MAX_LEVEL_CELLS; i++) ASSERT_EQ(level.tiles[i], 0) << i;
      EXPECT_EQ(undo_steps(), 0);
      EXPECT_EQ(passes_left(), 0);
    }
  }
}

TEST_F(OverviewTest, EscAndVCloseWithoutMoving) {
  for (int key : {KEY_ESC, KEY_V}) {
    reset_world();
    use_length(128);
    scroll_x = 300;
    open_overview_with({over_column(100, 0, 0, 0), PassInput{{key}, 40, 40, 0}});
    EXPECT_EQ(scroll_x, 300) << key;
    EXPECT_EQ(passes_left(), 0);
  }
}

TEST_F(OverviewTest, AClickBesideTheLevelIsIgnored) {
  use_length(20);
  scroll_x = 16;
  open_overview_with(
      {PassInput{{}, 12, 100, 0}, PassInput{{}, 12, 100, 1}, PassInput{{}, 12, 100, 0}, PassInput{{KEY_ESC}}});
  EXPECT_EQ(scroll_x, 16);
}

// The frame of the open overview of a 128-block level: cells in their
// tiles' reduced colours, the view's part outlined, a trigger point's tick.
// The window opens at the desktop's colour depth, and the overview's
// picture stays 8-bit whatever that depth is.
TEST_F(OverviewTest, DrawsTheTilesTheViewAndTheTriggerPointsAtEveryScreenDepth) {
  struct BackToEightBit {
    ~BackToEightBit() { set_color_depth(8); }
  } restore;
  for (const int depth : {8, 16, 32}) {
    SCOPED_TRACE(depth);
    set_color_depth(depth);
    reset_editor_state();  // the Esc that closed the last overview is still latched
    use_scripted_platform();
    expect_overview_picture();
  }
}

TEST_F(OverviewTest, LeavesTheCallersPictureAsItWas) {
  use_length(5041);
  compose_frame();
  std::vector<uint8_t> before(FRAME_W * FRAME_H);
  for (int y = 0; y < FRAME_H; y++)
    for (int x = 0; x < FRAME_W; x++) before[y * FRAME_W + x] = double_buffer->line[y][x];
  add_pass(PassInput{});
  add_pass(PassInput{{KEY_ESC}});
  show_overview();
  for (int y = 0; y < FRAME_H; y++)
    for (int x = 0; x < FRAME_W; x++) ASSERT_EQ(double_buffer->line[y][x], before[y * FRAME_W + x]) << x << "," << y;
}

// The readout under the picture names the x the view will stand on after
// a click there: centred on the pointed place, within the level's ends.
TEST_F(OverviewTest, TheReadoutSaysWhereAClickPutsTheView) {
  use_length(128);
  char at_end[16];
  std::snprintf(at_end, sizeof at_end, "X %d", max_scroll());  // the view stops short of the end
  struct Case {
    int column;
    const char* readout;
  } cases[] = {{0, "X 0"}, {50, "X 656"}, {127, at_end}};
  for (const Case& c : cases) {
    reset_world();
    use_length(128);
    open_overview_with({over_column(c.column, 0, 0, 0), PassInput{{KEY_ESC}}});
    // Frame 1: the overview's pass with the pointer on the column.
    EXPECT_TRUE(shows_datafile_text(shown_frames()[1], OVERVIEW_AREA_LEFT, 170, c.readout)) << c.readout;
  }
}

}  // namespace
}  // namespace grimlot::testing
