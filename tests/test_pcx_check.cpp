// The PCX structure check: the generated images pass, and every way of
// cutting or spoiling one is refused, by the check and by the loaders.
#include "level/pcx_check.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "level/tileset.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// The block is the marker byte 12 and the 768 colour bytes that make_pcx writes last. The helpers
// find it by counting back from the end of the file, so they need an image with nothing after its
// palette.
constexpr size_t PALETTE_BLOCK = PCX_PALETTE_BLOCK_BYTES;

// A hand-made 8-bit PCX: the header for a w x h image with `line` bytes per
// line, the given run-length data, then the palette block.
Bytes make_pcx(int w, int h, int line, const Bytes& data) {
  // The header starts out all zero, so bytes 4 to 7, the window's left and top, stay 0 and the
  // right and bottom edges alone set the size.
  Bytes b(PCX_HEADER_BYTES, 0);
  b[0] = 10;
  b[1] = 5;
  b[2] = 1;
  b[3] = 8;
  // The window stores its last column and row, not the size, low byte first: a width of 4096 is
  // kept as 4095, bytes 0xFF and 0x0F.
  b[8] = static_cast<uint8_t>((w - 1) & 0xFF);
  b[9] = static_cast<uint8_t>((w - 1) >> 8);
  b[10] = static_cast<uint8_t>((h - 1) & 0xFF);
  b[11] = static_cast<uint8_t>((h - 1) >> 8);
  // Byte 65 is the number of colour planes, and bytes 66 and 67 are the length of one line, which
  // may be more than the width.
  b[65] = 1;
  b[66] = static_cast<uint8_t>(line & 0xFF);
  b[67] = static_cast<uint8_t>(line >> 8);
  for (uint8_t d : data) b.push_back(d);
  b.push_back(12);
  for (int i = 0; i < 768; i++) b.push_back(static_cast<uint8_t>(i % 64));
  return b;
}

// A 4 x 2 image, one line of four bytes per row: a run of three 7s and a
// literal 5, then four literal bytes.
const Bytes SMALL_DATA = {0xC3, 7, 5, 1, 2, 3, 4};

// The image is taken by value, so a case can cut its copy while the original stays whole for the
// next one.
Bytes resized(Bytes b, size_t size) {
  b.resize(size);
  return b;
}

Bytes changed(Bytes b, size_t at, uint8_t v) {
  b[at] = v;
  return b;
}

// The image data followed by `gap` before the palette block.
Bytes with_gap(const Bytes& pcx, const Bytes& gap) {
  // The image must be at least a palette block long, or this range would end before it begins.
  Bytes b(pcx.begin(), pcx.end() - PALETTE_BLOCK);
  b.insert(b.end(), gap.begin(), gap.end());
  b.insert(b.end(), pcx.end() - PALETTE_BLOCK, pcx.end());
  return b;
}

Bytes appended(Bytes b, const Bytes& more) {
  b.insert(b.end(), more.begin(), more.end());
  return b;
}

PcxDamage check(const Bytes& b) { return check_pcx(b.data(), b.size()); }

using PcxCheckTest = DemoAssetsTest;

TEST_F(PcxCheckTest, TheGeneratedImagesAndAllegrosOwnArePassed) {
  for (const char* name : {"KVBLOX1.PCX", "DEFAULTB.PCX", "kvfonts1.pcx"}) {
    // The status starts at the opposite of what is expected, here and for NONE.PCX below, so the
    // check passes only if the call has set it.
    ReadStatus read = ReadStatus::MISSING;
    EXPECT_EQ(check_pcx_file(name, &read), PcxDamage::NONE) << name;
    EXPECT_EQ(read, ReadStatus::OK) << name;
  }
  // An odd width, and a colour that needs a run of one to be written.
  write_pcx("ODD.PCX", 255, 3, 200);
  // Colour 200 is 0xC8, and its two top bits would be read as a run count, so it can't be stored
  // as a literal byte.
  EXPECT_EQ(check(read_bytes("ODD.PCX")), PcxDamage::NONE);
  EXPECT_EQ(check(make_pcx(4, 2, 4, SMALL_DATA)), PcxDamage::NONE);
  EXPECT_EQ(check(make_pcx(3, 2, 4, SMALL_DATA)), PcxDamage::NONE) << "lines padded past the image's width";
  EXPECT_EQ(check(with_gap(make_pcx(4, 2, 4, SMALL_DATA), {0, 0xC1, 13})), PcxDamage::NONE)
      << "bytes without the marker between the image data and the palette";
  ReadStatus read = ReadStatus::OK;
  check_pcx_file("NONE.PCX", &read);
  EXPECT_EQ(read, ReadStatus::MISSING);
}

