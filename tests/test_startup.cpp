// Start-up on the generated demo assets, and every way it can refuse them.
#include <allegro.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "demo_assets/demo_assets.h"
#include "grimlot_version.h"
#include "level/level.h"
#include "level/map_file.h"
#include "level/tileset.h"
#include "platform/platform.h"
#include "app/arguments.h"
#include "app/editing_pass.h"
#include "shell/editor_state.h"
#include "shell/undo.h"
#include "shell/unsaved_work.h"
#include "support/fixtures.h"
#include "support/recovery_copies.h"
#include "support/level_samples.h"
#include "support/scripted_platform.h"

namespace grimlot::testing {
namespace {

using ::testing::HasSubstr;

// Works in a folder of generated demo assets, so a test can remove, rename or damage files there
// before it calls start.
class StartUpTest : public DemoAssetsTest {
 protected:
  // Runs the start-up steps that need no display; returns what they printed.
  std::string start(int* started) {
    ::testing::internal::CaptureStdout();
    *started = load_start_up_assets();
    // Reading the text also ends the capture. Googletest allows one standard output capture at a
    // time, so a caller must finish its own before it calls start.
    return ::testing::internal::GetCapturedStdout();
  }
};

// The depth is given as 8 so that the image does not depend on Allegro's current colour depth. The
// contents do not matter to the callers, which only need a valid image of the wrong size.
void write_pcx(const char* name, int w, int h) {
  BITMAP* image = create_bitmap_ex(8, w, h);
  clear_to_color(image, 3);
  PALETTE palette = {};
  save_pcx(name, image, palette);
  destroy_bitmap(image);
}

// Keeps the first size bytes. A size beyond the file's end would pad it with zeros instead, so
// callers pass a smaller one.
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
  // The last trigger slot must be marked free, which shows that the marking reaches the end of the
  // table.
  EXPECT_EQ(level.trigger_points[99].x, FREE_TRIGGER_X);
  EXPECT_EQ(cursor_actor.frame, CURSOR_FRAME);
  EXPECT_STREQ(status_message, BANNER);
  EXPECT_STREQ(map_name, "");
  ASSERT_NE(double_buffer, nullptr);
  EXPECT_EQ(double_buffer->w, 320);
  const std::vector<uint8_t> modes = read_bytes("kvblox1.tra");
  // Both sides are compared as whole vectors, so the file must hold exactly TILE_COUNT bytes, one
  // mode for each tile.
  EXPECT_EQ(std::vector<uint8_t>(tile_set.tile_modes, tile_set.tile_modes + TILE_COUNT), modes);
}

TEST_F(StartUpTest, AMissingDrawModeFileLeavesEveryTileOpaque) {
  // The draw mode file is optional: without it the start succeeds and each tile falls back to
  // TILE_OPAQUE.
  std::remove("kvblox1.tra");
  int started = 0;
  start(&started);
  ASSERT_EQ(started, 1);
  for (int t = 0; t < TILE_COUNT; t++) ASSERT_EQ(tile_set.tile_modes[t], TILE_OPAQUE) << t;
}

TEST_F(StartUpTest, NamesThatDifferOnlyInCaseAreFound) {
  // One name goes from capitals to small letters and the other the opposite way, so a lookup that
  // tries just one fixed case would miss one of them.
  std::rename("KVBLOX1.PCX", "kvblox1.pcx");
  std::rename("grimlot.dat", "GRIMLOT.DAT");
  int started = 0;
  const std::string out = start(&started);
  EXPECT_EQ(started, 1) << out;
}

// The font's one range: no glyphs, one range, its flag, first and last
// character; the last set to these four bytes.
void change_datafile_font_range_end(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  // The range is found by its bytes rather than by a fixed offset, so the font may move within the
  // datafile. The bytes b0 to b3 are written in file order, high byte first: 0x00, 0x00, 0x0F,
  // 0xFF makes the last character 4095.
  std::vector<uint8_t> bytes = read_bytes("grimlot.dat");
  const uint8_t range_start[] = {0, 0, 0, 1, 8};
  const auto at = std::search(bytes.begin(), bytes.end(), std::begin(range_start), std::end(range_start));
  ASSERT_NE(at, bytes.end());
  // Skips the five bytes matched and the four of the range's first character.
  const size_t last = static_cast<size_t>(at - bytes.begin()) + 5 + 4;
  bytes[last] = b0;
  bytes[last + 1] = b1;
  bytes[last + 2] = b2;
  bytes[last + 3] = b3;
  write_bytes("grimlot.dat", bytes);
}

// Each case damages one asset in a fresh set and expects the start to return 0. The expected text
// includes the "Error: " prefix and the line's end, so the message must name the right file and
// say nothing more on that line. A missing file, an unreadable one, a damaged one and one of the
// wrong size each have their own wording.
TEST_F(StartUpTest, AnAssetThatCannotBeUsedEndsStartUpWithOneLineNamingIt) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* line;
  } cases[] = {
      {"no datafile", [] { std::remove("grimlot.dat"); }, "Error: grimlot.dat not found.\n"},
      {"a datafile of rubbish",
       [] {
         // The file ends after six bytes, before the 12-byte header is complete, and is reported
         // as unreadable. The next case keeps those 12 bytes and loses the rest, which is reported
         // as damage.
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
         // The sum walks the file to the first object: 8 + 4 + 12 + 11 = 35 is where its type
         // starts, 39 its stored size and 43 its unpacked size. Adding 3 reaches offset 42, the
         // low byte of the stored size, so that size changes while the unpacked size stays.
         bytes[8 + 4 + 12 + 11 + 4 + 3] += 1;  // the first object's stored size
         write_bytes("grimlot.dat", bytes);
       },
       "Error: grimlot.dat is damaged.\n"},
      {"a font range that ends far past Unicode", [] { change_datafile_font_range_end(0x7F, 0xFF, 0xFF, 0xF0); },
       "Error: grimlot.dat is damaged.\n"},
      {"a font range of more glyphs than its object holds",
       [] { change_datafile_font_range_end(0x00, 0x00, 0x0F, 0xFF); }, "Error: grimlot.dat is damaged.\n"},
      {"a bitmap packed on its own, which cannot be walked unpacked",
       [] {
         std::vector<uint8_t> bytes = read_bytes("grimlot.dat");
         // Offset 43 is the high byte of the unpacked size. Setting its top bit turns the signed
         // 32-bit number negative.
         bytes[8 + 4 + 12 + 11 + 4 + 4] = 0xFF;  // the first object's unpacked size, now negative
         write_bytes("grimlot.dat", bytes);
       },
       "Error: grimlot.dat is damaged.\n"},
      {"an object of a kind Allegro has no loader for",
       [] {
         std::vector<uint8_t> bytes = read_bytes("grimlot.dat");
         // Four bytes of 0xFF at offsets 35 to 38 read as -1, the value of DAT_END, which Allegro
         // uses to mark the end of an object list.
         for (size_t i = 0; i < 4; i++) bytes[8 + 4 + 12 + 11 + i] = 0xFF;  // the first object's type: DAT_END
         write_bytes("grimlot.dat", bytes);
       },
       "Error: grimlot.dat is damaged.\n"},
      {"a bitmap wider than its object",
       [] {
         std::vector<uint8_t> bytes = read_bytes("grimlot.dat");
         // Offset 47 is where the object's own data starts. Two bytes further, at 49, is the high
         // byte of the bitmap's width, so the width no longer fits the pixels stored.
         bytes[8 + 4 + 12 + 11 + 4 + 4 + 4 + 2] = 0xFF;  // the first bitmap's width, high byte
         write_bytes("grimlot.dat", bytes);
       },
       "Error: grimlot.dat is damaged.\n"},
      {"no background", [] { std::remove("DEFAULTB.PCX"); }, "Error: DEFAULTB.PCX not found.\n"},
      {"a background of rubbish",
       [] {
         // A PCX header takes 128 bytes, so three bytes cannot hold one.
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
         // One byte less is enough, as the parser needs the tables after the frames complete. The
         // parser's text is in capitals, while the start-up line shows it in small letters after
         // the file name.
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
    // Generates the whole set anew for each case, so that the damage of one case cannot cause the
    // error expected of the next. The generator's own output is captured and dropped before start
    // captures again.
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
  // Allegro's palette components run from 0 to 63, so this is a full magenta. With a black colour
  // 0 the test could not tell a forced black from a plain copy of the palette.
  tile_set_palette[0] = RGB{63, 0, 63, 0};
  ASSERT_EQ(save_pcx("KVBLOX1.PCX", image, tile_set_palette), 0);
  destroy_bitmap(image);

  ::testing::internal::CaptureStdout();
  const int started = start_editor(2);
  const std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(started, 1) << out;
  // The scripted platform records what start-up asked of the display, so the scale, the palette
  // and the number of clears can be checked without a real window.
  EXPECT_EQ(display_scale_asked(), 2);
  ASSERT_NE(saved_screen, nullptr);
  EXPECT_EQ(saved_screen->w, 320);
  EXPECT_EQ(screen_clear_calls(), 1);
  const std::vector<RGB>& shown = screen_palette();
  ASSERT_EQ(shown.size(), 256u);
  EXPECT_EQ((std::vector<int>{shown[0].r, shown[0].g, shown[0].b}), (std::vector<int>{0, 0, 0}));
  // Starts at 1 because colour 0 is meant to differ from the file; the other 255 must arrive
  // unchanged.
  for (int i = 1; i < 256; i++) {
    EXPECT_EQ(shown[i].r, tile_set_palette[i].r) << i;
    EXPECT_EQ(shown[i].g, tile_set_palette[i].g) << i;
    EXPECT_EQ(shown[i].b, tile_set_palette[i].b) << i;
  }
  // The black is put into what the screen is given, not into the level's palette, which must keep
  // the 63 read from the file.
  EXPECT_EQ(level_palette[0].r, 63) << "the level's palette keeps the image's colour 0";
}

// The window's screen takes the desktop's colour depth, which becomes
// Allegro's current depth; the images loaded after it opens (a map names
// its tile set and background) and the datafile's bitmaps still keep their
// 8-bit colour indices.
TEST_F(StartUpTest, ImagesStayEightBitWhateverTheScreensDepth) {
  // Resets the depth in a destructor because a failing ASSERT returns from the test at once.
  // Without it, a failure at depth 16, say, would leave that depth set for later tests in the same
  // process.
  struct BackToEightBit {
    ~BackToEightBit() { set_color_depth(8); }
  } restore;
  for (const int depth : {15, 16, 24, 32}) {
    // Set before start, so that the start-up images and the datafile are already read under this
    // depth, and the two loads below repeat it for images named by a map.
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
  // The reason given here must come out unchanged, between "Error: " and the line's end.
  refuse_display("Could not set a 320 x 200 graphics mode: no display");
  ::testing::internal::CaptureStdout();
  const int started = start_editor(0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(started, 0);
  EXPECT_THAT(out, HasSubstr("Error: Could not set a 320 x 200 graphics mode: no display\n"));
  EXPECT_EQ(display_scale_asked(), 0);
  // No palette was set and nothing was cleared, so start-up stops as soon as the display is
  // refused.
  EXPECT_TRUE(screen_palette().empty());
  EXPECT_EQ(screen_clear_calls(), 0);
}

// Room is left for the window's frame, its title bar and the desktop's
// panels: the window takes at most 95% of the desktop's width and 90% of
// its height.
// grimlot-editor MAP from another folder: the editor works in the map's
// folder, and the map is opened as L opens it; a missing or damaged one
// leaves the empty, untitled level and the status line says why.
TEST_F(StartUpTest, AMapOnTheCommandLineOpensInItsFolderAsLOpensIt) {
  // The first 100 bytes of a good map make the damaged one. The good one is parsed separately into
  // demo1, to compare the editor's level with.
  std::vector<uint8_t> damaged = read_bytes("DEMO1.MAP");
  damaged.resize(100);
  write_bytes("CUT.MAP", damaged);
  Level demo1;
  const std::vector<uint8_t> demo1_bytes = read_bytes("DEMO1.MAP");
  ASSERT_EQ(parse_map(demo1_bytes.data(), demo1_bytes.size(), demo1), MapDamage::NONE);
  const std::string folder = std::filesystem::current_path().string();
  std::filesystem::create_directory("elsewhere");
  struct Case {
    const char* path;
    const char* status;
    const char* map_name;
  } cases[] = {
      {"../demo1.map", "LOADED MAP DEMO1.MAP.", "DEMO1.MAP"},
      {"../MISSING.MAP", "FILE MISSING.MAP NOT FOUND.", ""},
      {"../CUT.MAP", "MAP CUT.MAP IS DAMAGED.", ""},
  };
  for (const Case& c : cases) {
    // Goes back to the other folder for each case, since enter_map_folder moves the process into
    // the map's folder. The first path is in small letters, yet DEMO1.MAP is opened. The two
    // failing cases come after it, so their empty map name also shows that the earlier map does
    // not linger.
    ASSERT_EQ(chdir((folder + "/elsewhere").c_str()), 0);
    std::vector<const char*> argv{"grimlot-editor", c.path};
    Arguments arguments;
    ASSERT_EQ(read_arguments(2, argv.data(), &arguments), ARGUMENTS_RUN) << c.path;
    ASSERT_EQ(enter_map_folder(&arguments), 1) << c.path;
    EXPECT_EQ(std::filesystem::current_path().string(), folder) << c.path;
    int started = 0;
    start(&started);
    ASSERT_EQ(started, 1) << c.path;
    // The input is queued before run_editor, which plays it pass by pass: one idle pass, then Esc
    // to end the loop.
    add_passes(1, PassInput{});  // the status is shown at once, as after L
    PassInput esc;
    esc.keys = {KEY_ESC};
    add_pass(esc);
    // The editor opens the map once it keeps unsaved work, as the program
    // does, so that the empty level it started with is not taken for work.
    EXPECT_EQ(run_editor(arguments.map_name), 0) << c.path;
    EXPECT_STREQ(status_message, c.status) << c.path;
    // A recovery copy here would mean that the editor took the starting level, or the map just
    // opened, for unsaved work. The modified flag and the undo count below must be clear for the
    // same reason.
    EXPECT_EQ(copy_files(), std::vector<std::string>{}) << c.path << ": the level started with is not work";
    EXPECT_STREQ(map_name, c.map_name) << c.path;
    EXPECT_EQ(level_modified(), 0) << c.path;
    EXPECT_EQ(undo_steps(), 0) << c.path << ": the map opened is where the level starts";
    if (c.map_name[0]) {
      expect_same_level(level, demo1);
    } else {
      EXPECT_EQ(level.length, START_LENGTH) << c.path;
    }
  }

  // Unsaved work an earlier run left of the map: the status line names it
  // rather than the load, which the title still shows.
  std::vector<uint8_t> work = demo1_bytes;
  // Picks a first byte that differs from the map's whatever it was: 1 becomes 2, anything else
  // becomes 1. The copy therefore is not the same as the map on disk.
  work[0] = work[0] == 1 ? 2 : 1;
  leave_copy(work, folder + "/DEMO1.MAP", dead_run(), 0);
  int started = 0;
  start(&started);
  ASSERT_EQ(started, 1);
  add_passes(1, PassInput{});
  PassInput esc;
  esc.keys = {KEY_ESC};
  add_pass(esc);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(run_editor("DEMO1.MAP"), 0);
  ::testing::internal::GetCapturedStdout();
  EXPECT_STREQ(status_message, "F3 RESTORES DEMO1.MAP OF ?.");
  EXPECT_STREQ(map_name, "DEMO1.MAP");
}

// A folder that is not there ends start-up before the editor opens, with
// one line naming it.
// A folder that is not there leaves the editor in the working folder, with
// no map open and the status line saying why.
TEST(Arguments, AMapInAFolderThatIsNotThereIsNotOpenedAndSaysWhy) {
  std::vector<const char*> argv{"grimlot-editor", "/no/such/folder/X.MAP"};
  Arguments arguments;
  // Reading the arguments succeeds although the folder does not exist; it is enter_map_folder that
  // finds out.
  ASSERT_EQ(read_arguments(2, argv.data(), &arguments), ARGUMENTS_RUN);
  const std::string before = std::filesystem::current_path().string();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(enter_map_folder(&arguments), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "grimlot-editor: cannot open the folder /no/such/folder: No such file or directory\n");
  EXPECT_EQ(std::filesystem::current_path().string(), before);
  // The map name is cleared, so a caller that passes it on opens nothing. The reason is kept in
  // not_opened, in the capitals of the status line and with the file's name alone, while standard
  // error gives the folder and the system's reason.
  EXPECT_STREQ(arguments.map_name, "");
  EXPECT_STREQ(arguments.not_opened, "CAN'T OPEN THE FOLDER OF X.MAP.");
}

// The file named is the file opened: a name in small letters that the
// capitals would take to another file is kept as given.
TEST_F(StartUpTest, AMapNamedInSmallLettersBesideOneInCapitalsOpensItself) {
  // The two spellings of level1 hold different maps, so opening the wrong one would matter.
  // other.map has no twin in capitals, so its name still goes to OTHER.MAP. The test needs a file
  // system that tells capitals from small letters.
  write_bytes("level1.map", read_bytes("DEMO1.MAP"));
  write_bytes("LEVEL1.MAP", read_bytes("DEMO2.MAP"));
  write_bytes("other.map", read_bytes("DEMO1.MAP"));
  const struct {
    const char* given;
    const char* opened;
  } cases[] = {{"level1.map", "level1.map"}, {"LEVEL1.MAP", "LEVEL1.MAP"}, {"other.map", "OTHER.MAP"}};
  for (const auto& c : cases) {
    const std::string path = std::filesystem::current_path().string() + "/" + c.given;
    std::vector<const char*> argv{"grimlot-editor", path.c_str()};
    Arguments arguments;
    ASSERT_EQ(read_arguments(2, argv.data(), &arguments), ARGUMENTS_RUN);
    ASSERT_EQ(enter_map_folder(&arguments), 1);
    EXPECT_STREQ(arguments.map_name, c.opened) << c.given;
  }
}

// A map whose name the prompt could not take (too long, a blank) opens by
// its own name, and Shift+S writes it back to that file.
TEST_F(StartUpTest, AMapWithALongNameOrABlankOpensAndSavesBackUnderItsOwnName) {
  const std::vector<uint8_t> demo1_bytes = read_bytes("DEMO1.MAP");
  // The first name has 12 letters before the dot; the second has a blank and small letters, which
  // must also survive.
  for (const char* name : {"FOREST_LEVEL.MAP", "My Level.MAP"}) {
    SCOPED_TRACE(name);
    write_bytes(name, demo1_bytes);
    const std::string path = std::filesystem::current_path().string() + "/" + name;
    std::vector<const char*> argv{"grimlot-editor", path.c_str()};
    Arguments arguments;
    ASSERT_EQ(read_arguments(2, argv.data(), &arguments), ARGUMENTS_RUN);
    ASSERT_EQ(enter_map_folder(&arguments), 1);
    EXPECT_STREQ(arguments.map_name, name);
    int started = 0;
    start(&started);
    ASSERT_EQ(started, 1);
    // Paints one cell with the left button. The idle pass before it lets the map open first, and
    // the one after it releases the button before Shift+S is pressed.
    PassInput paint;
    paint.mouse_x = 40;
    paint.mouse_y = 20;
    paint.mouse_b = 1;
    add_pass(PassInput{});
    add_pass(paint);
    add_pass(PassInput{});
    PassInput save;
    save.keys = {KEY_LSHIFT, KEY_S};
    add_pass(save);
    add_passes(2, PassInput{});
    PassInput esc;
    esc.keys = {KEY_ESC};
    add_pass(esc);
    // Set after start and before run_editor, so the stroke uses this tile. If the cell already
    // held it, the saved file would equal the original and the comparison below would fail.
    current_tile = 77;  // a tile DEMO1 has not at that cell
    EXPECT_EQ(run_editor(arguments.map_name), 0);
    EXPECT_STREQ(map_name, name);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(std::string(status_message).rfind("MAP SAVED AS ", 0), 0u) << status_message;
    EXPECT_NE(read_bytes(name), demo1_bytes) << "the painted level went back to its own file";
    Level saved;
    const std::vector<uint8_t> bytes = read_bytes(name);
    EXPECT_EQ(parse_map(bytes.data(), bytes.size(), saved), MapDamage::NONE);
    EXPECT_EQ(read_bytes("DEMO1.MAP"), demo1_bytes);
  }
}

TEST(WindowScale, TheLargestWholeFactorThatLeavesRoomOnTheDesktopUpToFour) {
  struct Case {
    int w, h, scale;
  } cases[] = {{1920, 1080, 4}, {1348, 889, 4}, {1347, 889, 3}, {1348, 888, 3}, {1280, 800, 3},
               {1280, 1024, 3}, {1024, 768, 3}, {674, 445, 2},  {673, 445, 1},  {674, 444, 1},
               {640, 400, 1},   {320, 200, 1},  {100, 100, 1}};
  for (const Case& c : cases) EXPECT_EQ(pick_scale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

// A good command line fills in scale, folder and map name and prints nothing. Scale 0 means that
// none was asked for, and a bare file name gets the folder ".". A name the prompt could take goes
// to capitals, as demo1.map does, while my-level.map stays as typed. A scale must be a number from
// 1 to 4 with nothing after it, so 2x is refused, and so is a number of 20 digits, too large for
// 64 bits.
TEST(Arguments, AScaleAndAMapOrABadArgumentNamedBeforeTheUsage) {
  const char* const USAGE = "Usage: grimlot-editor [--scale N] [MAP]   (N from 1 to 4)\n";
  const std::string BAD_NAME = "': no file name in a folder\n";
  struct Case {
    std::vector<const char*> args;
    int ok, scale;
    std::string folder, map_name, error;
  } cases[] = {
      {{}, 1, 0, "", "", ""},
      {{"--scale", "1"}, 1, 1, "", "", ""},
      {{"--scale", "4"}, 1, 4, "", "", ""},
      {{"DEMO1.MAP"}, 1, 0, ".", "DEMO1.MAP", ""},
      {{"--scale", "2", "levels/demo1.map"}, 1, 2, "levels", "DEMO1.MAP", ""},
      {{"/maps/X.MAP", "--scale", "3"}, 1, 3, "/maps", "X.MAP", ""},
      {{"/X.MAP"}, 1, 0, "/", "X.MAP", ""},
      {{"ABCDEFGH.MAP"}, 1, 0, ".", "ABCDEFGH.MAP", ""},
      // A name the prompt could not take opens as it stands.
      {{"ABCDEFGHI.MAP"}, 1, 0, ".", "ABCDEFGHI.MAP", ""},
      {{"my-level.map"}, 1, 0, ".", "my-level.map", ""},
      {{"maps/FOREST_LEVEL.MAP"}, 1, 0, "maps", "FOREST_LEVEL.MAP", ""},
      {{"/home/d/My Level.MAP"}, 1, 0, "/home/d", "My Level.MAP", ""},
      {{"levels/"}, 0, 0, "", "", "grimlot-editor: bad map name 'levels/" + BAD_NAME},
      {{".."}, 0, 0, "", "", "grimlot-editor: bad map name '.." + BAD_NAME},
      {{"A.MAP", "B.MAP"}, 0, 0, "", "", "grimlot-editor: bad argument 'B.MAP'\n"},
      {{"--scale", "x"}, 0, 0, "", "", "grimlot-editor: bad scale 'x'\n"},
      {{"--scale", "5"}, 0, 0, "", "", "grimlot-editor: bad scale '5'\n"},
      {{"--scale", "0"}, 0, 0, "", "", "grimlot-editor: bad scale '0'\n"},
      {{"--scale", "2x"}, 0, 0, "", "", "grimlot-editor: bad scale '2x'\n"},
      {{"--scale", ""}, 0, 0, "", "", "grimlot-editor: bad scale ''\n"},
      {{"--scale", "99999999999999999999"}, 0, 0, "", "", "grimlot-editor: bad scale '99999999999999999999'\n"},
      {{"--scale"}, 0, 0, "", "", "grimlot-editor: --scale needs a number\n"},
      {{"-s", "2"}, 0, 0, "", "", "grimlot-editor: bad argument '-s'\n"},
  };
  for (const Case& c : cases) {
    // The program's name takes the first place, as in main. No null pointer follows the last
    // argument, so the parser has to stop by the count; the case of --scale alone depends on that.
    std::vector<const char*> argv{"grimlot-editor"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    Arguments arguments;
    ::testing::internal::CaptureStderr();
    const int ok = read_arguments(static_cast<int>(argv.size()), argv.data(), &arguments);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string what = c.args.empty() ? "no argument" : c.args.back();
    EXPECT_EQ(ok, c.ok) << what;
    // After a refusal the fields are not compared, just the text: one line naming the bad
    // argument, then the usage.
    if (ok) {
      EXPECT_EQ(arguments.scale, c.scale) << what;
      EXPECT_EQ(arguments.folder, c.folder) << what;
      EXPECT_STREQ(arguments.map_name, c.map_name.c_str()) << what;
      EXPECT_EQ(err, "") << what;
    } else {
      EXPECT_EQ(err, c.error + USAGE) << what;
    }
  }
}

// --help and --version are no bad arguments: the text goes to standard
// output, and the caller ends with status 0 without starting the editor.
TEST(Arguments, HelpAndVersionPrintOnStandardOutput) {
  struct Case {
    std::vector<const char*> args;
    int asked;
    std::string first_line;
  } cases[] = {
      {{"--help"}, ARGUMENTS_HELP, "Usage: grimlot-editor [--scale N] [MAP]   (N from 1 to 4)"},
      {{"--scale", "2", "--help"}, ARGUMENTS_HELP, "Usage: grimlot-editor [--scale N] [MAP]   (N from 1 to 4)"},
      {{"--help", "-s"}, ARGUMENTS_HELP, "Usage: grimlot-editor [--scale N] [MAP]   (N from 1 to 4)"},
      {{"--version"}, ARGUMENTS_VERSION, std::string("grimlot-editor ") + PROJECT_VERSION},
      {{"X.MAP", "--version"}, ARGUMENTS_VERSION, std::string("grimlot-editor ") + PROJECT_VERSION},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"grimlot-editor"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    Arguments arguments;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int asked = read_arguments(static_cast<int>(argv.size()), argv.data(), &arguments);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(asked, c.asked) << c.args.back();
    // Compares the text up to the first line break, so the lines after it can change without
    // touching this test.
    EXPECT_EQ(out.substr(0, out.find('\n')), c.first_line) << c.args.back();
    EXPECT_EQ(err, "") << c.args.back();
  }
}

}  // namespace
}  // namespace grimlot::testing
