/*
 * Draws actors into double_buffer and compares the pixels with values worked out by hand. The
 * fixture builds six small frames and four remap tables, passes them through make_sprite_file and
 * parse_sprite_frames, and paints the buffer in one paper colour, so that whatever differs from it
 * was drawn. A drawing test then places an actor, sets the shared scroll_x or panel_hidden where
 * they matter, draws, and reads the buffer back. The buffer keeps what earlier draws left, so it
 * has to be repainted wherever each draw is judged alone.
 */
#include "draw/actors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

#include "level/level.h"
#include "level/sprite_frames.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "support/fixtures.h"

namespace grimlot {
namespace {

using testing::FrameSpec;

// A drawn pixel of colour 3 counts as untouched. column_numbers gives its third column this value,
// so tests with that frame look only at the outermost columns.
constexpr uint8_t PAPER = 3;

uint8_t px(int x, int y) { return double_buffer->line[y][x]; }

void fill_buffer(uint8_t colour) {
  for (int y = 0; y < 200; y++) std::memset(double_buffer->line[y], colour, 320);
}

int changed_pixels() {
  int changed = 0;
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++) changed += px(x, y) != PAPER;
  return changed;
}

// Columns of row y that differ from the paper, as [first, last]; {-1, -1}
// when none.
std::pair<int, int> drawn_columns(int y) {
  int first = -1, last = -1;
  for (int x = 0; x < 320; x++)
    if (px(x, y) != PAPER) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

std::vector<uint8_t> column_numbers(int w, int h) {
  std::vector<uint8_t> pixels;
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++) pixels.push_back(static_cast<uint8_t>(c + 1));
  return pixels;
}

// The modulo keeps the values within 1 to 250, so no pixel becomes the transparent colour 0.
std::vector<uint8_t> row_numbers(int w, int h) {
  std::vector<uint8_t> pixels;
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++) pixels.push_back(static_cast<uint8_t>(r % 250 + 1));
  return pixels;
}

// The enumerators are also the frame numbers in the sprite file, which makes FRAME_COUNT, 6, the
// first number without a frame.
enum Frames { PLAIN_10X4, COLUMNS_10X4, COLOURS_6X1, TALL_2X250, EMPTY_0X0, CENTRED_32X8, FRAME_COUNT };

class Actors : public testing::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    std::vector<FrameSpec> frames(FRAME_COUNT);
    frames[PLAIN_10X4] = FrameSpec{0, 0, 10, 4, {}};
    frames[COLUMNS_10X4] = FrameSpec{0, 0, 10, 4, column_numbers(10, 4)};
    frames[COLOURS_6X1] = FrameSpec{0, 1, 6, 1, {32, 47, 250, 16, 0, 5}};
    frames[TALL_2X250] = FrameSpec{0, 0, 2, 250, row_numbers(2, 250)};
    frames[EMPTY_0X0] = FrameSpec{0, 0, 0, 0, {}};
    frames[CENTRED_32X8] = FrameSpec{-16, 0, 32, 8, {}};
    // remap[palette][band] is added to a pixel whose colour divided by 16 gives the band; entries
    // left at 0 change nothing.
    std::vector<std::vector<int16_t>> remap(4, std::vector<int16_t>(16, 0));
    remap[1][2] = 16;
    remap[2][15] = 10;
    remap[3][1] = -20;
    remap[3][0] = 300;
    const std::vector<uint8_t> file = testing::make_sprite_file(frames, remap);
    ASSERT_EQ(parse_sprite_frames(file.data(), file.size()), nullptr);
    fill_buffer(PAPER);
  }

  // The actor is zeroed first because init_actor leaves flip, palette and depth_key as they were.
  // The frame must be set after init_actor, which resets it to -1.
  Actor actor_at(int frame, int x, int y, int z) {
    Actor a{};
    init_actor(&a);
    a.frame = frame;
    place_actor(&a, x, y, z);
    return a;
  }
};