TEST_F(PcxCheckTest, EveryDamagedImageIsRefusedByTheCheckAndTheLoaders) {
  const Bytes tiles = read_bytes("KVBLOX1.PCX");
  const Bytes sky = read_bytes("DEFAULTB.PCX");
  // With 769 bytes of palette block at the end, more than 2,000 bytes put the cut at 1,000 inside
  // the image data and not in the palette.
  ASSERT_GT(tiles.size(), 2000u);
  // This is the index of the marker byte. Cutting here removes the palette alone; cutting one byte
  // earlier also loses the last byte of image data.
  const size_t palette_at = tiles.size() - PALETTE_BLOCK;
  const Bytes small = make_pcx(4, 2, 4, SMALL_DATA);
  // The small image makes the numbers easy to follow. A left edge of 9 lies past the right edge of
  // 3, and 3 bytes per line can't hold 4 pixels. 0xC5 is a run of five in a four-byte line. 4096 x
  // 4097 is one row over 16 MB, and TOO_LARGE is expected although that file has no image data at
  // all.
  const struct Case {
    const char* what;
    Bytes file;
    PcxDamage damage;
    const char* problem;
  } cases[] = {
      {"empty", {}, PcxDamage::NOT_PCX, "CANNOT BE READ"},
      {"cut inside the header", resized(tiles, 60), PcxDamage::NOT_PCX, "CANNOT BE READ"},
      {"only the header", resized(tiles, PCX_HEADER_BYTES), PcxDamage::DATA_CUT_SHORT, "IS DAMAGED"},
      {"cut at 1,000 bytes", resized(tiles, 1000), PcxDamage::DATA_CUT_SHORT, "IS DAMAGED"},
      {"a background cut short", resized(sky, sky.size() / 2), PcxDamage::DATA_CUT_SHORT, "IS DAMAGED"},
      {"the last data byte gone", resized(tiles, palette_at - 1), PcxDamage::DATA_CUT_SHORT, "IS DAMAGED"},
      {"a run's value cut off", resized(small, PCX_HEADER_BYTES + 1), PcxDamage::DATA_CUT_SHORT, "IS DAMAGED"},
      {"no palette", resized(tiles, palette_at), PcxDamage::NO_PALETTE, "IS DAMAGED"},
      {"cut inside the palette", resized(tiles, tiles.size() - 100), PcxDamage::NO_PALETTE, "IS DAMAGED"},
      {"the palette's last byte gone", resized(tiles, tiles.size() - 1), PcxDamage::NO_PALETTE, "IS DAMAGED"},
      {"the palette marker wrong", changed(tiles, palette_at, 11), PcxDamage::NO_PALETTE, "IS DAMAGED"},
      {"a marker with less than a palette after it", appended(resized(tiles, palette_at), {12, 1, 2}),
       PcxDamage::NO_PALETTE, "IS DAMAGED"},
      {"a run across a row's end", make_pcx(4, 2, 4, {0xC5, 7, 1, 2, 3}), PcxDamage::RUN_ACROSS_ROW, "IS DAMAGED"},
      {"a run across the image's end", make_pcx(4, 2, 4, {0xC3, 7, 5, 0xC5, 1}), PcxDamage::RUN_ACROSS_ROW,
       "IS DAMAGED"},
      {"not made by ZSoft", changed(tiles, 0, 11), PcxDamage::NOT_PCX, "CANNOT BE READ"},
      {"not run-length encoded", changed(tiles, 2, 0), PcxDamage::NOT_PCX, "CANNOT BE READ"},
      {"4 bits per pixel", changed(tiles, 3, 4), PcxDamage::NOT_8_BIT, "IS NOT 8-BIT"},
      {"three planes", changed(tiles, 65, 3), PcxDamage::NOT_8_BIT, "IS NOT 8-BIT"},
      {"x window upside down", changed(small, 4, 9), PcxDamage::BAD_WINDOW, "IS DAMAGED"},
      {"y window upside down", changed(small, 6, 9), PcxDamage::BAD_WINDOW, "IS DAMAGED"},
      {"lines narrower than the image", changed(small, 66, 3), PcxDamage::BAD_WINDOW, "IS DAMAGED"},
      {"more than 16 MB of pixels", make_pcx(4096, 4097, 4096, {}), PcxDamage::TOO_LARGE, "IS TOO LARGE"},
  };
  // A good image is loaded first, so that there is a known tile set, palette and background which
  // the refused loads below must leave as they are.
  write_pcx("GOOD.PCX", 256, 256, 9);
  PALETTE palette;
  ASSERT_EQ(load_tile_set("GOOD.PCX", palette), nullptr);
  PALETTE palette_before;
  std::memcpy(palette_before, palette, sizeof(PALETTE));
  ASSERT_EQ(load_background("GOOD.PCX"), nullptr);
  const Bytes tiles_before(tile_set.tile_pixels, tile_set.tile_pixels + sizeof tile_set.tile_pixels);
  // The pointer is kept, not the pixels: a refused load must not put another bitmap in its place.
  BITMAP* const background = background_image;
  for (const Case& c : cases) {
    EXPECT_EQ(check(c.file), c.damage) << c.what;
    // The check takes bytes but the loaders take a file name, so each case is written over the
    // same file before both loaders try it.
    write_bytes("BAD1.PCX", c.file);
    EXPECT_STREQ(load_tile_set("BAD1.PCX", palette), c.problem) << c.what;
    EXPECT_EQ(std::memcmp(palette, palette_before, sizeof(PALETTE)), 0) << c.what;
    EXPECT_STREQ(load_background("BAD1.PCX"), c.problem) << c.what;
    EXPECT_EQ(Bytes(tile_set.tile_pixels, tile_set.tile_pixels + sizeof tile_set.tile_pixels), tiles_before) << c.what;
    EXPECT_EQ(background_image, background) << c.what;
  }
}

