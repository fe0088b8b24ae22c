/*
 * These tests draw levels into double_buffer and compare the pixels with a simple rule worked out
 * one pixel at a time, or with values that can be counted by hand. Each test sets up the shared
 * level, tile set and background, usually fills the buffer with OLD so that untouched pixels can
 * be seen, and then draws. They cover tile modes, scrolling, the wrapping background, the columns
 * beside the view and black outside the level. A test that swaps the background image must put the
 * fixture's own back. draw_tile, which places one tile, is tested last.
 */
#include "draw/level_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "level/level.h"
#include "level/tileset.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "support/fixtures.h"

namespace grimlot {
namespace {

constexpr uint8_t OLD = 99;  // what the previous frame left in the buffer

// The row comes first because line holds one pointer per row. The result is a reference into the
// buffer, and neither coordinate is checked, so callers must stay within 320 by 200.
uint8_t& px(int x, int y) { return double_buffer->line[y][x]; }

void fill_buffer(uint8_t colour) {
  for (int y = 0; y < 200; y++) std::memset(double_buffer->line[y], colour, 320);
}

// Tiles with a pattern in every pixel (some of them colour 0) and all four
// kinds of draw mode; a level whose cells vary by row and column; a
// background that varies by row and column.
void build_varied_world(int length) {
  for (int t = 0; t < TILE_COUNT; t++) {
    // Every fifth pixel is colour 0 and the others run from 1 to 255, so masked tiles have both
    // holes and solid pixels. Tile 1, pixel 1 becomes (31 + 7) % 255 + 1 = 39.
    for (int i = 0; i < TILE_PIXELS; i++)
      tile_set.tile_pixels[t * TILE_PIXELS + i] = i % 5 == 0 ? 0 : static_cast<uint8_t>((t * 31 + i * 7) % 255 + 1);
    // Tile numbers take the modes in turn, so tile 3 gets 255, a value that is none of the three
    // named modes.
    const uint8_t modes[] = {TILE_SEE_THROUGH, TILE_OPAQUE, TILE_MASKED, 255};
    tile_set.tile_modes[t] = modes[t % 4];
  }
  level.rows = VIEW_ROWS;
  level.length = length;
  for (int r = 0; r < VIEW_ROWS; r++)
    for (int c = 0; c < length; c++) cell(r, c) = static_cast<uint8_t>((r * 13 + c * 7) % TILE_COUNT);
  // Background colours run from 1 to 250 and are never 0, so a background pixel cannot be mistaken
  // for black.
  for (int y = 0; y < background_image->h; y++)
    for (int x = 0; x < background_image->w; x++)
      background_image->line[y][x] = static_cast<uint8_t>((x * 3 + y * 11) % 250 + 1);
}

// The pixel rule, one pixel at a time, for a level that covers the view.
uint8_t expected_pixel(int sx, int i, int scroll, int bgx, uint8_t old) {
  // At scroll 37, screen column 0 is level column 37: tile column 2, pixel 5 within that tile. The
  // caller must keep scroll + 319 inside the level, since the cell is read without a check.
  const int lx = scroll + sx;
  const int t = cell(i / 16, lx / 16);
  const uint8_t p = tile_set.tile_pixels[t * TILE_PIXELS + (i % 16) * 16 + lx % 16];
  // With transparency 0 the mode is not looked at: colour 0 is drawn as it is, and even an unknown
  // mode shows its pixels.
  if (level.transparency == 0) return p;
  const uint8_t b = background_image->line[i][bgx + sx];
  switch (tile_set.tile_modes[t]) {
    case TILE_SEE_THROUGH: return b;
    case TILE_OPAQUE: return p;
    case TILE_MASKED: return p != 0 ? p : b;
    default: return old;
  }
}

class LevelView : public testing::EditorTest {};

TEST_F(LevelView, EveryPixelFollowsTheRuleForModeAndTransparency) {
  build_varied_world(60);
  // Scroll 640 is the furthest that 60 blocks allow, as 640 + 320 = 960 = 60 * 16. Transparency 7
  // shows that any value other than 0 switches the modes on.
  const struct {
    int scroll;
    int transparency;
    int scroll_rate;
    bool full;
  } cases[] = {
      {0, 0, 0, true},  {0, 1, 0, true},   {32, 1, 3, true},   {37, 1, 3, true},  {37, 0, 3, true},
      {5, 1, -2, true}, {640, 1, 1, true}, {37, 1, -3, false}, {45, 7, 2, false}, {640, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scroll " << c.scroll << " transparency " << c.transparency << " rate "
                                      << c.scroll_rate << (c.full ? " full" : " view"));
    level.transparency = c.transparency;
    level.scroll_rate = c.scroll_rate;
    fill_buffer(OLD);
    if (c.full)
      draw_level_view_full(c.scroll);
    else
      draw_level_view(c.scroll);
    const int w = c.full ? 320 : view_width();
    // The offset comes from the function the renderer's callers share, so this test does not judge
    // it; BackgroundOffsetTruncatesAndWrapsInHalfTheWidth does.
    const int bgx = background_offset(c.scroll, c.scroll_rate, background_image->w);
    int wrong = 0;
    for (int i = 0; i < 200; i++)
      for (int sx = 0; sx < 320; sx++) {
        const uint8_t want = sx < w ? expected_pixel(sx, i, c.scroll, bgx, OLD) : OLD;
        // The count goes up for each wrong pixel, but only the first five are reported, so one
        // mistake does not fill the log.
        if (px(sx, i) != want && wrong++ < 5)
          ADD_FAILURE() << "pixel (" << sx << ", " << i << ") is " << int(px(sx, i)) << ", not " << int(want);
      }
    EXPECT_EQ(wrong, 0);
  }
}

// Tile t is plain colour t + 1 (the fixture's tile set); every column of
// the level holds its own tile, so a screen column tells which tile it shows.
TEST_F(LevelView, SpansCoverTheTilesTheRowCrosses) {
  level.length = 40;
  for (int r = 0; r < VIEW_ROWS; r++)
    for (int c = 0; c < 40; c++) cell(r, c) = static_cast<uint8_t>(c);
  // At scroll 37 the first tile has lost 37 % 16 = 5 pixels and shows 11. In 320 columns 19 whole
  // tiles follow, using 304, and 5 pixels are left for the last: 21 tiles in all.
  const struct {
    int scroll;
    int width;
    int first_tile_pixels;
    int tiles_seen;
    int last_tile_pixels;
  } cases[] = {
      {32, 320, 16, 20, 16},
      {37, 320, 11, 21, 5},
      {32, 288, 16, 18, 16},
      {37, 288, 11, 19, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scroll " << c.scroll << " width " << c.width);
    panel_hidden = c.width == FRAME_W;
    fill_buffer(OLD);
    draw_level_view(c.scroll);
    std::vector<int> run_lengths;
    for (int sx = 0; sx < c.width; sx++) {
      // Neighbouring tiles differ in colour, so each change of colour along the row starts a new
      // tile and a run's length is the number of its columns shown.
      if (sx == 0 || px(sx, 100) != px(sx - 1, 100)) run_lengths.push_back(0);
      run_lengths.back()++;
    }
    EXPECT_EQ(px(0, 100), c.scroll / 16 + 1);
    EXPECT_EQ(static_cast<int>(run_lengths.size()), c.tiles_seen);
    EXPECT_EQ(run_lengths.front(), c.first_tile_pixels);
    EXPECT_EQ(run_lengths.back(), c.last_tile_pixels);
  }
}

std::vector<uint8_t> buffer_pixels() {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < 200; y++) pixels.insert(pixels.end(), double_buffer->line[y], double_buffer->line[y] + 320);
  return pixels;
}

// The renderer reads only the level it is handed: with the editor's level
// made another one (other cells, length, transparency and scroll rate), the
// handed level is drawn as the editor draws it when it is the editor's own.
TEST_F(LevelView, DrawsTheLevelItIsGivenWhateverTheEditorHolds) {
  static Level given;
  const struct {
    int transparency;
    int scroll_rate;
    bool own_background;
  } cases[] = {{1, 3, false}, {0, 0, false}, {1, -2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "transparency " << c.transparency << " rate " << c.scroll_rate
                                      << (c.own_background ? " own background" : ""));
    build_varied_world(60);
    level.transparency = c.transparency;
    level.scroll_rate = c.scroll_rate;
    // The copy is taken before the editor's level is cleared below; from then on only `given`
    // holds the varied cells.
    given = level;
    const View view{double_buffer, 37, FRAME_W};
    // An offset unlike the one the scroll would give shows that a background passed in by the
    // caller is drawn at the caller's own offset.
    const int bgx = 21;
    fill_buffer(OLD);
    if (c.own_background)
      draw_level_view(level, view, background_image, bgx);
    else
      draw_level_view_full(view.scroll_x);
    const std::vector<uint8_t> as_the_editors = buffer_pixels();

    clear_level();
    level.length = 5;
    // The switch is turned the other way round, so a renderer that looked at the editor's level
    // would take the wrong branch for every tile.
    level.transparency = c.transparency == 0;
    level.scroll_rate = 7;
    // Tiles of mode 255 leave old pixels standing, so both pictures must start from the same fill
    // to be comparable.
    fill_buffer(OLD);
    if (c.own_background)
      draw_level_view(given, view, background_image, bgx);
    else
      draw_level_view(given, view);
    EXPECT_EQ(buffer_pixels(), as_the_editors);
  }
}

TEST_F(LevelView, BackgroundOffsetTruncatesAndWrapsInHalfTheWidth) {
  // The scroll is divided by the rate, cut towards zero, and wrapped into half the width. 100 / -3
  // gives -33, and -33 + 320 = 287; 1 / -2 gives 0. Rate 0 gives 0, and so do widths 0 and 1,
  // whose half is 0.
  const struct {
    int scroll, rate, width, bgx;
  } cases[] = {
      {100, 3, 640, 33}, {100, -3, 640, 287}, {1000, 1, 640, 40}, {1, -2, 640, 0}, {2, -2, 640, 319},
      {5000, 0, 640, 0}, {640, 1, 640, 0},    {7, 1, 1, 0},       {7, 1, 0, 0},    {9, 2, 10, 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(background_offset(c.scroll, c.rate, c.width), c.bgx)
        << "scroll " << c.scroll << " rate " << c.rate << " width " << c.width;
}

TEST_F(LevelView, BackgroundStandsStillAtRateZero) {
  level.transparency = 1;
  // Tile 0 fills the level here, so making it see-through leaves nothing but background to
  // compare.
  tile_set.tile_modes[0] = TILE_SEE_THROUGH;
  level.length = 100;
  draw_level_view_full(0);
  std::vector<uint8_t> first(double_buffer->line[50], double_buffer->line[50] + 320);
  draw_level_view_full(700);
  EXPECT_EQ(std::vector<uint8_t>(double_buffer->line[50], double_buffer->line[50] + 320), first);
}

TEST_F(LevelView, UnknownModeKeepsOldPixelsOnlyWithTransparencyOn) {
  tile_set.tile_modes[0] = 255;
  level.transparency = 1;
  fill_buffer(OLD);
  draw_level_view_full(0);
  EXPECT_EQ(px(0, 0), OLD);
  EXPECT_EQ(px(319, 199), OLD);
  // The buffer is not filled again: the same tile that left 99 standing must now overwrite it with
  // its colour 1.
  level.transparency = 0;
  draw_level_view_full(0);
  EXPECT_EQ(px(0, 0), 1);
  EXPECT_EQ(px(319, 199), 1);
}

// Column 287 is the last the view draws; from 288 on the buffer belongs to the panel and must not
// be touched.
TEST_F(LevelView, PanelColumnsKeepWhatTheLastFrameDrew) {
  ASSERT_EQ(view_width(), 288);
  fill_buffer(OLD);
  draw_level_view(0);
  for (int y = 0; y < 200; y++) {
    EXPECT_EQ(px(287, y), 1);
    for (int x = 288; x < 320; x++) ASSERT_EQ(px(x, y), OLD) << x << ", " << y;
  }
}

TEST_F(LevelView, BottomRowsShowTheUpperHalfOfTileRowTwelve) {
  // Each pixel row of tile 9 has its own colour, 100 for the top one. Twelve tile rows take 192
  // lines, so the last 8 lines must show 100 to 107.
  for (int i = 0; i < TILE_PIXELS; i++) tile_set.tile_pixels[9 * TILE_PIXELS + i] = static_cast<uint8_t>(100 + i / 16);
  for (int c = 0; c < level.length; c++) cell(12, c) = 9;
  draw_level_view_full(0);
  EXPECT_EQ(px(10, 191), 1);  // tile row 11
  for (int y = 192; y < 200; y++) EXPECT_EQ(px(10, y), 100 + y - 192);
}

// A background smaller than the view repeats across and down; no read
// leaves the image.
TEST_F(LevelView, SmallBackgroundRepeats) {
  BITMAP* big = background_image;
  background_image = create_bitmap_ex(8, 100, 50);
  // The largest value is 99 + 98 + 1 = 198, which fits a byte, and none is 0, so black would show
  // up as an error.
  for (int y = 0; y < 50; y++)
    for (int x = 0; x < 100; x++) background_image->line[y][x] = static_cast<uint8_t>(x + y * 2 + 1);
  level.transparency = 1;
  level.scroll_rate = 3;
  level.length = 100;
  tile_set.tile_modes[0] = TILE_SEE_THROUGH;
  draw_level_view_full(100);  // bgx = 33 mod 50
  for (int y : {0, 49, 50, 199})
    for (int x : {0, 66, 67, 200, 319})
      EXPECT_EQ(px(x, y), background_image->line[y % 50][(33 + x) % 100]) << x << ", " << y;
  // The small image is freed while the pointer still leads to it; the fixture's image goes back
  // afterwards for whatever uses it next.
  destroy_bitmap(background_image);
  background_image = big;
}

TEST_F(LevelView, NoBackgroundShowsBlackWhereItWouldShow) {
  BITMAP* image = background_image;
  background_image = nullptr;
  level.transparency = 1;
  level.scroll_rate = 3;
  tile_set.tile_modes[0] = TILE_SEE_THROUGH;
  tile_set.tile_modes[1] = TILE_MASKED;
  // Only the top left pixel of tile 1 becomes a hole; the rest keep colour 2, so one tile shows
  // both outcomes of the masked mode.
  tile_set.tile_pixels[1 * TILE_PIXELS] = 0;
  cell(0, 1) = 1;
  fill_buffer(OLD);
  draw_level_view_full(0);
  background_image = image;
  EXPECT_EQ(px(0, 0), 0);
  EXPECT_EQ(px(16, 0), 0);  // the masked tile's colour-0 pixel
  EXPECT_EQ(px(17, 0), 2);  // its own pixel
}

// Cells beyond the level's rows or length, and tile numbers no tile set
// has, read nothing from the tables and show black.
TEST_F(LevelView, WhatLiesOutsideTheLevelIsBlack) {
  level.rows = 10;
  level.length = 5;
  for (int transparency : {0, 1}) {
    level.transparency = transparency;
    fill_buffer(OLD);
    draw_level_view_full(0);
    EXPECT_EQ(px(79, 159), 1);
    EXPECT_EQ(px(80, 0), 0);
    EXPECT_EQ(px(319, 0), 0);
    EXPECT_EQ(px(0, 160), 0);
    EXPECT_EQ(px(79, 199), 0);
  }
  level.rows = VIEW_ROWS;
  level.length = START_LENGTH;
  cell(3, 2) = 254;
  cell(3, 3) = 255;
  draw_level_view_full(0);
  EXPECT_EQ(px(32, 48), 0);
  EXPECT_EQ(px(63, 63), 0);
  EXPECT_EQ(px(64, 48), 1);
}

TEST_F(LevelView, ScrolledPastTheEndShowsBlack) {
  // Exactly 100 pixels of level are left in view, columns 0 to 99.
  draw_level_view_full(START_LENGTH * 16 - 100);
  EXPECT_EQ(px(99, 10), 1);
  EXPECT_EQ(px(100, 10), 0);
}

TEST_F(LevelView, DrawTileIsMaskedAndClippedToTheBuffer) {
  for (int i = 0; i < TILE_PIXELS; i++) tile_set.tile_pixels[4 * TILE_PIXELS + i] = i % 2 ? 60 : 0;
  fill_buffer(OLD);
  // The tile spans x 296 to 311, inside the panel's columns: draw_tile is limited by the buffer
  // and not by the view's width.
  draw_tile(296, 16, 4);
  EXPECT_EQ(px(296, 16), OLD);
  EXPECT_EQ(px(297, 16), 60);
  EXPECT_EQ(px(311, 31), 60);
  EXPECT_EQ(px(312, 31), OLD);

  fill_buffer(OLD);
  draw_tile(310, 190, 4);
  draw_tile(-9, -9, 4);
  draw_tile(0, 0, 254);
  draw_tile(0, 0, -1);
  int changed = 0;
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++) changed += px(x, y) != OLD;
  // At (310, 190) a 10 by 10 part is inside, with 5 odd columns: 50 pixels. At (-9, -9) tile
  // columns 9 to 15 remain, 4 of them odd, over 7 rows: 28. Tiles 254 and -1 add nothing.
  EXPECT_EQ(changed, 5 * 10 + 4 * 7);  // the odd tile columns of the parts inside
  EXPECT_EQ(px(311, 199), 60);
  EXPECT_EQ(px(6, 6), 60);
  EXPECT_EQ(px(5, 6), OLD);
}

}  // namespace
}  // namespace grimlot
