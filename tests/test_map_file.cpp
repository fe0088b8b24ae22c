/*
 * Checks the map format in both directions: levels are encoded to bytes, the bytes parsed back,
 * and both the fields and a second encoding compared. A file holds tile rows closed by 255 and
 * ended by 254, then 100 trigger records, three names, the attributes, the music, the thing count
 * and 100 thing records. Most tests start from the rich level, alter single bytes at offsets
 * derived from its 13 rows of 25 cells, and look at the returned MapDamage or at the level parsed
 * into scratch. That level is shared, so its contents are those of the last parse.
 */
#include "level/map_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/level_samples.h"

namespace grimlot {
namespace {

using testing::expect_same_level;
using testing::make_rich_level;

using Bytes = std::vector<uint8_t>;

// scratch receives what parse reads, and rich is what it is compared with. Neither is reset
// between tests, so each test fills them itself.
Level scratch;
Level rich;

// The tile data of a 13-row level of 25 blocks ends here.
constexpr size_t RICH_TILE_BYTES = 13 * 26 + 1;
// The part between tiles and music is 100 trigger records of 149 bytes, three names of 13 and 32
// attribute bytes: 14900 + 39 + 32 = 14971. Music is therefore at 339 + 14971 = 15310, and the
// thing count right after it at 15311.
constexpr size_t MUSIC_AT = RICH_TILE_BYTES + 14971;
constexpr size_t THING_COUNT_AT = MUSIC_AT + 1;

// Also refills rich, so a test may compare with it or change and encode it again.
Bytes rich_file() {
  make_rich_level(rich);
  return encode_map(rich);
}

// Puts other tiles in front of everything that follows the tiles in file. The cut is at a fixed
// offset, so file must have the rich level's 13 rows of 25 cells.
Bytes with_tiles(const Bytes& tiles, const Bytes& file) {
  Bytes out = tiles;
  out.insert(out.end(), file.begin() + RICH_TILE_BYTES, file.end());
  return out;
}

MapDamage parse(const Bytes& b) { return parse_map(b.data(), b.size(), scratch); }

using MapFileTest = testing::EditorTest;

// This test needs the fixture because it encodes the editor's own level in its start-up state. The
// others use only the levels declared above.
TEST_F(MapFileTest, TheStartUpLevelIsTheFileOf16147Bytes) {
  // Built byte by byte without the encoder, so a change of format cannot hide by being made in the
  // writer and the reader alike.
  Bytes expected;
  for (int r = 0; r < 13; r++) {
    expected.insert(expected.end(), 20, 0);
    expected.push_back(255);
  }
  expected.push_back(254);
  for (int t = 0; t < 100; t++) {
    expected.insert(expected.end(), {0, 39, 15, 0, 0});
    // A trigger record always has room for 16 enemies of 9 bytes, used or not: 5 + 16 * 9 = 149
    // bytes.
    for (int e = 0; e < 16; e++) expected.insert(expected.end(), {0, 0, 0, 0, 0, 0, 0, 0, 128});
  }
  for (const char* name : {"KVBLOX1.PCX", "END", "DEFAULTB.PCX"}) {
    // Names fill 13 bytes and are padded with zeros.
    Bytes record(13, 0);
    std::memcpy(record.data(), name, std::strlen(name));
    expected.insert(expected.end(), record.begin(), record.end());
  }
  expected.insert(expected.end(), {0, 0, 0, 0, 32, 0, 0, 0, 160, 0, 1,   104, 0,   0, 0, 160,
                                   0, 0, 0, 0, 0,  0, 0, 0, 0,   0, 128, 0,   199, 0, 0, 0});
  expected.insert(expected.end(), {0, 0});
  // All 100 thing records are written even though the count before them is 0.
  for (int t = 0; t < 100; t++) expected.insert(expected.end(), {216, 241, 216, 241, 216, 241, 0, 0, 0});
  // 274 bytes of tiles, 14900 of trigger points, 39 of names, 32 of attributes, 2 for music and
  // thing count, and 900 of things.
  ASSERT_EQ(expected.size(), 16147u);
  EXPECT_EQ(encode_map(level), expected);
}

TEST(MapFile, EveryFieldComesBackAndSavesBackIdentical) {
  const Bytes file = rich_file();
  EXPECT_EQ(file.size(), 13u * 25 + 15887);
  ASSERT_EQ(parse(file), MapDamage::NONE);
  expect_same_level(scratch, rich);
  EXPECT_EQ(encode_map(scratch), file);
}

TEST(MapFile, ReadingClearsWhatTheFileDoesNotHold) {
  rich_file();
  // The old contents are made different from the cleared state, so anything the reader leaves
  // untouched will show.
  std::memset(scratch.tiles, 9, sizeof scratch.tiles);
  for (Thing& t : scratch.things) t = Thing{1, 2, 3, 4, 5, 6};
  Bytes file = encode_map(rich);
  file.resize(THING_COUNT_AT);  // ends after the music byte
  ASSERT_EQ(parse(file), MapDamage::NONE);
  // The first cell behind the 13 * 25 in use, and below it the last cell of the whole store.
  EXPECT_EQ(scratch.tiles[13 * 25], 0);
  EXPECT_EQ(scratch.tiles[MAX_LEVEL_CELLS - 1], 0);
  EXPECT_EQ(scratch.thing_count, 0);
  for (const Thing& t : scratch.things) EXPECT_TRUE(t.x == NOWHERE && t.y == NOWHERE && t.z == NOWHERE && t.type == 0);
}

TEST(MapFile, ATriggerPointBeyond16BitsComesBackLess65536) {
  make_rich_level(rich);
  // The file keeps only the low 16 bits: 69536 comes back as 4000, and 80000 as 14464.
  rich.trigger_points[3].x = 65536 + 4000;
  rich.trigger_points[4].x = 80000;
  ASSERT_EQ(parse(encode_map(rich)), MapDamage::NONE);
  EXPECT_EQ(scratch.trigger_points[3].x, 4000);
  EXPECT_EQ(scratch.trigger_points[4].x, 80000 - 65536);
  EXPECT_EQ(scratch.trigger_points[7].x, 65535);  // read unsigned
}

TEST(MapFile, AttributesAreWrittenInTheirWidths) {
  make_rich_level(rich);
  rich.transparency = 1;
  rich.scroll_rate = -1;
  rich.start_x = -2;
  rich.walk_to_x = 360;
  rich.cycle_speed = 255;
  const Bytes file = encode_map(rich);
  // The attributes follow 14900 bytes of trigger points and 39 of names.
  const size_t at = RICH_TILE_BYTES + 14939;
  // The first three attributes take one byte each, so -1 becomes 255. start_x takes two with the
  // high byte first, so -2 becomes 255, 254.
  EXPECT_EQ(Bytes(file.begin() + at, file.begin() + at + 5),
            (Bytes{1, 255, static_cast<uint8_t>(rich.rise_rate & 0xFF), 255, 254}));
  // 360 is 1 * 256 + 104.
  EXPECT_EQ(Bytes(file.begin() + at + 10, file.begin() + at + 12), (Bytes{1, 104}));
  EXPECT_EQ(file[at + 31], 255);
  ASSERT_EQ(parse(file), MapDamage::NONE);
  // The byte 255 reads back as -1 for the scroll rate but as 255 for the cycle speed, so the two
  // differ in sign.
  EXPECT_EQ(scratch.scroll_rate, -1);
  EXPECT_EQ(scratch.start_x, -2);
  EXPECT_EQ(scratch.cycle_speed, 255);
}

TEST(MapFile, NamesAreUpCasedOverAll12BytesAndAlwaysTerminated) {
  make_rich_level(rich);
  // Nine letters, a zero, two letters and the closing zero make up the 13 bytes. What stands
  // behind the first zero is part of the record and is saved as well.
  std::memcpy(rich.tile_set_name, "tiles.pcx\0ab", 13);
  Bytes file = encode_map(rich);
  const size_t at = RICH_TILE_BYTES + 14900;
  EXPECT_EQ(Bytes(file.begin() + at, file.begin() + at + 13),
            (Bytes{'T', 'I', 'L', 'E', 'S', '.', 'P', 'C', 'X', 0, 'A', 'B', 0}));
  // A foreign file may fill all 13 bytes; the name still ends at the 13th.
  std::memset(&file[at + 13], 'Q', 13);
  ASSERT_EQ(parse(file), MapDamage::NONE);
  // Twelve letters remain, because the reader puts a zero in the 13th place.
  EXPECT_STREQ(scratch.next_scene_name, "QQQQQQQQQQQQ");
}

TEST(MapFile, ValuesOutsideTheEditorsTablesAreKeptAndSavedBack) {
  make_rich_level(rich);
  rich.trigger_points[0].enemies[0] = EnemySlot{200, 99, 7, 1, 2, 3};
  rich.things[0].type = 9;
  rich.things[0].palette = 255;
  rich.things[0].contents = 250;
  rich.music = 77;
  const Bytes file = encode_map(rich);
  ASSERT_EQ(parse(file), MapDamage::NONE);
  EXPECT_EQ(scratch.trigger_points[0].enemies[0].kind, 200);
  EXPECT_EQ(scratch.trigger_points[0].enemies[0].entrance, 99);
  EXPECT_EQ(scratch.trigger_points[0].enemies[0].difficulty, 7);
  EXPECT_EQ(scratch.things[0].type, 9);
  EXPECT_EQ(scratch.things[0].palette, 255);
  EXPECT_EQ(scratch.things[0].contents, 250);
  EXPECT_EQ(scratch.music, 77);
  EXPECT_EQ(encode_map(scratch), file);
}

TEST(MapFile, AMapWithoutThingsEndsAfterTheMusicOrMarksItWith255) {
  const Bytes file = rich_file();
  Bytes ends = file;
  ends.resize(THING_COUNT_AT);
  Bytes marked = file;
  // 255 is a marker and not a count. 254 in the same place is refused as too many things.
  marked[THING_COUNT_AT] = 255;  // the rest of the file is then ignored
  for (const Bytes& b : {ends, marked}) {
    ASSERT_EQ(parse(b), MapDamage::NONE);
    EXPECT_EQ(scratch.thing_count, 0);
    EXPECT_EQ(scratch.things[0].x, NOWHERE);
    EXPECT_EQ(scratch.music, rich.music);
    EXPECT_STREQ(scratch.background_name, rich.background_name);
  }
}

TEST(MapFile, BytesAfterTheLastThingAreIgnored) {
  Bytes file = rich_file();
  file.insert(file.end(), {1, 2, 3, 254, 255});
  ASSERT_EQ(parse(file), MapDamage::NONE);
  expect_same_level(scratch, rich);
}

TEST(MapFile, ShortLevelsWithFewRowsAreSound) {
  const Bytes file = with_tiles({1, 2, 3, 255, 4, 5, 6, 255, 254}, rich_file());
  ASSERT_EQ(parse(file), MapDamage::NONE);
  EXPECT_EQ(scratch.rows, 2);
  EXPECT_EQ(scratch.length, 3);
  // The seventh cell lies behind the level and must be cleared.
  EXPECT_EQ(Bytes(scratch.tiles, scratch.tiles + 7), (Bytes{1, 2, 3, 4, 5, 6, 0}));
}

TEST(MapFile, TheStoreHoldsExactly65535Cells) {
  // One row of the full 65535 cells; the closing 255 and 254 take no room in the store.
  Bytes one_row(MAX_LEVEL_CELLS, 7);
  one_row.insert(one_row.end(), {255, 254});
  ASSERT_EQ(parse(with_tiles(one_row, rich_file())), MapDamage::NONE);
  EXPECT_EQ(scratch.rows, 1);
  EXPECT_EQ(scratch.length, MAX_LEVEL_CELLS);
}

// This and cut take the file by value, so the caller's copy stays whole for the next case.
Bytes with_byte(Bytes b, size_t at, uint8_t v) {
  b[at] = v;
  return b;
}

Bytes cut(Bytes b, size_t size) {
  b.resize(size);
  return b;
}

TEST(MapFile, StructuralDamageIsRefused) {
  const Bytes file = rich_file();
  Bytes too_many(MAX_LEVEL_CELLS + 1, 7);
  too_many.insert(too_many.end(), {255, 254});
  // The last of the 100 records, so a check that stopped after the first ones would miss the 17.
  const size_t last_trigger = RICH_TILE_BYTES + 99 * TRIGGER_RECORD_BYTES;
  // Where two faults meet, the expected value fixes which is reported: 65536 cells without an end
  // count as too many cells. Dropping a single byte from the last thing record is damage even
  // though the rich level uses only a few of the 100.
  const struct {
    const char* what;
    Bytes bytes;
    MapDamage damage;
  } cases[] = {
      {"empty file", {}, MapDamage::NO_END_OF_TILES},
      {"rows without 254", {1, 2, 255, 3, 4, 255}, MapDamage::NO_END_OF_TILES},
      {"65536 cells", with_tiles(too_many, file), MapDamage::TOO_MANY_CELLS},
      {"65536 cells, no end", Bytes(MAX_LEVEL_CELLS + 1, 7), MapDamage::TOO_MANY_CELLS},
      {"unequal rows", with_tiles({1, 2, 255, 3, 255, 254}, file), MapDamage::UNEQUAL_ROWS},
      {"cells after the last row", with_tiles({1, 2, 255, 3, 254}, file), MapDamage::UNEQUAL_ROWS},
      {"no row", with_tiles({254}, file), MapDamage::NO_CELLS},
      {"rows of no cells", with_tiles({255, 255, 254}, file), MapDamage::NO_CELLS},
      {"ends in the trigger points", cut(file, RICH_TILE_BYTES + 500), MapDamage::ENDS_EARLY},
      {"ends right after the tiles", cut(file, RICH_TILE_BYTES), MapDamage::ENDS_EARLY},
      {"ends before the music", cut(file, MUSIC_AT), MapDamage::ENDS_EARLY},
      {"things cut short", cut(file, file.size() - 1), MapDamage::THINGS_CUT_SHORT},
      {"only the thing count", cut(file, THING_COUNT_AT + 1), MapDamage::THINGS_CUT_SHORT},
      {"101 things", with_byte(file, THING_COUNT_AT, 101), MapDamage::TOO_MANY_THINGS},
      {"254 things", with_byte(file, THING_COUNT_AT, 254), MapDamage::TOO_MANY_THINGS},
      {"17 enemies", with_byte(file, last_trigger + 4, 17), MapDamage::TOO_MANY_ENEMIES},
  };
  for (const auto& c : cases) EXPECT_EQ(parse(c.bytes), c.damage) << c.what;

  // The highest counts allowed. They need no more bytes, since the file has room for 100 things
  // and for 16 enemies in each trigger record.
  const struct {
    const char* what;
    Bytes bytes;
  } sound[] = {
      {"100 things", with_byte(file, THING_COUNT_AT, 100)},
      {"16 enemies", with_byte(file, last_trigger + 4, 16)},
  };
  for (const auto& c : sound) EXPECT_EQ(parse(c.bytes), MapDamage::NONE) << c.what;
}

}  // namespace
}  // namespace grimlot
