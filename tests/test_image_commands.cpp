// C, B and their Shift forms in a scratch folder: after each outcome the
// names, the tiles, their draw modes and the background are checked.
#include "modes/image_commands.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/editing_pass.h"
#include "level/level.h"
#include "level/tileset.h"
#include "shell/editor_state.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Turns the message into a string so that EXPECT_EQ compares the text and not addresses.
std::string status() { return status_message; }

// An 8-bit PCX of one colour whose palette is all bright green, unlike any
// palette the screen holds.
void write_pcx(const char* name, int w, int h, int colour) {
  BITMAP* image = create_bitmap_ex(8, w, h);
  clear_to_color(image, colour);
  PALETTE palette;
  for (int i = 0; i < 256; i++) palette[i] = RGB{0, 63, 0, 0};
  // A failed ASSERT_EQ returns from this helper only, and the calling test goes on. Helpers that
  // use it must return void.
  ASSERT_EQ(save_pcx(name, image, palette), 0);
  destroy_bitmap(image);
}

void write_deep_pcx(const char* name) {
  // 256 x 256 is large enough for a tile set, so only the colour depth can be the cause when this
  // image is refused.
  BITMAP* image = create_bitmap_ex(24, 256, 256);
  clear_to_color(image, makecol24(255, 0, 0));
  PALETTE palette;
  ASSERT_EQ(save_pcx(name, image, palette), 0);
  destroy_bitmap(image);
}

class ImageCommandTest : public EditorTest {
 protected:
  // As a member it exists before SetUp writes its files and lasts until the test is over.
  ScratchDir dir;
  PALETTE screen_palette;
  Bytes tiles_before;
  Bytes modes_before;
  BITMAP* background_before = nullptr;

  void SetUp() override {
    EditorTest::SetUp();
    PALETTE grey;
    for (int i = 0; i < 256; i++)
      grey[i] = RGB{static_cast<unsigned char>(i / 4), static_cast<unsigned char>(i / 4),
                    static_cast<unsigned char>(i / 4), 0};
    // The screen is grey while the image files carry green, so a command that put an image's
    // palette on screen would be noticed. i / 4 keeps the levels within 0..63.
    set_palette(grey);
    get_palette(screen_palette);
    // Neither of the modes that a successful load gives here, so both outcomes are a visible
    // change.
    std::memset(tile_set.tile_modes, TILE_MASKED, sizeof tile_set.tile_modes);
    write_pcx("CAVE.PCX", 256, 256, 40);
    write_pcx("ROCK.PCX", 300, 260, 41);
    // One byte for each tile. CAVE.PCX gets no such file, which gives the two cases of the loading
    // test.
    write_bytes("ROCK.TRA", Bytes(TILE_COUNT, TILE_SEE_THROUGH));
    write_pcx("SKY.PCX", 400, 200, 42);
    // One row short of the 256 a tile set needs.
    write_pcx("SMALL.PCX", 256, 255, 43);
    write_deep_pcx("DEEP.PCX");
    // Seven bytes end well before the 128-byte header of a PCX file does.
    write_bytes("BROKEN.PCX", {10, 5, 1, 8, 0, 0, 0});
    // Cut inside the image data, and inside the palette: load_pcx alone
    // takes both.
    Bytes cut = read_bytes("CAVE.PCX");
    cut.resize(1000);
    write_bytes("BAD1.PCX", cut);
    cut = read_bytes("SKY.PCX");
    // The 768 palette bytes close the file, so taking off 100 cuts into them and leaves the image
    // data whole.
    cut.resize(cut.size() - 100);
    write_bytes("BAD2.PCX", cut);
    // Comes last, so that the snapshot holds the masked modes set above.
    remember();
  }
  void remember() {
    tiles_before.assign(tile_set.tile_pixels, tile_set.tile_pixels + sizeof tile_set.tile_pixels);
    modes_before.assign(tile_set.tile_modes, tile_set.tile_modes + sizeof tile_set.tile_modes);
    // Only the pointer is kept: the checks ask whether the same bitmap is still in use, not
    // whether its pixels are equal.
    background_before = background_image;
  }
  Bytes tiles() const { return Bytes(tile_set.tile_pixels, tile_set.tile_pixels + sizeof tile_set.tile_pixels); }
  Bytes modes() const { return Bytes(tile_set.tile_modes, tile_set.tile_modes + sizeof tile_set.tile_modes); }
  void expect_tiles_and_modes_kept(const std::string& what) {
    EXPECT_EQ(tiles(), tiles_before) << what;
    EXPECT_EQ(modes(), modes_before) << what;
  }
  void expect_screen_colours_kept() {
    PALETTE now;
    get_palette(now);
    EXPECT_EQ(std::memcmp(now, screen_palette, sizeof now), 0);
  }
  // The question frame, a frame before the first key and after each other
  // key, the pass of the Enter test, and one for a message shown at once.
  void type_name(const std::string& text) {
    queue_text(text.c_str());
    queue_typed({13});
    add_passes(static_cast<int>(text.size()) + 4, PassInput{});
  }
};

