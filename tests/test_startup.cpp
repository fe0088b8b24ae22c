// Start-up on the generated demo assets, and every way it can refuse them.
#include <allegro.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "demo_assets/demo_assets.h"
#include "level/level.h"
#include "level/tileset.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

using ::testing::HasSubstr;

class StartUpTest : public DemoAssetsTest {
 protected:
  // Runs the start-up steps that need no display; returns what they printed.
  std::string start(int* started) {
    ::testing::internal::CaptureStdout();
    *started = load_start_up_assets();
    return ::testing::internal::GetCapturedStdout();
  }
};

void write_pcx(const char* name, int w, int h) {
  BITMAP* image = create_bitmap_ex(8, w, h);
  clear_to_color(image, 3);
  PALETTE palette = {};
  save_pcx(name, image, palette);
  destroy_bitmap(image);
}

void cut_file(const char* name, size_t size) {
  std::vector<uint8_t> bytes = read_bytes(name);
  bytes.resize(size);
  write_bytes(name, bytes);
}

TEST_F(StartUpTest, TheDemoAssetsGiveTheStartUpLevel) {
  int started = 0;
  const std::string out = start(&started);
  ASSERT_EQ(started, 1) << out;
  EXPECT_THAT(out, HasSubstr("Memory for level allocated.\n"));
  EXPECT_EQ(level.rows, 13);
  EXPECT_EQ(level.length, 20);
  EXPECT_STREQ(level.tile_set_name, "KVBLOX1.PCX");
  EXPECT_STREQ(level.next_scene_name, "END");
  EXPECT_STREQ(level.background_name, "DEFAULTB.PCX");
  EXPECT_EQ(level.start_x, 32);
  EXPECT_EQ(level.walk_to_x, 360);
  EXPECT_EQ(level.bottom_end_z, 199);
  EXPECT_EQ(level.trigger_points[99].x, FREE_TRIGGER_X);
  EXPECT_EQ(cursor_actor.frame, CURSOR_FRAME);
  EXPECT_STREQ(status_message, BANNER);
  EXPECT_STREQ(map_name, "");
  ASSERT_NE(double_buffer, nullptr);
  EXPECT_EQ(double_buffer->w, 320);
  const std::vector<uint8_t> modes = read_bytes("kvblox1.tra");
  EXPECT_EQ(std::vector<uint8_t>(tile_set.tile_modes, tile_set.tile_modes + TILE_COUNT), modes);
}

TEST_F(StartUpTest, AMissingDrawModeFileLeavesEveryTileOpaque) {
  std::remove("kvblox1.tra");
  int started = 0;
  start(&started);
  ASSERT_EQ(started, 1);
  for (int t = 0; t < TILE_COUNT; t++) ASSERT_EQ(tile_set.tile_modes[t], TILE_OPAQUE) << t;
}

TEST_F(StartUpTest, NamesThatDifferOnlyInCaseAreFound) {
  std::rename("KVBLOX1.PCX", "kvblox1.pcx");
  std::rename("grimlot.dat", "GRIMLOT.DAT");
  int started = 0;
  const std::string out = start(&started);
  EXPECT_EQ(started, 1) << out;
}

