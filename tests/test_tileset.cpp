// Tile sets, their draw modes and the background image.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>

#include "level/tileset.h"
#include "shell/editor_state.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

// An 8-bit PCX whose pixel (x, y) is pixel(x, y), with palette entry 1 set
// to `marker` so a test can tell which image filled a palette.
template <typename Pixel>
void write_pcx(const char* name, int w, int h, Pixel pixel, int marker = 10) {
  // The bitmap is created 8 bits deep whatever the current colour depth, so the values written to
  // its lines are palette indices and reach the file unconverted.
  BITMAP* image = create_bitmap_ex(8, w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) image->line[y][x] = static_cast<uint8_t>(pixel(x, y));
  PALETTE palette;
  std::memset(palette, 0, sizeof palette);
  // Allegro palette components run from 0 to 63, so a marker must stay in that range to come back
  // from the file unchanged.
  palette[1].r = static_cast<unsigned char>(marker);
  ASSERT_EQ(save_pcx(name, image, palette), 0);
  destroy_bitmap(image);
}

// Each 16 x 16 block of the image is filled with its block number.
int block_number(int x, int y) { return (y / 16) * 16 + x / 16; }

class TileSetTest : public EditorTest {
 protected:
  ScratchDir dir;
};

TEST_F(TileSetTest, TilesAreCutInRowsOfSixteen) {
  write_pcx("TILES.PCX", 256, 256, block_number);
  ASSERT_EQ(load_tile_set("TILES.PCX", level_palette), nullptr);
  // Tile 100 is block column 4, row 6, where block_number gives 6 * 16 + 4 = 100. Checking a
  // tile's first and last pixel shows that its copy begins and ends inside the right block.
  for (int t : {0, 1, 15, 16, 100, 253}) {
    EXPECT_EQ(tile_set.tile_pixels[t * TILE_PIXELS], t) << t;
    EXPECT_EQ(tile_set.tile_pixels[t * TILE_PIXELS + TILE_PIXELS - 1], t) << t;
  }
}

TEST_F(TileSetTest, Tile253ComesFromColumn208Row240AndTheLastTwoBlocksAreNeverRead) {
  // Blocks 254 and 255 alone hold 99; elsewhere the remainder is at most 6, so a single 99 among
  // the tiles means one of those two blocks was read.
  write_pcx("TILES.PCX", 256, 256, [](int x, int y) { return x >= 224 && y >= 240 ? 99 : (x + y) % 7; });
  ASSERT_EQ(load_tile_set("TILES.PCX", level_palette), nullptr);
  for (int i = 0; i < TILE_COUNT * TILE_PIXELS; i++) ASSERT_NE(tile_set.tile_pixels[i], 99) << i;
  // Tile 253 is 15 * 16 + 13, hence column 13 * 16 = 208 and row 240. The pixel at row 3, column 5
  // inside it is 456 % 7 = 1.
  EXPECT_EQ(tile_set.tile_pixels[253 * TILE_PIXELS + 3 * 16 + 5], (208 + 5 + 240 + 3) % 7);
}

TEST_F(TileSetTest, LoadingATileSetRefillsTheLevelPaletteOnlyOnSuccess) {
  write_pcx("TILES.PCX", 256, 256, block_number, 33);
  // One column too narrow but otherwise readable, so its marker 44 would show if the palette were
  // filled before the size check.
  write_pcx("SMALL.PCX", 255, 256, block_number, 44);
  ASSERT_EQ(load_tile_set("TILES.PCX", level_palette), nullptr);
  EXPECT_EQ(level_palette[1].r, 33);
  EXPECT_STREQ(load_tile_set("SMALL.PCX", level_palette), "IS SMALLER THAN 256 X 256");
  EXPECT_EQ(level_palette[1].r, 33);
}

