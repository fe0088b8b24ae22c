/*
 * Builds sprite files in memory, feeds them to the parser and checks the global store it fills:
 * the frame count, the table of offsets, the pool of headers and pixels, and the palette remap
 * table. A null result means success; otherwise the result is a text naming the problem. One
 * shared check covers the empty store that a file without frames or a refused file must leave. As
 * the store is global, the refusal tests load a good file first, so that leftovers would show.
 */
#include "level/sprite_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "draw/actors.h"
#include "shell/frame_drawing.h"
#include "support/fixtures.h"

namespace grimlot {
namespace {

using testing::FrameSpec;
using testing::make_sprite_file;

const char* parse(const std::vector<uint8_t>& file) { return parse_sprite_frames(file.data(), file.size()); }

// Empty means fully reset, not just a count of zero: table entries are -1, pool and remap table
// are zero, and frame 0 cannot be fetched.
void expect_empty_store() {
  EXPECT_EQ(frame_count, 0);
  EXPECT_TRUE(std::all_of(std::begin(frame_table), std::end(frame_table), [](int32_t e) { return e == -1; }));
  EXPECT_TRUE(std::all_of(frame_pool, frame_pool + FRAME_POOL_BYTES, [](uint8_t b) { return b == 0; }));
  const int16_t* remap = &palette_remap[0][0];
  EXPECT_TRUE(std::all_of(remap, remap + REMAP_PALETTES * REMAP_BANDS, [](int16_t v) { return v == 0; }));
  SpriteFrame f;
  EXPECT_EQ(get_sprite_frame(0, &f), 0);
}

// 61 frames of 255 x 255 and two smaller ones that bring the frames to
// exactly 4,000,000 bytes, or `extra` bytes more.
std::vector<FrameSpec> full_pool_frames(int extra) {
  // A frame takes a 12-byte header plus width times height. 61 * (12 + 65,025) = 3,967,257; the
  // 255 x 128 frame brings 3,999,909, and 12 + 79 ends at 4,000,000. The last frame is one row
  // high, so each extra column adds one byte.
  std::vector<FrameSpec> frames(61, FrameSpec{0, 0, 255, 255, {}});
  frames.push_back(FrameSpec{0, 0, 255, 128, {}});
  frames.push_back(FrameSpec{0, 0, 79 + extra, 1, {}});
  return frames;
}

class SpriteFrames : public testing::EditorTest {};

TEST_F(SpriteFrames, FramesLieOneAfterAnotherWithTheirHeaders) {
  std::vector<uint8_t> pixels(10 * 20);
  for (size_t i = 0; i < pixels.size(); i++) pixels[i] = static_cast<uint8_t>(i);
  const std::vector<FrameSpec> frames = {
      {-16, 5, 10, 20, pixels}, {3, -128, 200, 1, {}}, {0, 0, 0, 7, {}}, {127, 0, 9, 0, {}}, {1, 1, 1, 1, {9}}};
  ASSERT_EQ(parse(make_sprite_file(frames)), nullptr);
  EXPECT_EQ(frame_count, 5);
  // The first two frames take 12 + 200 bytes each. A frame with a zero width or height still takes
  // its 12-byte header, so the offsets go on 424, 436, 448.
  const int32_t offsets[] = {0, 212, 212 + 212, 212 + 212 + 12, 212 + 212 + 12 + 12};
  const int sizes[] = {212, 212, 12, 12, 13};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(frame_table[i], offsets[i]) << i;
    EXPECT_EQ(frame_size(i), sizes[i]) << i;
  }
  // One past the last frame the table holds -1, and an index outside the frames has size 0.
  EXPECT_EQ(frame_table[5], -1);
  EXPECT_EQ(frame_size(5), 0);
  EXPECT_EQ(frame_size(-1), 0);