TEST_F(StartUpTest, AnAssetThatCannotBeUsedEndsStartUpWithOneLineNamingIt) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* line;
  } cases[] = {
      {"no datafile", [] { std::remove("grimlot.dat"); }, "Error: grimlot.dat not found.\n"},
      {"a datafile of rubbish",
       [] {
         write_bytes("grimlot.dat", {'s', 'l', 'h', '.', 1, 2});
       },
       "Error: grimlot.dat cannot be read.\n"},
      {"a datafile of its header only", [] { cut_file("grimlot.dat", 12); }, "Error: grimlot.dat is damaged.\n"},
      {"a datafile cut inside a property", [] { cut_file("grimlot.dat", 30); }, "Error: grimlot.dat is damaged.\n"},
      {"a datafile cut inside the font", [] { cut_file("grimlot.dat", read_bytes("grimlot.dat").size() - 1); },
       "Error: grimlot.dat is damaged.\n"},
      {"a datafile cut at half", [] { cut_file("grimlot.dat", read_bytes("grimlot.dat").size() / 2); },
       "Error: grimlot.dat is damaged.\n"},
      {"a datafile whose object sizes disagree",
       [] {
         std::vector<uint8_t> bytes = read_bytes("grimlot.dat");
         bytes[8 + 4 + 12 + 11 + 4 + 3] += 1;  // the first object's stored size
         write_bytes("grimlot.dat", bytes);
       },
       "Error: grimlot.dat is damaged.\n"},
      {"no background", [] { std::remove("DEFAULTB.PCX"); }, "Error: DEFAULTB.PCX not found.\n"},
      {"a background of rubbish",
       [] {
         write_bytes("DEFAULTB.PCX", {10, 5, 1});
       },
       "Error: DEFAULTB.PCX cannot be read.\n"},
      {"no tile set", [] { std::remove("KVBLOX1.PCX"); }, "Error: KVBLOX1.PCX not found.\n"},
      {"a small tile set", [] { write_pcx("KVBLOX1.PCX", 256, 128); },
       "Error: KVBLOX1.PCX is smaller than 256 x 256.\n"},
      {"no font", [] { std::remove("kvfonts1.pcx"); }, "Error: kvfonts1.pcx not found.\n"},
      {"a small font", [] { write_pcx("kvfonts1.pcx", 200, 32); }, "Error: kvfonts1.pcx is smaller than 208 x 32.\n"},
      {"a tile set cut short", [] { cut_file("KVBLOX1.PCX", 1000); }, "Error: KVBLOX1.PCX is damaged.\n"},
      {"a background cut inside its palette", [] { cut_file("DEFAULTB.PCX", read_bytes("DEFAULTB.PCX").size() - 100); },
       "Error: DEFAULTB.PCX is damaged.\n"},
      {"a font cut short", [] { cut_file("kvfonts1.pcx", read_bytes("kvfonts1.pcx").size() / 2); },
       "Error: kvfonts1.pcx is damaged.\n"},
      {"no sprite frames", [] { std::remove("grimlots.kff"); }, "Error: grimlots.kff not found.\n"},
      {"short sprite frames",
       [] {
         std::vector<uint8_t> bytes = read_bytes("grimlots.kff");
         bytes.resize(bytes.size() - 1);
         write_bytes("grimlots.kff", bytes);
       },
       "Error: grimlots.kff is shorter than its frames say.\n"},
      {"too many frames",
       [] {
         std::vector<uint8_t> bytes = read_bytes("grimlots.kff");
         bytes[0] = 1001 >> 8;
         bytes[1] = 1001 & 0xFF;
         write_bytes("grimlots.kff", bytes);
       },
       "Error: grimlots.kff holds more than 1000 frames.\n"},
  };
  for (const Case& c : cases) {
    ScratchDir fresh;
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(demo::generate_demo_assets("."));
    ::testing::internal::GetCapturedStdout();
    c.damage();
    int started = 1;
    const std::string out = start(&started);
    EXPECT_EQ(started, 0) << c.what;
    EXPECT_THAT(out, HasSubstr(c.line)) << c.what;
  }
}

// Start-up through the platform: the display with the scale asked for, the
// screen's palette, the cleared screen.
TEST_F(StartUpTest, TheScreenShowsTheTileSetsPaletteWithColourZeroBlack) {
  // A tile set whose colour 0 is not black.
  PALETTE tile_set_palette;
  BITMAP* image = load_pcx("KVBLOX1.PCX", tile_set_palette);
  ASSERT_NE(image, nullptr);
  tile_set_palette[0] = RGB{63, 0, 63, 0};
  ASSERT_EQ(save_pcx("KVBLOX1.PCX", image, tile_set_palette), 0);
  destroy_bitmap(image);

  ::testing::internal::CaptureStdout();
  const int started = start_editor(2);
  const std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(started, 1) << out;
  EXPECT_EQ(display_scale_asked(), 2);
  ASSERT_NE(saved_screen, nullptr);
  EXPECT_EQ(saved_screen->w, 320);
  EXPECT_EQ(screen_clear_calls(), 1);
  const std::vector<RGB>& shown = screen_palette();
  ASSERT_EQ(shown.size(), 256u);
  EXPECT_EQ((std::vector<int>{shown[0].r, shown[0].g, shown[0].b}), (std::vector<int>{0, 0, 0}));
  for (int i = 1; i < 256; i++) {
    EXPECT_EQ(shown[i].r, tile_set_palette[i].r) << i;
    EXPECT_EQ(shown[i].g, tile_set_palette[i].g) << i;
    EXPECT_EQ(shown[i].b, tile_set_palette[i].b) << i;
  }
  EXPECT_EQ(level_palette[0].r, 63) << "the level's palette keeps the image's colour 0";
}

