// The item and palette choosers: what lies under the pointer, the pick and
// the cancel, the preview, and the caller's picture left as it was.
#include "modes/item_choosers.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "level/sprite_frames.h"
#include "modes/chooser_frame.h"
#include "shell/editor_state.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

// Fills the buffer before a chooser opens, so a pixel of another colour afterwards is one the
// chooser did not give back.
constexpr int CALLER_COLOUR = 9;
constexpr int ITEM_COLOUR = 7;  // every fixture frame is filled with colour 7
// The preview stands at (39, 135) on screen; a fixture frame is 8 x 8 with
// x offset -4, so it covers columns 35..42 and rows 127..134.
constexpr int PREVIEW_PIXEL_X = 38;
// With x 38 this is pixel (3, 3) of the 8 x 8 frame, well inside its edges.
constexpr int PREVIEW_PIXEL_Y = 130;

PassInput pointer(int x, int y, int buttons = 0) { return PassInput{{}, x, y, buttons}; }

class ItemChooserTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    clear_to_color(double_buffer, CALLER_COLOUR);
  }
};

// The pointer rests on a spot for a pass, then the left button goes down;
// Esc follows, so a spot with no entry under it ends in a cancel.
int pick_at(int (*chooser)(int), int argument, int x, int y) {
  reset_world();
  // This pass has to come first, because a press picks the entry that the last shown frame had
  // under the pointer.
  add_pass(pointer(x, y));
  add_pass(pointer(x, y, 1));
  add_pass(PassInput{{KEY_ESC}, x, y, 1});
  return chooser(argument);
}