  SpriteFrame f;
  ASSERT_EQ(get_sprite_frame(0, &f), 1);
  EXPECT_EQ(f.x_offset, -16);
  EXPECT_EQ(f.y_offset, 5);
  EXPECT_EQ(f.width, 10);
  EXPECT_EQ(f.height, 20);
  EXPECT_EQ(f.pixels, frame_pool + 12);
  EXPECT_EQ(f.pixels[199], 199);
  ASSERT_EQ(get_sprite_frame(1, &f), 1);
  EXPECT_EQ(f.width, 200);
  EXPECT_EQ(f.y_offset, -128);
  ASSERT_EQ(get_sprite_frame(4, &f), 1);
  EXPECT_EQ(f.pixels[0], 9);
  EXPECT_EQ(get_sprite_frame(5, &f), 0);
}

TEST_F(SpriteFrames, RemapTableIsSignedAndHighByteFirst) {
  std::vector<std::vector<int16_t>> remap(200, std::vector<int16_t>(16, 0));
  remap[0][0] = 1;
  // -300 is stored as the bytes FE D4, so a swapped byte order or an unsigned reading gives
  // another value.
  remap[3][2] = -300;
  remap[199][15] = 0x1234;
  ASSERT_EQ(parse(make_sprite_file({{0, 0, 2, 2, {}}}, remap)), nullptr);
  EXPECT_EQ(palette_remap[0][0], 1);
  EXPECT_EQ(palette_remap[3][2], -300);
  EXPECT_EQ(palette_remap[199][15], 0x1234);
  EXPECT_EQ(palette_remap[199][14], 0);
}

TEST_F(SpriteFrames, FileWithoutFramesLoadsAnEmptyStore) {
  ASSERT_EQ(parse(make_sprite_file({})), nullptr);
  expect_empty_store();
  Actor a{};
  init_actor(&a);
  // Frame 0 does not exist in the empty store, so drawing has to report 0.
  a.frame = 0;
  place_actor(&a, 50, 0, 100);
  EXPECT_EQ(draw_actor(&a), 0);
}

TEST_F(SpriteFrames, BytesAfterTheLastBlockAreIgnored) {
  std::vector<uint8_t> file = make_sprite_file({{0, 0, 3, 3, {}}});
  file.insert(file.end(), 10, 0xEE);
  EXPECT_EQ(parse(file), nullptr);
  EXPECT_EQ(frame_count, 1);
}

TEST_F(SpriteFrames, LimitsAreInclusive) {
  ASSERT_EQ(parse(make_sprite_file(full_pool_frames(0))), nullptr);
  EXPECT_EQ(frame_count, 63);
  // The last frame starts at 3,999,909 and takes 91 bytes, ending exactly at the pool's end.
  EXPECT_EQ(frame_table[62] + frame_size(62), FRAME_POOL_BYTES);
  ASSERT_EQ(parse(make_sprite_file(std::vector<FrameSpec>(MAX_FRAMES, FrameSpec{0, 0, 1, 1, {}}))), nullptr);
  EXPECT_EQ(frame_count, MAX_FRAMES);
  EXPECT_EQ(frame_table[999], 999 * 13);
}

// Each refused file leaves an empty store behind, whatever was loaded before.
TEST_F(SpriteFrames, RefusedFilesLeaveAnEmptyStore) {
  // The count takes 2 bytes, the frames 76 and 212, and the tables after them 18,500. The cuts
  // below are measured from these sizes.
  const std::vector<uint8_t> good = make_sprite_file({{-4, 0, 8, 8, {}}, {0, 0, 10, 20, {}}});
  const size_t tables = 6400 + 7600 + 4500;
  std::vector<uint8_t> too_many_frames = make_sprite_file({});
  // The count is stored high byte first: 3 * 256 + 233 = 1001.
  too_many_frames[0] = 1001 >> 8;
  too_many_frames[1] = 1001 & 0xFF;
  std::vector<uint8_t> huge_count = {0xFF, 0xFF};
  const struct {
    const char* what;
    std::vector<uint8_t> file;
    const char* problem;
  } cases[] = {
      {"empty", {}, "IS SHORTER THAN ITS FRAMES SAY"},
      {"one byte", {0}, "IS SHORTER THAN ITS FRAMES SAY"},
      {"count only", {0, 2}, "IS SHORTER THAN ITS FRAMES SAY"},
      {"inside a header", std::vector<uint8_t>(good.begin(), good.begin() + 2 + 11), "IS SHORTER THAN ITS FRAMES SAY"},
      {"inside the pixels", std::vector<uint8_t>(good.begin(), good.begin() + 2 + 76 + 100),
       "IS SHORTER THAN ITS FRAMES SAY"},
      {"without the tables", std::vector<uint8_t>(good.begin(), good.end() - tables), "IS SHORTER THAN ITS FRAMES SAY"},
      {"last byte of block 5 missing", std::vector<uint8_t>(good.begin(), good.end() - 1),
       "IS SHORTER THAN ITS FRAMES SAY"},
      {"1001 frames", too_many_frames, "HOLDS MORE THAN 1000 FRAMES"},
      {"65535 frames", huge_count, "HOLDS MORE THAN 1000 FRAMES"},
      {"4000001 bytes of frames", make_sprite_file(full_pool_frames(1)), "HOLDS MORE THAN 4000000 BYTES OF FRAMES"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(parse(good), nullptr);
    ASSERT_EQ(frame_count, 2);
    const char* problem = parse(c.file);
    ASSERT_NE(problem, nullptr);
    EXPECT_STREQ(problem, c.problem);
    expect_empty_store();
  }
}

TEST_F(SpriteFrames, LoadReadsTheNamedFile) {
  testing::ScratchDir dir;
  testing::write_bytes("grimlots.kff", make_sprite_file({{0, 0, 10, 20, {}}, {1, 2, 3, 4, {}}}));
  EXPECT_EQ(load_sprite_frames("grimlots.kff"), nullptr);
  EXPECT_EQ(frame_count, 2);
  EXPECT_EQ(frame_table[1], 212);

  // A file that cannot be found also clears the frames loaded above.
  const char* problem = load_sprite_frames("MISSING.KFF");
  ASSERT_NE(problem, nullptr);
  EXPECT_STREQ(problem, "NOT FOUND");
  expect_empty_store();

  // The count says one frame, but only four bytes of its 12-byte header follow.
  testing::write_bytes("SHORT.KFF", {0, 1, 0, 0, 5, 5});
  problem = load_sprite_frames("SHORT.KFF");
  ASSERT_NE(problem, nullptr);
  EXPECT_STREQ(problem, "IS SHORTER THAN ITS FRAMES SAY");
  expect_empty_store();
}

TEST_F(SpriteFrames, PoolIsReservedOnce) {
  uint8_t* pool = frame_pool;
  ASSERT_NE(pool, nullptr);
  ::testing::internal::CaptureStdout();
  // A second reservation must keep the address, since the pixel pointers of fetched frames point
  // into the pool.
  reserve_frame_pool();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(frame_pool, pool);
}

}  // namespace
}  // namespace grimlot