// The window's screen takes the desktop's colour depth, which becomes
// Allegro's current depth; the images loaded after it opens (a map names
// its tile set and background) and the datafile's bitmaps still keep their
// 8-bit colour indices.
TEST_F(StartUpTest, ImagesStayEightBitWhateverTheScreensDepth) {
  struct BackToEightBit {
    ~BackToEightBit() { set_color_depth(8); }
  } restore;
  for (const int depth : {15, 16, 24, 32}) {
    set_color_depth(depth);
    int started = 0;
    const std::string out = start(&started);
    ASSERT_EQ(started, 1) << "depth " << depth << ": " << out;
    EXPECT_EQ(load_tile_set("KVBLOX1.PCX", level_palette), nullptr) << "depth " << depth;
    ASSERT_EQ(load_background("DEFAULTB.PCX"), nullptr) << "depth " << depth;
    EXPECT_EQ(bitmap_color_depth(background_image), 8) << "depth " << depth;
    for (const int object : {DATAFILE_MARKER_LEFT, DATAFILE_MARKER_BELOW, DATAFILE_POINTER})
      EXPECT_EQ(bitmap_color_depth(static_cast<BITMAP*>(game_datafile[object].dat)), 8)
          << "depth " << depth << ", object " << object;
  }
}

TEST_F(StartUpTest, ADisplayThatCannotBeOpenedEndsStartUpWithOneLine) {
  refuse_display("Could not set a 320 x 200 graphics mode: no display");
  ::testing::internal::CaptureStdout();
  const int started = start_editor(0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(started, 0);
  EXPECT_THAT(out, HasSubstr("Error: Could not set a 320 x 200 graphics mode: no display\n"));
  EXPECT_EQ(display_scale_asked(), 0);
  EXPECT_TRUE(screen_palette().empty());
  EXPECT_EQ(screen_clear_calls(), 0);
}

// Room is left for the window's frame, its title bar and the desktop's
// panels: the window takes at most 95% of the desktop's width and 90% of
// its height.
TEST(WindowScale, TheLargestWholeFactorThatLeavesRoomOnTheDesktopUpToFour) {
  struct Case {
    int w, h, scale;
  } cases[] = {{1920, 1080, 4}, {1348, 889, 4}, {1347, 889, 3}, {1348, 888, 3}, {1280, 800, 3},
               {1280, 1024, 3}, {1024, 768, 3}, {674, 445, 2},  {673, 445, 1},  {674, 444, 1},
               {640, 400, 1},   {320, 200, 1},  {100, 100, 1}};
  for (const Case& c : cases) EXPECT_EQ(pick_scale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

TEST(Arguments, AScaleFromOneToFourOrABadArgumentNamedBeforeTheUsage) {
  const char* const USAGE = "Usage: grimlot-editor [--scale N]   (N from 1 to 4)\n";
  struct Case {
    std::vector<const char*> args;
    int ok, scale;
    std::string error;
  } cases[] = {
      {{}, 1, 0, ""},
      {{"--scale", "1"}, 1, 1, ""},
      {{"--scale", "4"}, 1, 4, ""},
      {{"--scale", "x"}, 0, 0, "grimlot-editor: bad scale 'x'\n"},
      {{"--scale", "5"}, 0, 0, "grimlot-editor: bad scale '5'\n"},
      {{"--scale", "0"}, 0, 0, "grimlot-editor: bad scale '0'\n"},
      {{"--scale", "2x"}, 0, 0, "grimlot-editor: bad scale '2x'\n"},
      {{"--scale", ""}, 0, 0, "grimlot-editor: bad scale ''\n"},
      {{"--scale", "99999999999999999999"}, 0, 0, "grimlot-editor: bad scale '99999999999999999999'\n"},
      {{"--scale"}, 0, 0, "grimlot-editor: --scale needs a number\n"},
      {{"-s", "2"}, 0, 0, "grimlot-editor: bad argument '-s'\n"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"grimlot-editor"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    int scale = -1;
    ::testing::internal::CaptureStderr();
    const int ok = read_arguments(static_cast<int>(argv.size()), argv.data(), &scale);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string what = c.args.empty() ? "no argument" : c.args.back();
    EXPECT_EQ(ok, c.ok) << what;
    if (ok) {
      EXPECT_EQ(scale, c.scale) << what;
      EXPECT_EQ(err, "") << what;
    } else {
      EXPECT_EQ(err, c.error + USAGE) << what;
    }
  }
}

// --help is no bad argument: the usage goes to standard output, and the
// caller ends with status 0 without starting the editor.
TEST(Arguments, HelpPrintsTheUsageOnStandardOutput) {
  const std::vector<std::vector<const char*>> cases = {{"--help"}, {"--scale", "2", "--help"}, {"--help", "-s"}};
  for (const std::vector<const char*>& args : cases) {
    std::vector<const char*> argv{"grimlot-editor"};
    argv.insert(argv.end(), args.begin(), args.end());
    int scale = -1;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int asked = read_arguments(static_cast<int>(argv.size()), argv.data(), &scale);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(asked, ARGUMENTS_HELP) << args.back();
    EXPECT_EQ(out, "Usage: grimlot-editor [--scale N]   (N from 1 to 4)\n") << args.back();
    EXPECT_EQ(err, "") << args.back();
  }
}

}  // namespace
}  // namespace grimlot::testing