// load_pcx reads the first marker after the image data and the 256 colours
// after it, and nothing more: bytes after the palette, or a marker with a
// whole palette after it in front of another, are what it reads too.
TEST_F(PcxCheckTest, AnImageWithBytesAfterItsPaletteIsTakenWithThatPalette) {
  const Bytes tiles = read_bytes("KVBLOX1.PCX");
  PALETTE expected;
  // The colours of the untouched file are the reference for all the cases, since what follows the
  // first palette must not change them.
  ASSERT_EQ(load_tile_set("KVBLOX1.PCX", expected), nullptr);
  const Bytes small = make_pcx(4, 2, 4, SMALL_DATA);
  const struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"16 zero bytes after the palette", appended(tiles, Bytes(16, 0))},
      {"one byte after the palette", appended(tiles, {12})},
      {"a second palette after the first", appended(tiles, Bytes(tiles.end() - PALETTE_BLOCK, tiles.end()))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(check(c.file), PcxDamage::NONE) << c.what;
    write_bytes("TRAILING.PCX", c.file);
    PALETTE palette;
    ASSERT_EQ(load_tile_set("TRAILING.PCX", palette), nullptr) << c.what;
    // Colours are compared channel by channel because Allegro's RGB also has a filler byte that
    // says nothing about the colour.
    for (int i = 0; i < PAL_SIZE; i++)
      ASSERT_TRUE(palette[i].r == expected[i].r && palette[i].g == expected[i].g && palette[i].b == expected[i].b)
          << c.what << ", colour " << i;
  }
  // The 12 in the gap is the first marker. The 0 and the whole old block follow it, 770 bytes
  // where 768 are needed, so the check finds a full palette there.
  EXPECT_EQ(check(with_gap(small, {12, 0})), PcxDamage::NONE) << "the loader's palette starts at the first marker";
}

}  // namespace
}  // namespace grimlot::testing