TEST_F(ItemChooserTest, TheItemUnderThePointerIsPicked) {
  struct Case {
    int x, y, expected;
  } cases[] = {
      {70, 16, 0},  {127, 21, 0},  {100, 34, 3},  {127, 57, 6},   {128, 20, -1},
      {69, 20, -1}, {100, 58, -1}, {100, 15, -1}, {100, 183, -1}, {300, 184, -1},
  };
  // Entries are 58 pixels wide from x 70 and 6 high from y 16. At y 57 the entry is (57 - 16) / 6
  // = 6, and y 58 begins a slot with no entry.
  for (const Case& c : cases)
    EXPECT_EQ(pick_at(choose_item, ITEM_ROLE_TYPE, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(ItemChooserTest, ThePaletteUnderThePointerIsPicked) {
  struct Case {
    int x, y, expected;
  } cases[] = {
      {70, 16, 0},    {98, 21, 0},   {99, 16, 25},   {75, 160, 24}, {301, 165, 199},
      {280, 30, 177}, {302, 20, -1}, {100, 166, -1}, {69, 100, -1},
  };
  // Each column holds 25 palettes and is 29 pixels wide. At (301, 165) the column is 231 / 29 = 7
  // and the row 149 / 6 = 24, so the palette is 7 * 25 + 24 = 199. One pixel further right or down
  // is outside the grid.
  for (const Case& c : cases) EXPECT_EQ(pick_at(choose_palette, 3, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(ItemChooserTest, APressIsJudgedAgainstTheEntryShownUnderThePointer) {
  add_pass(pointer(100, 34));
  // At y 40 the pointer is already on entry 4, but the frame on screen showed it on 3, so 3 is
  // picked. The press ends the chooser before another frame is shown.
  add_pass(pointer(100, 40, 1));
  EXPECT_EQ(choose_item(ITEM_ROLE_CONTENTS), 3);
  EXPECT_EQ(shown_frames().size(), 1u);
}

TEST_F(ItemChooserTest, EscCancelsAndLeavesTheCallersPicture) {
  for (int (*chooser)(int) : {choose_item, choose_palette}) {
    reset_world();
    clear_to_color(double_buffer, CALLER_COLOUR);
    add_passes(3, pointer(100, 34));
    add_pass(PassInput{{KEY_ESC}, 100, 34, 0});
    EXPECT_EQ(chooser(ITEM_ROLE_TYPE), -1);
    // One frame for each waiting pass and none for the pass with Esc.
    EXPECT_EQ(shown_frames().size(), 3u);
    for (const ShownFrame& frame : shown_frames()) EXPECT_EQ(frame.waited_for_retrace, 1) << "paced";
    // The chooser draws in the caller's own buffer, so each pixel has to be put back. ASSERT_EQ
    // stops at the first wrong one and spares a flood of failures.
    for (int y = 0; y < FRAME_H; y++)
      for (int x = 0; x < FRAME_W; x++) ASSERT_EQ(getpixel(double_buffer, x, y), CALLER_COLOUR) << x << "," << y;
  }
}

TEST_F(ItemChooserTest, TheItemFrameShowsTheBoxTheHighlightAndThePreview) {
  add_pass(pointer(100, 34));  // DRUM
  add_pass(pointer(100, 34));
  add_pass(pointer(200, 100));  // nothing
  add_pass(pointer(100, 16));   // NOTHING: no sprite
  add_pass(PassInput{{KEY_ESC}, 0, 0, 0});
  choose_item(ITEM_ROLE_TYPE);
  ASSERT_EQ(shown_frames().size(), 4u);
  const ShownFrame& on_drum = shown_frames()[1];
  EXPECT_EQ(on_drum.at(8, 8), CHOOSER_BORDER_COLOUR);
  // The box runs from (8, 8) to (311, 191), and these two corners belong to its border.
  EXPECT_EQ(on_drum.at(311, 191), CHOOSER_BORDER_COLOUR);
  EXPECT_EQ(on_drum.at(7, 8), CALLER_COLOUR);
  EXPECT_EQ(on_drum.at(250, 100), CHOOSER_BOX_COLOUR);
  EXPECT_EQ(on_drum.at(127, 39), CHOOSER_HIGHLIGHT_COLOUR);  // the far corner, clear of the text
  EXPECT_EQ(on_drum.at(127, 40), CHOOSER_BOX_COLOUR);
  EXPECT_EQ(on_drum.at(PREVIEW_PIXEL_X, PREVIEW_PIXEL_Y), ITEM_COLOUR);
  const ShownFrame& on_nothing_there = shown_frames()[2];
  EXPECT_EQ(on_nothing_there.at(127, 39), CHOOSER_BOX_COLOUR);
  EXPECT_EQ(on_nothing_there.at(PREVIEW_PIXEL_X, PREVIEW_PIXEL_Y), CHOOSER_BOX_COLOUR);
  EXPECT_EQ(shown_frames()[3].at(PREVIEW_PIXEL_X, PREVIEW_PIXEL_Y), CHOOSER_BOX_COLOUR);
}

TEST_F(ItemChooserTest, TheSecondTitleLineNamesTheRole) {
  std::vector<uint8_t> rows[2];
  for (int role : {ITEM_ROLE_TYPE, ITEM_ROLE_CONTENTS}) {
    reset_world();
    add_pass(pointer(0, 0));
    add_pass(PassInput{{KEY_ESC}, 0, 0, 0});
    choose_item(role);
    const ShownFrame& frame = shown_frames()[0];
    // The role is used as the index, so the two roles must be 0 and 1. Rows 150..161 hold two
    // title lines of six pixel rows each, which are compared apart below.
    rows[role].assign(frame.pixels.begin() + 150 * FRAME_W, frame.pixels.begin() + 162 * FRAME_W);
  }
  EXPECT_TRUE(std::equal(rows[0].begin(), rows[0].begin() + 6 * FRAME_W, rows[1].begin())) << "CHOOSE ITEM in both";
  EXPECT_FALSE(std::equal(rows[0].begin() + 6 * FRAME_W, rows[0].end(), rows[1].begin() + 6 * FRAME_W));
}

TEST_F(ItemChooserTest, ThePalettePreviewShowsTheTypeInThePaletteUnderThePointer) {
  // Palettes 0 to 57, all leaving colours unchanged but the last, which moves band 0 by 10: colour
  // 7 becomes 17.
  std::vector<std::vector<int16_t>> remap(58, std::vector<int16_t>(REMAP_BANDS, 0));
  remap[57][0] = 10;  // colour 7 lies in band 0
  const std::vector<uint8_t> sprites = make_sprite_file(default_frames(), remap);
  ASSERT_EQ(parse_sprite_frames(sprites.data(), sprites.size()), nullptr);

  add_pass(pointer(200, 100));  // no palette: palette 0
  // Column (128 - 70) / 29 = 2 and row (58 - 16) / 6 = 7 give 2 * 25 + 7 = 57.
  add_pass(pointer(128, 58));   // palette 57
  add_pass(PassInput{{KEY_ESC}, 0, 0, 0});
  choose_palette(5);
  EXPECT_EQ(shown_frames()[0].at(PREVIEW_PIXEL_X, PREVIEW_PIXEL_Y), ITEM_COLOUR);
  EXPECT_EQ(shown_frames()[1].at(PREVIEW_PIXEL_X, PREVIEW_PIXEL_Y), ITEM_COLOUR + 10);
  // The lower right corner of entry 57, which covers x 128..156 and y 58..63, so the highlight
  // must fill it to the end.
  EXPECT_EQ(shown_frames()[1].at(156, 63), CHOOSER_HIGHLIGHT_COLOUR);
}

TEST_F(ItemChooserTest, ATypeWithNoSpriteHasNoPreviewButPalettesCanBePicked) {
  for (int type : {0, 9, 255}) {
    reset_world();
    add_pass(pointer(128, 58));
    // The same spot as the frame before, so palette 57 is returned even though the type had
    // nothing to preview.
    add_pass(pointer(128, 58, 1));
    EXPECT_EQ(choose_palette(type), 57) << type;
    EXPECT_EQ(shown_frames()[0].at(PREVIEW_PIXEL_X, PREVIEW_PIXEL_Y), CHOOSER_BOX_COLOUR) << type;
  }
}

}  // namespace
}  // namespace grimlot::testing