TEST_F(ImageCommandTest, ANewTileSetBringsItsTilesAndDrawModes) {
  struct Case {
    const char* typed;
    const char* name;
    int colour;
    int mode;
  } cases[] = {
      {"cave.pcx", "CAVE.PCX", 40, TILE_OPAQUE},       // no CAVE.TRA: every mode 1
      {"rock.pcx", "ROCK.PCX", 41, TILE_SEE_THROUGH},  // a larger image; ROCK.TRA
  };
  for (const Case& c : cases) {
    // The frames pile up over the cases, so each case counts from where the last one ended.
    const size_t frames_before = shown_frames().size();
    type_name(c.typed);
    change_tile_set();
    // For cave.pcx this is 8 + 3 = 11: the question, nine prompt frames and the message. type_name
    // queues one pass more, because the pass that takes Enter shows no frame.
    EXPECT_EQ(shown_frames().size() - frames_before, std::strlen(c.typed) + 3)
        << "question, prompt frames, then the message at once";
    EXPECT_EQ(status(), std::string("LOADED TILE SET ") + c.name + ".");
    EXPECT_STREQ(level.tile_set_name, c.name);
    // The second case starts from the tiles and modes of the first, so both have to be replaced in
    // full; a remainder of colour 40 would fail it.
    EXPECT_EQ(tiles(), Bytes(sizeof tile_set.tile_pixels, static_cast<uint8_t>(c.colour))) << c.name;
    EXPECT_EQ(modes(), Bytes(TILE_COUNT, static_cast<uint8_t>(c.mode))) << c.name;
    EXPECT_EQ(background_image, background_before) << c.name;
    expect_screen_colours_kept();
  }
  show_tile_set();
  EXPECT_EQ(status(), "TILE SET IS ROCK.PCX.");
}

TEST_F(ImageCommandTest, ATileSetThatIsNotTakenLeavesNameTilesAndModes) {
  struct Case {
    const char* typed;
    const char* message;
  } cases[] = {
      {"", "CHANGE TILE SET CANCELLED."},
      {"none.pcx", "TILE SET NONE.PCX NOT FOUND."},
      {"broken.pcx", "TILE SET BROKEN.PCX CAN'T BE USED."},
      {"small.pcx", "TILE SET SMALL.PCX CAN'T BE USED."},
      {"deep.pcx", "TILE SET DEEP.PCX CAN'T BE USED."},
      {"bad1.pcx", "TILE SET BAD1.PCX CAN'T BE USED."},
      {"bad2.pcx", "TILE SET BAD2.PCX CAN'T BE USED."},
  };
  // The cases share one state and each must leave it as it was, so the name and the snapshot from
  // SetUp hold for all of them. An image has to be judged before its first pixel is copied, or a
  // cut file would leave a half-changed tile set.
  for (const Case& c : cases) {
    type_name(c.typed);
    change_tile_set();
    EXPECT_EQ(status(), c.message);
    EXPECT_STREQ(level.tile_set_name, "KVBLOX1.PCX") << c.typed;
    expect_tiles_and_modes_kept(c.typed);
    EXPECT_EQ(background_image, background_before) << c.typed;
    expect_screen_colours_kept();
  }
  show_tile_set();
  EXPECT_EQ(status(), "TILE SET IS KVBLOX1.PCX.");
}