TEST_F(TileSetTest, AnImageThatCannotBeUsedKeepsThePreviousTiles) {
  write_pcx("TILES.PCX", 256, 256, block_number);
  ASSERT_EQ(load_tile_set("TILES.PCX", level_palette), nullptr);
  write_bytes("BROKEN.PCX", {1, 2, 3});
  // One row too short; its flat 200 would show in tile 17 if any of it were copied.
  write_pcx("SMALL.PCX", 256, 255, [](int, int) { return 200; });
  // The size is right, which leaves the colour depth as the reason for refusal.
  BITMAP* deep = create_bitmap_ex(24, 256, 256);
  clear_to_color(deep, makecol24(255, 0, 0));
  PALETTE palette;
  save_pcx("DEEP.PCX", deep, palette);
  destroy_bitmap(deep);
  struct Case {
    const char* name;
    const char* problem;
  } cases[] = {{"MISSING.PCX", "NOT FOUND"},
               {"BROKEN.PCX", "CANNOT BE READ"},
               {"SMALL.PCX", "IS SMALLER THAN 256 X 256"},
               {"DEEP.PCX", "IS NOT 8-BIT"}};
  for (const Case& c : cases) {
    EXPECT_STREQ(load_tile_set(c.name, level_palette), c.problem) << c.name;
    // The good set is loaded once, before the loop, so tile 17 has to survive all four failures in
    // turn.
    EXPECT_EQ(tile_set.tile_pixels[17 * TILE_PIXELS], 17) << c.name;
  }
}

TEST_F(TileSetTest, DrawModeFileNamesComeFromTheImageName) {
  write_bytes("A.TRA", std::vector<uint8_t>(TILE_COUNT, 0));
  write_bytes("ABCDEFGH.TRA", std::vector<uint8_t>(TILE_COUNT, 2));
  struct Case {
    const char* image;
    int mode;
  } cases[] = {{"CAVE.PCX", TILE_OPAQUE},      // no CAVE.TRA
               {"A.B.PCX", TILE_SEE_THROUGH},  // up to the first full stop
               {"ABCDEFGHIJ", TILE_MASKED},    // at most 8 characters
               {"ABCDEFGHIJKL", TILE_MASKED}};
  for (const Case& c : cases) {
    // The filler 9 is none of the expected modes, so a result left over from the previous case
    // cannot pass.
    std::memset(tile_set.tile_modes, 9, sizeof tile_set.tile_modes);
    load_tile_modes_for(c.image);
    EXPECT_EQ(tile_set.tile_modes[0], c.mode) << c.image;
    EXPECT_EQ(tile_set.tile_modes[253], c.mode) << c.image;
  }
}

TEST_F(TileSetTest, AShortDrawModeFileLeavesTheRestOpaqueAndALongOneIsCutAt254) {
  // Only entries 0 to 2 are in the file; entry 3 is the first one past its end.
  write_bytes("SHORT.TRA", {0, 2, 0});
  read_tile_modes("SHORT.TRA");
  EXPECT_EQ(tile_set.tile_modes[1], TILE_MASKED);
  EXPECT_EQ(tile_set.tile_modes[3], TILE_OPAQUE);
  EXPECT_EQ(tile_set.tile_modes[253], TILE_OPAQUE);
  std::vector<uint8_t> long_file(300, 0);
  write_bytes("LONG.TRA", long_file);
  read_tile_modes("LONG.TRA");
  // Entry 253 was opaque after the short file, so see-through here proves that the long file's
  // last usable byte arrived.
  EXPECT_EQ(tile_set.tile_modes[253], TILE_SEE_THROUGH);
}

TEST_F(TileSetTest, TheStartUpDrawModeFileIsFoundWhateverTheCase) {
  // The modes are 2 because a file that is not found gives opaque, which would then differ from
  // the masked result expected below.
  write_bytes("kvblox1.tra", std::vector<uint8_t>(TILE_COUNT, 2));
  load_tile_modes_for("KVBLOX1.PCX");  // looks for KVBLOX1.TRA
  EXPECT_EQ(tile_set.tile_modes[100], TILE_MASKED);
}

TEST_F(TileSetTest, ABackgroundThatCannotBeReadKeepsThePreviousOne) {
  write_pcx("SKY.PCX", 640, 200, [](int x, int) { return x % 200; });
  ASSERT_EQ(load_background("SKY.PCX"), nullptr);
  ASSERT_EQ(background_image->w, 640);
  // Five bytes end well before a PCX header is complete, so the file is found but cannot be
  // decoded.
  write_bytes("BROKEN.PCX", {10, 5, 1, 8, 0});
  EXPECT_STREQ(load_background("BROKEN.PCX"), "CANNOT BE READ");
  EXPECT_STREQ(load_background("NONE.PCX"), "NOT FOUND");
  EXPECT_EQ(background_image->w, 640);
  // The width alone would not reveal overwritten pixels; column 150 still holds 150 % 200 = 150.
  EXPECT_EQ(background_image->line[0][150], 150);
}

}  // namespace
}  // namespace grimlot::testing