TEST_F(Actors, InitAndPlaceTouchOnlyTheirFields) {
  Actor a{};
  a.flip = 1;
  a.palette = 7;
  a.depth_key = 1234;
  a.is_selected = 1;
  a.frame = 5;
  init_actor(&a);
  EXPECT_EQ(a.x, NOWHERE);
  EXPECT_EQ(a.y, NOWHERE);
  EXPECT_EQ(a.z, NOWHERE);
  EXPECT_EQ(a.frame, -1);
  EXPECT_EQ(a.is_selected, 0);
  EXPECT_EQ(a.flip, 1);
  EXPECT_EQ(a.palette, 7);
  EXPECT_EQ(a.depth_key, 1234);
  place_actor(&a, 40000, -3, 150);
  EXPECT_EQ(a.x, static_cast<int16_t>(40000));
  EXPECT_EQ(a.y, -3);
  EXPECT_EQ(a.z, 150);
  EXPECT_EQ(a.frame, -1);
}

TEST_F(Actors, NothingToDrawReturnsZeroAndChangesNoPixel) {
  const Actor hidden = actor_at(-1, 50, 0, 100);
  const Actor beyond_store = actor_at(FRAME_COUNT, 50, 0, 100);
  const Actor far_beyond = actor_at(1000000, 50, 0, 100);
  const Actor negative = actor_at(-2, 50, 0, 100);
  // The cast gives the null pointer the type of the others; without it the braced list has no
  // single element type.
  for (const Actor* a : {static_cast<const Actor*>(nullptr), &hidden, &beyond_store, &far_beyond, &negative}) {
    EXPECT_EQ(draw_actor(a), 0);
    EXPECT_EQ(draw_actor_plain(a), 0);
  }
  EXPECT_EQ(changed_pixels(), 0);
}

// The 10-pixel frame's right edge against the view's right edge, with the
// panel shown and hidden. Row 99 is the frame's bottom row (z 100).
TEST_F(Actors, ClippedAtTheRightEdgeOfTheView) {
  // At 278 the frame ends exactly on 287, the last column beside the panel; at 279 one column is
  // cut, and at 288 none is left. On the other side, -9 leaves one column and -10 none, which
  // turns the result to 0.
  const struct {
    int view;
    int scroll;
    int screen_x;
    int result;
    int first, last;
  } cases[] = {
      {288, 0, 278, 1, 278, 287},  {288, 0, 279, 1, 279, 287}, {288, 0, 288, 0, -1, -1},
      {288, 40, 287, 1, 287, 287}, {320, 0, 310, 1, 310, 319}, {320, 0, 311, 1, 311, 319},
      {320, 0, 320, 0, -1, -1},    {320, 0, -9, 1, 0, 0},      {320, 0, -10, 0, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "view " << c.view << " at " << c.screen_x);
    panel_hidden = c.view == FRAME_W;
    scroll_x = c.scroll;
    fill_buffer(PAPER);
    const Actor a = actor_at(PLAIN_10X4, c.scroll + c.screen_x, 0, 100);
    EXPECT_EQ(draw_actor(&a), c.result);
    EXPECT_EQ(drawn_columns(99), std::make_pair(c.first, c.last));
    EXPECT_EQ(drawn_columns(96), std::make_pair(c.first, c.last));
    EXPECT_EQ(drawn_columns(95), std::make_pair(-1, -1));
    EXPECT_EQ(drawn_columns(100), std::make_pair(-1, -1));
  }
}

TEST_F(Actors, MirroredSpriteLiesLeftOfItsPoint) {
  panel_hidden = 1;
  Actor a = actor_at(COLUMNS_10X4, 100, 0, 50);
  EXPECT_EQ(draw_actor(&a), 1);
  EXPECT_EQ(drawn_columns(49), std::make_pair(100, 109));
  EXPECT_EQ(px(100, 49), 1);
  EXPECT_EQ(px(109, 49), 10);

  fill_buffer(PAPER);
  // Mirroring turns the frame about the actor's x, not about its own middle: columns 100 to 109
  // become 90 to 99.
  a.flip = 1;
  EXPECT_EQ(draw_actor(&a), 1);
  EXPECT_EQ(drawn_columns(49), std::make_pair(90, 99));
  EXPECT_EQ(px(90, 49), 10);
  EXPECT_EQ(px(99, 49), 1);

  // A centred frame covers the same columns either way.
  for (int flip : {0, 1}) {
    fill_buffer(PAPER);
    Actor centred = actor_at(CENTRED_32X8, 200, 0, 80);
    centred.flip = static_cast<int8_t>(flip);
    draw_actor(&centred);
    EXPECT_EQ(drawn_columns(79), std::make_pair(184, 215)) << flip;
  }
}