TEST_F(ImageCommandTest, ANewBackgroundNeverTouchesTheTiles) {
  type_name("sky.pcx");
  change_background();
  EXPECT_EQ(status(), "LOADED BACKGROUND SKY.PCX.");
  EXPECT_STREQ(level.background_name, "SKY.PCX");
  ASSERT_NE(background_image, nullptr);
  // The default background is 640 wide, so 400 can only be the new image.
  EXPECT_EQ(background_image->w, 400);
  EXPECT_EQ(background_image->line[100][300], 42);
  EXPECT_STREQ(level.tile_set_name, "KVBLOX1.PCX");
  expect_tiles_and_modes_kept("sky");
  expect_screen_colours_kept();
  show_background();
  EXPECT_EQ(status(), "BACKGROUND IS SKY.PCX.");
  // The next frame draws the new background: tile 0 is see-through with
  // transparency on.
  level.transparency = 1;
  tile_set.tile_modes[0] = TILE_SEE_THROUGH;
  // A pass without keys, so editing_pass has no command to run and the frame shows just the effect
  // of the new background.
  add_pass(PassInput{});
  editing_pass();
  EXPECT_EQ(shown_frames().back().at(10, 100), 42);
}

TEST_F(ImageCommandTest, ABackgroundThatIsNotTakenLeavesNameAndImage) {
  struct Case {
    const char* typed;
    const char* message;
  } cases[] = {
      {"", "CHANGE BACKGROUND CANCELLED."},
      {"none.pcx", "IMAGE NONE.PCX NOT FOUND."},
      {"broken.pcx", "IMAGE BROKEN.PCX CAN'T BE USED."},
      {"deep.pcx", "IMAGE DEEP.PCX CAN'T BE USED."},
      {"bad1.pcx", "IMAGE BAD1.PCX CAN'T BE USED."},
      {"bad2.pcx", "IMAGE BAD2.PCX CAN'T BE USED."},
  };
  // No case is refused for its size: SKY.PCX has only 200 rows and is taken as a background, while
  // a tile set with 255 rows is not.
  for (const Case& c : cases) {
    type_name(c.typed);
    change_background();
    EXPECT_EQ(status(), c.message);
    EXPECT_STREQ(level.background_name, "DEFAULTB.PCX") << c.typed;
    EXPECT_EQ(background_image, background_before) << c.typed;
    // Reads through the kept pointer too, so the bitmap behind it is looked at and not just its
    // address.
    EXPECT_EQ(background_image->w, 640) << c.typed;
    expect_tiles_and_modes_kept(c.typed);
  }
  show_background();
  EXPECT_EQ(status(), "BACKGROUND IS DEFAULTB.PCX.");
}

TEST_F(ImageCommandTest, TheShiftKeysShowTheNamesAndThePlainKeysAsk) {
  struct Case {
    std::vector<int> keys;
    const char* message;
  } cases[] = {
      {{KEY_C, KEY_LSHIFT}, "TILE SET IS KVBLOX1.PCX."},
      {{KEY_B, KEY_RSHIFT}, "BACKGROUND IS DEFAULTB.PCX."},
      {{KEY_X, KEY_LSHIFT}, "NEXT SCENE IS END."},
      {{KEY_C}, "CHANGE TILE SET CANCELLED."},
      {{KEY_B}, "CHANGE BACKGROUND CANCELLED."},
      {{KEY_X}, "CHANGE NEXT SCENE CANCELLED."},
      {{KEY_N}, "MINIMUM LEVEL LENGTH IS 20 BLOCKS."},
      {{KEY_R}, "RESIZE LEVEL CANCELLED."},
      {{KEY_J}, "JUMPED TO X=0."},
  };
  for (const Case& c : cases) {
    reset_world();
    add_pass(PassInput{c.keys});
    // Enter alone is an empty answer. C, B, X and R take it as a cancel, while J still jumps, to
    // X=0, and N replies with the least length it accepts.
    queue_typed({13});
    // The same count as type_name gives for an empty text: 0 + 4.
    add_passes(4, PassInput{});
    editing_pass();
    EXPECT_EQ(status(), c.message);
  }
}

}  // namespace
}  // namespace grimlot::testing