// Frame row: 32 47 250 16 0 5. Palette 1 adds 16 to band 2, palette 2 adds
// 10 to band 15, palette 3 takes 20 from band 1 and adds 300 to band 0.
TEST_F(Actors, PaletteRemapAddsToEachBandModulo256) {
  // 250 lies in band 15, and 250 + 10 = 260 wraps to 4; 16 - 20 = -4 wraps to 252; 5 + 300 = 305
  // wraps to 49. Colour 0 stays paper even under palette 3, which has an entry for band 0, so
  // transparency goes by the colour before the remap. Palettes 200 and 255 have no table and
  // change nothing.
  const struct {
    int palette;
    bool plain;
    uint8_t colours[6];
  } cases[] = {
      {0, false, {32, 47, 250, 16, PAPER, 5}},   {1, false, {48, 63, 250, 16, PAPER, 5}},
      {2, false, {32, 47, 4, 16, PAPER, 5}},     {3, false, {32, 47, 250, 252, PAPER, 49}},
      {3, true, {32, 47, 250, 16, PAPER, 5}},    {200, false, {32, 47, 250, 16, PAPER, 5}},
      {255, false, {32, 47, 250, 16, PAPER, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "palette " << c.palette << (c.plain ? " plain" : ""));
    fill_buffer(PAPER);
    Actor a = actor_at(COLOURS_6X1, 20, 0, 10);
    a.palette = static_cast<uint8_t>(c.palette);
    EXPECT_EQ(c.plain ? draw_actor_plain(&a) : draw_actor(&a), 1);
    // The frame's y offset of 1 makes up for its height of 1, so z 10 gives row 10, not 9.
    for (int k = 0; k < 6; k++) EXPECT_EQ(px(20 + k, 10), c.colours[k]) << k;
  }
}

TEST_F(Actors, TallSpriteClippedAtBothScreenEdges) {
  const Actor a = actor_at(TALL_2X250, 30, 0, 210);  // rows -40 .. 209
  EXPECT_EQ(draw_actor(&a), 1);
  // Screen row 0 shows frame row 40, colour 41, and screen row 199 shows frame row 239, colour
  // 240. None of the visible colours equals PAPER, so the count below is exact.
  EXPECT_EQ(px(30, 0), 41);
  EXPECT_EQ(px(31, 199), 240);
  EXPECT_EQ(changed_pixels(), 2 * 200);
}

TEST_F(Actors, WhollyOutsideTheRowsReturnsZero) {
  // The frame's four rows end at y + z - 1. A sum of 1 leaves its last row on screen row 0, and
  // 203 its first row on 199; sums of 0 and 204 just miss.
  const struct {
    int y, z, result;
  } cases[] = {{0, 1, 1}, {0, 0, 0}, {-4, 4, 0}, {0, 203, 1}, {0, 204, 0}, {NOWHERE, NOWHERE, 0}};
  for (const auto& c : cases) {
    fill_buffer(PAPER);
    const Actor a = actor_at(PLAIN_10X4, 60, c.y, c.z);
    EXPECT_EQ(draw_actor(&a), c.result) << c.y << " " << c.z;
    EXPECT_EQ(changed_pixels() > 0, c.result == 1);
  }
}

// The screen column is worked out in 16 bits, like the position fields: a
// view scrolled 65536 pixels past an actor shows it again.
TEST_F(Actors, ScreenColumnWrapsInSixteenBits) {
  panel_hidden = 1;
  const Actor a = actor_at(CENTRED_32X8, 100, 0, 50);
  scroll_x = 50;
  EXPECT_EQ(draw_actor(&a), 1);
  EXPECT_EQ(drawn_columns(49), std::make_pair(34, 65));
  fill_buffer(PAPER);
  scroll_x = 65536 + 50;
  EXPECT_EQ(draw_actor(&a), 1);
  EXPECT_EQ(drawn_columns(49), std::make_pair(34, 65));
  // Half a turn away the column is 84 - 32818 = -32734, which fits in 16 bits and lies far left of
  // the view.
  scroll_x = 32768 + 50;
  EXPECT_EQ(draw_actor(&a), 0);
}

TEST_F(Actors, EmptyFrameDrawsNothing) {
  const Actor a = actor_at(EMPTY_0X0, 50, 0, 50);
  draw_actor(&a);
  EXPECT_EQ(changed_pixels(), 0);
}

std::vector<int> drawing_order() {
  std::vector<int> order;
  for (Actor* a : actor_order) order.push_back(static_cast<int>(a - actor_pool));
  return order;
}

TEST_F(Actors, SortOrdersByDepthThenPoolPlace) {
  for (int i = 0; i < ACTOR_POOL_SIZE; i++) actor_pool[i].z = static_cast<int16_t>((i * 7) % 5 * 10);
  actor_pool[4].z = NOWHERE;
  actor_pool[29].z = 150;
  actor_pool[0].z = 149;
  std::vector<int> want(ACTOR_POOL_SIZE);
  std::iota(want.begin(), want.end(), 0);
  // A stable sort on z alone keeps ties in pool order, so the expected order does not depend on
  // depth_key.
  std::stable_sort(want.begin(), want.end(), [](int a, int b) { return actor_pool[a].z < actor_pool[b].z; });

  // Whatever order the previous frame left, the result is the same.
  const std::vector<std::vector<int>> starts = {
      drawing_order(),
      std::vector<int>(want.rbegin(), want.rend()),
      {29, 0, 28, 1, 27, 2, 26, 3, 25, 4, 24, 5, 23, 6, 22, 7, 21, 8, 20, 9, 19, 10, 18, 11, 17, 12, 16, 13, 15, 14}};
  for (const auto& start : starts) {
    // This reads ACTOR_POOL_SIZE entries of each start, so the hand-written list of 30 must grow
    // with the pool.
    for (int i = 0; i < ACTOR_POOL_SIZE; i++) actor_order[i] = &actor_pool[start[i]];
    compute_depth_keys();
    sort_actors(actor_order, 0, ACTOR_POOL_SIZE - 1);
    EXPECT_EQ(drawing_order(), want);
  }
  // The key is z * 1000 plus the pool index, so z decides first and the index settles ties.
  EXPECT_EQ(actor_pool[29].depth_key, 150029);
  EXPECT_EQ(actor_pool[4].depth_key, -9999 * 1000 + 4);
}

TEST_F(Actors, PoolDrawsNearerActorsOverFartherOnes) {
  panel_hidden = 1;
  for (int i = 0; i < ACTOR_POOL_SIZE; i++) actor_pool[i].palette = 0;
  // Same z: the later pool actor covers the earlier one.
  actor_pool[3] = actor_at(COLOURS_6X1, 100, 0, 120);
  actor_pool[3].palette = 1;
  actor_pool[8] = actor_at(COLOURS_6X1, 100, 0, 120);
  // Nearer (z 150) covers farther (z 149) though earlier in the pool; the
  // farther one stands a row lower (y 1), so both cover row 150.
  actor_pool[10] = actor_at(COLOURS_6X1, 200, 0, 150);
  actor_pool[20] = actor_at(COLOURS_6X1, 200, 0, 149);
  actor_pool[20].palette = 1;
  actor_pool[20].y = 1;
  // The test neither computes keys nor sorts, so draw_actor_pool has to bring the order up to date
  // itself.
  draw_actor_pool();
  // Palette 1 would turn this pixel from 32 into 48, so 32 shows that the actor with palette 0 was
  // drawn last.
  EXPECT_EQ(px(100, 120), 32);
  EXPECT_EQ(px(200, 150), 32);
}

}  // namespace
}  // namespace grimlot
