// grimlot-map as a build script meets it: the real executable on real files
// (the demo maps, damaged maps, maps with values outside the editor's
// tables), its output and its exit statuses.
#include <allegro.h>
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "demo_assets/demo_assets.h"
#include "level/level_columns.h"
#include "level/map_file.h"
#include "support/fixtures.h"
#include "support/level_samples.h"

// POSIX leaves the declaration of this variable to the program. start_tool passes it on, so the
// tool runs with the same environment as the test.
extern char** environ;

namespace grimlot::testing {
namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// What a finished process left behind. The status is the exit status, or -1 when a signal ended
// the process, so a crash can match none of the statuses the tests expect. Both run_tool and shell
// return it, and shell leaves err empty because it joins the two streams in out.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// The bytes are taken as they are, with no newline translation, so an exact comparison with
// expected output also covers the final newline.
std::string text_of(const std::string& path) {
  const Bytes b = read_bytes(path);
  return std::string(b.begin(), b.end());
}

// Starts grimlot-map in the working directory, its standard output and
// error going to the files named; its process id.
pid_t start_tool(const std::vector<std::string>& args, const char* out_path, const char* err_path) {
  // The strings are copied because argv needs writable char pointers. The vector must be complete
  // before the loop below takes addresses from it, since a later insert could move the strings,
  // and it must outlive the spawn call.
  std::vector<std::string> all{GRIMLOT_MAP_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  // The argument array of a new process ends with a null pointer; without it the tool would read
  // past the last argument.
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The two files are opened in the child, as descriptors 1 and 2, so the test's own output is not
  // redirected. O_TRUNC clears what an earlier run left under the same name.
  posix_spawn_file_actions_addopen(&actions, 1, out_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  // posix_spawn takes argv[0] as a path and does not search PATH, so the executable that was built
  // is the one tested. The call reports failure by its return value, not through errno.
  EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Runs grimlot-map in the working directory, its output caught in files
// (standard output in `out_path` when given).
ToolRun run_tool(const std::vector<std::string>& args, const char* out_path = nullptr) {
  // With an out_path of the caller's, such as /dev/full, standard output is not read back and
  // r.out stays empty. Standard error is caught in either case.
  const pid_t pid = start_tool(args, out_path ? out_path : ".tool-out", ".tool-err");
  int wstatus = 0;
  // The wait comes before the catcher files are read: only once the tool has ended is its output
  // complete.
  waitpid(pid, &wstatus, 0);
  ToolRun r{WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, out_path ? "" : text_of(".tool-out"), text_of(".tool-err")};
  // The catchers are removed after each run so that a files_here list taken before a run equals
  // one taken after it. With a caller's out_path there is no .tool-out, and fs::remove simply
  // returns false for a missing file.
  fs::remove(".tool-out");
  fs::remove(".tool-err");
  return r;
}

// Counts newline characters, so a last line without its newline is not counted. A test that
// expects one line of error therefore also requires the line to be ended.
int line_count(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// Files other than the tool's own output catchers: nothing half-written
// or temporary is left behind.
std::vector<std::string> files_here() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename().string());
  // A directory is iterated in no fixed order, so the names are sorted before two lists can be
  // compared.
  std::sort(names.begin(), names.end());
  return names;
}

// The rich level has 13 rows of 25 cells. Each row is stored with a closing 255, which makes 26
// bytes, and one 254 ends the tile data: 13 * 26 + 1 = 339. This is the offset of the first byte
// after the tiles, and it holds only while make_rich_level keeps that shape.
constexpr size_t RICH_TILE_BYTES = 13 * 26 + 1;
// 339 + 14972 = 15311. Trigger records 0 to 99, at 149 bytes each, take the first 14900 of the
// bytes between the tiles and the thing count.
constexpr size_t THING_COUNT_AT = RICH_TILE_BYTES + 14972;

// The encoded rich level is the sound file that the damage cases start from. The level is filled
// again at each call, and callers get their own copy of the bytes, which they can cut or change
// freely.
Bytes rich_file() {
  static Level rich;
  make_rich_level(rich);
  return encode_map(rich);
}

// Puts other tile data in front of the rich file's remaining fields. Everything after the tiles
// stays sound, so the damage reported must come from the tile bytes given.
Bytes with_tiles(const Bytes& tiles) {
  const Bytes file = rich_file();
  Bytes out = tiles;
  out.insert(out.end(), file.begin() + RICH_TILE_BYTES, file.end());
  return out;
}

// The bytes are taken by value, so the caller's file stays as it was and can serve the next case.
// The offset is not checked and must lie inside the file.
Bytes changed(Bytes b, size_t at, uint8_t v) {
  b[at] = v;
  return b;
}

// Keeps the first `size` bytes of a copy. The size must not exceed the file's, as resize would
// then add zero bytes instead of cutting.
Bytes cut(Bytes b, size_t size) {
  b.resize(size);
  return b;
}

// A sound demo-folder map whose values lie outside the editor's tables.
Bytes out_of_table_map() {
  static Level lvl;
  size_t at = 0;
  const Bytes demo = read_bytes("DEMO1.MAP");
  // EXPECT is used and not ASSERT because a fatal assertion returns without a value, which a
  // function returning Bytes does not allow.
  EXPECT_EQ(parse_map(demo.data(), demo.size(), lvl, &at), MapDamage::NONE);
  // The values stand for kind, entrance, difficulty, x, y and z. The first three each lie one past
  // their last valid value (23, 12 and 2), so this one enemy yields three warnings, while its z of
  // 150 is inside the depth band and yields none.
  lvl.trigger_points[0].enemies[1] = EnemySlot{24, 13, 3, 10, 0, 150};
  lvl.trigger_points[0].enemies[0] = EnemySlot{0, 0, 0, 10, 0, 120};  // standing in the wall
  // Each line from here on puts one field outside its range and so adds one warning: four for the
  // things, one for the music and one for the transparency. With the four from the two enemies
  // that makes ten, the count the check test expects, so a change here must be carried over there.
  lvl.things[0].type = 7;
  lvl.things[1].contents = 9;
  lvl.things[2].palette = 200;
  lvl.things[3].x = -5;
  lvl.music = 9;
  lvl.transparency = 2;
  return encode_map(lvl);
}

// Every test works in a folder of its own holding the demo asset pack,
// which is generated once.
class MapToolCliTest : public ::testing::Test {
 protected:
  // Path of the generated pack, shared by all tests of the suite. Tests work on copies of its
  // files, so one that renames or damages an asset does not disturb the next.
  static std::string pack;
  // Being a member, it is constructed before SetUp runs, so the relative paths that SetUp copies
  // to already lead into the test's own folder.
  ScratchDir dir;
  static void SetUpTestSuite() {
    start_headless_allegro();
    // The process id in the name keeps test processes that run at the same time from sharing, or
    // deleting, one another's pack.
    pack = (fs::temp_directory_path() / ("grimlot-map-pack-" + std::to_string(getpid()))).string();
    fs::create_directories(pack);
    ASSERT_EQ(demo::generate_demo_assets(pack.c_str()), 1);
  }
  static void TearDownTestSuite() { fs::remove_all(pack); }
  void SetUp() override {
    // The destination is the bare file name, which resolves against the working directory.
    // copy_file throws when the target exists, so the folder has to be empty of these names.
    for (const auto& e : fs::directory_iterator(pack)) fs::copy_file(e.path(), e.path().filename());
  }
};

std::string MapToolCliTest::pack;

// A sound map gives no output at all, not even a line saying so; a script can then treat whatever
// is printed as something to look at.
TEST_F(MapToolCliTest, CheckPassesTheDemoMapsSilently) {
  const ToolRun r = run_tool({"check", "DEMO1.MAP", "DEMO2.MAP"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST_F(MapToolCliTest, CheckNamesTheDamageAndItsByte) {
  const Bytes file = rich_file();
  // One cell more than a level may hold. Cells are counted from byte 0 with no row end between
  // them, so the first cell too many is the byte at offset 65535, the one the message names.
  Bytes too_many(MAX_LEVEL_CELLS + 1, 7);
  // The row end and the end marker close the data properly, which leaves the number of cells as
  // its fault.
  too_many.insert(too_many.end(), {255, 254});
  const struct {
    Bytes bytes;
    std::string line;
  } cases[] = {
      {{}, "the tile data has no end marker (254) at byte 0"},
      {with_tiles({1, 2, 255, 3, 255, 254}), "tile rows of unequal length at byte 4"},
      {with_tiles({1, 2, 255, 3, 254}), "tile rows of unequal length at byte 4"},
      {with_tiles({254}), "no tile cells at byte 0"},
      {with_tiles(too_many), "more than 65535 tile cells at byte 65535"},
      {cut(file, RICH_TILE_BYTES + 500), "the file ends before the music byte at byte 839"},
      {cut(file, file.size() - 1), "the things are cut short at byte " + std::to_string(file.size() - 1)},
      {changed(file, THING_COUNT_AT, 101), "a thing count above 100 at byte " + std::to_string(THING_COUNT_AT)},
      {changed(file, RICH_TILE_BYTES + 99 * TRIGGER_RECORD_BYTES + 4, 17),
       "a trigger point with more than 16 enemies at byte " + std::to_string(RICH_TILE_BYTES + 99 * 149 + 4)},
  };
  for (const auto& c : cases) {
    // Each case overwrites the same file, and its exact line is expected. The byte named is where
    // the fault shows: in 1, 2, 255, 3, 255 the second row is known to be too short only at its
    // closing 255, which is byte 4. A file cut at 339 + 500 ends at byte 839.
    write_bytes("BROKEN.MAP", c.bytes);
    const ToolRun r = run_tool({"check", "BROKEN.MAP"});
    EXPECT_EQ(r.status, 1) << c.line;
    EXPECT_EQ(r.out, "BROKEN.MAP: error: " + c.line + "\n");
  }
}

TEST_F(MapToolCliTest, CheckWarnsOfValuesOutsideTheTablesAndOfWhatWillBite) {
  write_bytes("ODD.MAP", out_of_table_map());
  const ToolRun r = run_tool({"check", "ODD.MAP"});
  // Warnings alone give status 3, which keeps a map that is odd but readable apart from a damaged
  // one (1) and from one that could not be read (2).
  EXPECT_EQ(r.status, 3);
  for (const char* line : {
           "ODD.MAP: warning: transparency 2 is not 0 or 1\n",
           "ODD.MAP: warning: music 9 is not a music track (0..8)\n",
           "ODD.MAP: warning: trigger point 0, enemy 0: z 120 lies outside the depth band 128..199 and a STANDING "
           "enemy does not come in from there\n",
           "ODD.MAP: warning: trigger point 0, enemy 1: kind 24 is not in the enemy roster (0..23)\n",
           "ODD.MAP: warning: trigger point 0, enemy 1: entrance 13 is not an entrance type (0..12)\n",
           "ODD.MAP: warning: trigger point 0, enemy 1: difficulty 3 is not a difficulty (0..2)\n",
           "ODD.MAP: warning: thing 0: type 7 is not an item type (0..6)\n",
           "ODD.MAP: warning: thing 1: contents 9 is not an item type (0..6)\n",
           "ODD.MAP: warning: thing 2: palette 200 is not a palette (0..199)\n",
           "ODD.MAP: warning: thing 3: at (-5, 0, 170) lies outside the level (x 0..2047, z 128..199)\n",
       })
    EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
  // The searches above prove that the ten warnings are there; the count proves that there is no
  // eleventh.
  EXPECT_EQ(line_count(r.out), 10) << r.out;

  // --quiet drops the lines but keeps the status, so a script can ask for the verdict alone.
  const ToolRun quiet = run_tool({"check", "--quiet", "ODD.MAP"});
  EXPECT_EQ(quiet.status, 3);
  EXPECT_EQ(quiet.out, "");
}

TEST_F(MapToolCliTest, CheckWarnsOfUnreachableTriggerPointsSpotsAndMissingFiles) {
  static Level lvl;
  const Bytes demo = read_bytes("DEMO2.MAP");
  ASSERT_EQ(parse_map(demo.data(), demo.size(), lvl), MapDamage::NONE);
  // The screen is 320 pixels wide and a column 16, so this is the screen's left edge when its
  // right edge meets the level's end. A level of 128 columns gives 2048 - 320 = 1728.
  const int last_scroll = lvl.length * 16 - 320;
  lvl.trigger_points[1].x = last_scroll;      // still reached
  lvl.trigger_points[2].x = last_scroll + 1;  // never reached by the game's screen
  // One step outside the band, whose upper edge is 128, so the warning names 127. The next line
  // sets a value exactly on the other edge, which must give no warning.
  lvl.start_z = lvl.top_end_z - 1;
  lvl.walk_to_z = lvl.bottom_end_z;  // on the edge: inside
  // The name is set in small letters, yet the warning expected below shows it in capitals.
  std::snprintf(lvl.next_scene_name, NAME_BYTES, "%s", "demo3.map");
  std::snprintf(lvl.background_name, NAME_BYTES, "%s", "defaultb.pcx");  // found without regard to case
  std::snprintf(lvl.tile_set_name, NAME_BYTES, "%s", "NOPE.PCX");
  write_bytes("EDGE.MAP", encode_map(lvl));
  const ToolRun r = run_tool({"check", "EDGE.MAP"});
  EXPECT_EQ(r.status, 3);
  // The whole output is compared, so the cases on the edge are tested too: a warning for trigger
  // point 1, for the walk-to spot or for the background would make the text differ.
  EXPECT_EQ(r.out,
            "EDGE.MAP: warning: start spot z 127 lies outside the depth band 128..199\n"
            "EDGE.MAP: warning: trigger point 2 at x " +
                std::to_string(last_scroll + 1) + " lies beyond the last scroll position " +
                std::to_string(last_scroll) +
                "\n"
                "EDGE.MAP: warning: next scene \"DEMO3.MAP\" is not in the map's folder\n"
                "EDGE.MAP: warning: tile set \"NOPE.PCX\" is not in the map's folder\n");
}

TEST_F(MapToolCliTest, CheckExitStatusIsTheWorstOfAllMaps) {
  write_bytes("ODD.MAP", out_of_table_map());
  write_bytes("BROKEN.MAP", cut(rich_file(), 100));
  // The worst status is not the highest number. The order from best to worst is 0 (nothing to
  // say), 3 (warnings), 1 (damage), 2 (a map not found, or wrong usage). So ODD and BROKEN
  // together give 1, while BROKEN and MISSING together give 2.
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"check", "DEMO1.MAP", "ODD.MAP"}, 3},      {{"check", "ODD.MAP", "BROKEN.MAP", "DEMO1.MAP"}, 1},
      {{"check", "BROKEN.MAP", "MISSING.MAP"}, 2}, {{"check"}, 2},
      {{"check", "--loud", "DEMO1.MAP"}, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(run_tool(c.args).status, c.status) << c.args.back();
  const ToolRun missing = run_tool({"check", "MISSING.MAP"});
  // A missing map is reported on standard output in the same form as damage, because it is one of
  // the results of a check over several maps.
  EXPECT_EQ(missing.out, "MISSING.MAP: error: no such map file\n");
}

TEST_F(MapToolCliTest, InfoDescribesTheLevelInWordsAndAsJson) {
  const ToolRun text = run_tool({"info", "DEMO1.MAP"});
  EXPECT_EQ(text.status, 0);
  // Parts are searched for instead of comparing the whole text, so other lines may be added
  // without breaking the test. The sizes agree with each other: 128 blocks of 16 pixels are 2048
  // pixels.
  for (const char* part :
       {"size: 13 rows of 128 blocks (2048 pixels long)", "next scene: DEMO2.MAP", "music: 1 STOMP DOWN",
        "RELATIVE SCROLL RATE   2", "trigger points: 6 in use",
        "#0 at x 128: stop scroll no, at most 2 at once, 3 enemies", "0 KORB, STANDING, ALL at (-24, 0, 132)",
        "#0 DRUM at (200, 0, 150), palette 0, contains SANDWICH"})
    EXPECT_NE(text.out.find(part), std::string::npos) << part;

  // The option stands after the map here, so options and maps may come in either order.
  const ToolRun json = run_tool({"info", "DEMO1.MAP", "--json"});
  EXPECT_EQ(json.status, 0);
  const auto doc = nlohmann::json::parse(json.out);
  EXPECT_EQ(doc["length"], 128);
  EXPECT_EQ(doc["music_title"], "STOMP DOWN");
  EXPECT_EQ(doc["attributes"]["top_end_z"], 128);
  EXPECT_EQ(doc["trigger_points"].size(), 6u);
  EXPECT_EQ(doc["trigger_points"][0]["enemies"][1]["name"], "VOSK");
  EXPECT_EQ(doc["things"][0]["contents_name"], "SANDWICH");
}

TEST_F(MapToolCliTest, InfoShowsValuesOutsideTheTablesAsNumbers) {
  write_bytes("ODD.MAP", out_of_table_map());
  const ToolRun r = run_tool({"info", "ODD.MAP"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("music: 9 #9 (NOT IN THE TABLE)"), std::string::npos);
  // The three numbers are the kind, entrance and difficulty that out_of_table_map gives enemy 1.
  // info prints them and still ends with 0: judging values is left to check.
  EXPECT_NE(r.out.find("#24 (NOT IN THE TABLE), #13 (NOT IN THE TABLE), #3 (NOT IN THE TABLE)"), std::string::npos);
  const auto doc = nlohmann::json::parse(run_tool({"info", "ODD.MAP", "--json"}).out);
  // In JSON a value outside the tables has a null name, so a reader can tell it from a real title
  // without knowing the wording used in the text form.
  EXPECT_TRUE(doc["music_title"].is_null());
  EXPECT_TRUE(doc["things"][0]["name"].is_null());
}

// The defaults double as the failure result: read_png_header returns them untouched when the file
// cannot be read, and a width of 0 matches no expected size.
struct PngImage {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  bool indexed = false;
};

PngImage read_png_header(const char* path) {
  png_image image;
  // libpng's simplified reader requires the structure to be zeroed and its version set before the
  // first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  PngImage out;
  if (!png_image_begin_read_from_file(&image, path)) return out;
  out.width = image.width;
  out.height = image.height;
  // Indexed here means a colour map of exactly 256 entries. A paletted PNG with fewer entries
  // would not count.
  out.indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0 && image.colormap_entries == 256;
  // No pixels are read after the header, so the reader's state has to be released by hand;
  // png_image_finish_read would otherwise have done it.
  png_image_free(&image);
  return out;
}

TEST_F(MapToolCliTest, RenderWritesAnIndexedPngOfTheStretch) {
  // The level is 2048 x 200 pixels. Without --width the picture runs to the level's end: from 2000
  // that leaves 48 pixels, and a scale of 3 makes them 144 x 600.
  const struct {
    std::vector<std::string> options;
    png_uint_32 width;
    png_uint_32 height;
  } cases[] = {
      {{}, 2048, 200},
      {{"--from", "100", "--width", "288"}, 288, 200},
      {{"--from", "2000", "--scale", "3", "--waves", "--no-things"}, 144, 600},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"render", "DEMO1.MAP", "-o", "out.png"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun r = run_tool(args);
    ASSERT_EQ(r.status, 0) << r.err;
    // Standard output must stay empty even though the tool draws with the editor's code, or a
    // script that reads it would find text it did not ask for.
    EXPECT_EQ(r.out, "") << "the editor's start-up message is not the tool's";
    const PngImage png = read_png_header("out.png");
    EXPECT_EQ(png.width, c.width);
    EXPECT_EQ(png.height, c.height);
    EXPECT_TRUE(png.indexed);
  }
}

// The pixels of a PNG as 8-bit RGB, whatever its own format.
Bytes read_png_rgb(const char* path, int* width, int* height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // On this failure the width and height are not written. The callers set them to 0 first, so
  // their size assertions fail instead of using stray values.
  if (!png_image_begin_read_from_file(&image, path)) return {};
  // Setting the format between the two calls makes libpng convert, so an indexed and a true-colour
  // file can be compared pixel by pixel. The buffer size below depends on the format and has to be
  // computed after it.
  image.format = PNG_FORMAT_RGB;
  Bytes rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without gaps, which is what the index arithmetic of the
  // size test relies on.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) rgb.clear();
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return rgb;
}

// --size N: the level's first screen shrunk to fit N x N, each pixel the
// mean of the square it covers; never enlarged, so at 320 and above it is
// the screen itself.
TEST_F(MapToolCliTest, RenderSizeWritesTheFirstScreenShrunkToFit) {
  // The first 320 pixels at full size serve as the reference from which the expected thumbnails
  // are computed.
  ASSERT_EQ(run_tool({"render", "DEMO1.MAP", "-o", "screen.png", "--width", "320"}).status, 0);
  int sw = 0;
  int sh = 0;
  const Bytes screen = read_png_rgb("screen.png", &sw, &sh);
  ASSERT_EQ(sw, 320);
  ASSERT_EQ(sh, 200);
  const struct {
    const char* size;
    int width, height, step;
  } cases[] = {{"1000", 320, 200, 1}, {"320", 320, 200, 1}, {"160", 160, 100, 2}, {"80", 80, 50, 4}};
  for (const auto& c : cases) {
    const ToolRun r = run_tool({"render", "--size", c.size, "DEMO1.MAP", "-o", "thumb.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    // A mean of several palette colours need not be in the palette, so the thumbnails are true
    // colour where a plain render is indexed. This holds at 320 too, where nothing is shrunk.
    EXPECT_FALSE(read_png_header("thumb.png").indexed);
    int w = 0;
    int h = 0;
    const Bytes thumb = read_png_rgb("thumb.png", &w, &h);
    ASSERT_EQ(w, c.width) << c.size;
    ASSERT_EQ(h, c.height) << c.size;
    int wrong = 0;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        for (int k = 0; k < 3; k++) {
          int sum = 0;
          // Adds up one colour channel over the square of screen pixels that a thumbnail pixel
          // covers. With a step of 2, thumbnail pixel (1, 1) covers screen columns 2 and 3 in rows
          // 2 and 3.
          for (int dy = 0; dy < c.step; dy++)
            for (int dx = 0; dx < c.step; dx++) sum += screen[((y * c.step + dy) * sw + x * c.step + dx) * 3 + k];
          const int count = c.step * c.step;
          // Adding half the count before dividing rounds to the nearest value, with halves going
          // up: four pixels that add up to 10 give (10 + 2) / 4 = 3. Differences are counted and
          // asserted once, so a bad picture gives one failure and not thousands.
          wrong += thumb[(y * w + x) * 3 + k] != (sum + count / 2) / count;
        }
    EXPECT_EQ(wrong, 0) << c.size;
  }
  // 128 keeps the screen's proportions.
  ASSERT_EQ(run_tool({"render", "DEMO1.MAP", "--size", "128", "-o", "thumb.png"}).status, 0);
  // The factor is 320 / 128 = 2.5, so 200 rows become 80. A pixel then covers no whole number of
  // screen pixels, and only the size is tested.
  EXPECT_EQ(read_png_header("thumb.png").width, 128u);
  EXPECT_EQ(read_png_header("thumb.png").height, 80u);
}

TEST_F(MapToolCliTest, RenderSizeRefusesBadValuesAndAMissingTileSet) {
  // The values are zero, not a number, one above the limit of 4096 and empty. The last case gives
  // --size and --scale together, which is refused although each value is fine alone.
  const std::vector<std::vector<std::string>> bad = {
      {"--size", "0"}, {"--size", "x"}, {"--size", "4097"}, {"--size", ""}, {"--size", "64", "--scale", "2"}};
  for (const auto& options : bad) {
    std::vector<std::string> args{"render", "DEMO1.MAP", "-o", "thumb.png"};
    args.insert(args.end(), options.begin(), options.end());
    const ToolRun r = run_tool(args);
    EXPECT_EQ(r.status, 2) << options.back();
    EXPECT_NE(r.err.find("render"), std::string::npos) << r.err;
  }
  // Only the tile set is taken away and the arguments are now valid, so the refusal can only come
  // from the search for the asset.
  fs::rename("KVBLOX1.PCX", "aside");
  const ToolRun r = run_tool({"render", "--size", "128", "DEMO1.MAP", "-o", "thumb.png"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("tile set KVBLOX1.PCX: not found"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists("thumb.png"));
}

TEST_F(MapToolCliTest, RenderFindsTheAssetsInTheMapsFolderOrInAssets) {
  fs::create_directory("levels");
  fs::copy_file("DEMO1.MAP", "levels/demo1.map");
  // The assets lie in the working directory but not beside the map in levels. The refusal shows
  // that the working directory is not searched on its own; the second run has to name it with
  // --assets.
  const ToolRun missing = run_tool({"render", "levels/demo1.map", "-o", "levels/out.png"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("tile set KVBLOX1.PCX: not found"), std::string::npos) << missing.err;
  EXPECT_FALSE(fs::exists("levels/out.png"));

  const ToolRun found = run_tool({"render", "levels/demo1.map", "-o", "levels/out.png", "--assets", "."});
  EXPECT_EQ(found.status, 0) << found.err;
  EXPECT_TRUE(fs::exists("levels/out.png"));
}

TEST_F(MapToolCliTest, RenderRefusesAMissingAssetAndWritesNothing) {
  for (const char* asset : {"DEFAULTB.PCX", "grimlots.kff", "KVBLOX1.PCX"}) {
    // Each asset is moved aside and put back in the same round, so that exactly one is missing at
    // a time and the error can be about nothing else.
    fs::rename(asset, "aside");
    const ToolRun r = run_tool({"render", "DEMO1.MAP", "-o", "out.png"});
    EXPECT_EQ(r.status, 2) << asset;
    // One line of error for one missing asset: the tool must stop at it and not add further
    // messages that follow from it.
    EXPECT_EQ(line_count(r.err), 1) << r.err;
    EXPECT_FALSE(fs::exists("out.png")) << asset;
    fs::rename("aside", asset);
  }
  // Without things, the sprite frames are not needed.
  fs::rename("grimlots.kff", "aside");
  EXPECT_EQ(run_tool({"render", "DEMO1.MAP", "-o", "out.png", "--no-things"}).status, 0);
}

TEST_F(MapToolCliTest, ADamagedImageIsRefusedByRenderAndNamedByCheck) {
  // The first case cuts the tile set inside its image data. The second takes 100 bytes off the end
  // of the background, which falls within the 769 bytes that a PCX file ends with for its
  // 256-colour palette. The two commands word the fault differently, so each has its own expected
  // text.
  const struct {
    const char* image;
    size_t keep;  // bytes kept from the start; the rest is cut off
    const char* render_error;
    const char* check_warning;
  } cases[] = {
      {"KVBLOX1.PCX", 1000, "tile set KVBLOX1.PCX: is damaged",
       "DEMO1.MAP: warning: tile set \"KVBLOX1.PCX\" cannot be used: its image data ends before the last row\n"},
      {"DEFAULTB.PCX", fs::file_size("DEFAULTB.PCX") - 100, "background DEFAULTB.PCX: is damaged",
       "DEMO1.MAP: warning: background \"DEFAULTB.PCX\" cannot be used: it has no 256-colour palette at its end\n"},
  };
  for (const auto& c : cases) {
    const Bytes whole = read_bytes(c.image);
    write_bytes(c.image, cut(whole, c.keep));
    fs::create_directory("levels");
    // The loop comes here twice. create_directory accepts a folder that is already there, but
    // copy_file would throw on the existing map without overwrite_existing.
    fs::copy_file("DEMO1.MAP", "levels/DEMO1.MAP", fs::copy_options::overwrite_existing);
    const ToolRun render = run_tool({"render", "levels/DEMO1.MAP", "-o", "out.png", "--assets", "."});
    EXPECT_EQ(render.status, 2) << c.image;
    EXPECT_NE(render.err.find(c.render_error), std::string::npos) << render.err;
    EXPECT_FALSE(fs::exists("out.png")) << c.image;
    const ToolRun check = run_tool({"check", "DEMO1.MAP"});
    EXPECT_EQ(check.status, 3) << c.image;
    EXPECT_EQ(check.out, c.check_warning);
    // The whole image is written back so that the next case has one damaged file only, and so that
    // the last check of the test can pass with 0.
    write_bytes(c.image, whole);
  }
  EXPECT_EQ(run_tool({"check", "DEMO1.MAP"}).status, 0);
}

TEST_F(MapToolCliTest, RenderUsageErrorsAndDamage) {
  write_bytes("BROKEN.MAP", cut(rich_file(), 100));
  // The range cases sit just outside the limits. The level is 2048 pixels wide, so the last start
  // is 2047, and from 2000 the widest stretch is 48. A damaged map gives 1, a missing one or wrong
  // usage gives 2.
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"render", "DEMO1.MAP"}, 2},
      {{"render", "DEMO1.MAP", "-o", "out.png", "--from", "2048"}, 2},
      {{"render", "DEMO1.MAP", "-o", "out.png", "--from", "-1"}, 2},
      {{"render", "DEMO1.MAP", "-o", "out.png", "--from", "2000", "--width", "49"}, 2},
      {{"render", "DEMO1.MAP", "-o", "out.png", "--width", "0"}, 2},
      {{"render", "DEMO1.MAP", "-o", "out.png", "--scale", "9"}, 2},
      {{"render", "DEMO1.MAP", "-o", "out.png", "--scale"}, 2},
      {{"render", "DEMO1.MAP", "-o", "out.png", "--sharp"}, 2},
      {{"render", "MISSING.MAP", "-o", "out.png"}, 2},
      {{"render", "BROKEN.MAP", "-o", "out.png"}, 1},
  };
  for (const auto& c : cases) {
    const ToolRun r = run_tool(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_EQ(line_count(r.err), 1) << r.err;
    EXPECT_FALSE(fs::exists("out.png")) << c.args.back();
  }
}

TEST_F(MapToolCliTest, JsonRoundTripOfTheDemoMapsIsByteForByte) {
  for (const char* map : {"DEMO1.MAP", "DEMO2.MAP"}) {
    ASSERT_EQ(run_tool({"to-json", map, "-o", "map.json"}).status, 0);
    ASSERT_EQ(run_tool({"from-json", "map.json", "-o", "BACK.MAP"}).status, 0);
    // Bytes are compared and not levels, so a field that the JSON left out or rounded would show
    // even if the editor did not use it.
    EXPECT_EQ(read_bytes("BACK.MAP"), read_bytes(map)) << map;
    // Without -o the JSON goes to standard output, the same text.
    EXPECT_EQ(run_tool({"to-json", map}).out, text_of("map.json"));
  }
  write_bytes("ODD.MAP", out_of_table_map());
  ASSERT_EQ(run_tool({"to-json", "ODD.MAP", "-o", "odd.json"}).status, 0);
  ASSERT_EQ(run_tool({"from-json", "odd.json", "-o", "BACK.MAP"}).status, 0);
  // A map with values outside the tables has to survive as well: the JSON must carry the numbers
  // themselves, not names that such values do not have.
  EXPECT_EQ(read_bytes("BACK.MAP"), read_bytes("ODD.MAP"));
}

TEST_F(MapToolCliTest, FromJsonRefusesWithTheFieldAndLeavesTheOutputAlone) {
  ASSERT_EQ(run_tool({"to-json", "DEMO1.MAP", "-o", "map.json"}).status, 0);
  std::string json = text_of("map.json");
  const std::string from = "\"music\": 1";
  // The field is one byte in the map, so 256 is the first value that does not fit. If the JSON
  // were laid out differently the text would not be found, and replace would throw instead of
  // letting the test pass by accident.
  json.replace(json.find(from), from.size(), "\"music\": 256");
  write_bytes("bad.json", Bytes(json.begin(), json.end()));
  write_bytes("OLD.MAP", {1, 2, 3});
  // The list is taken after the inputs are written, so a difference later can only come from the
  // tool, for instance a temporary file left after the refusal.
  const std::vector<std::string> before = files_here();

  const ToolRun r = run_tool({"from-json", "bad.json", "-o", "OLD.MAP"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "grimlot-map: bad.json: music must be a whole number from 0 to 255\n");
  EXPECT_EQ(read_bytes("OLD.MAP"), (Bytes{1, 2, 3}));
  EXPECT_EQ(files_here(), before);

  // The same refusal with an output that does not exist yet: no empty or partial file may appear
  // under its name.
  const ToolRun fresh = run_tool({"from-json", "bad.json", "-o", "NEW.MAP"});
  EXPECT_EQ(fresh.status, 1);
  EXPECT_FALSE(fs::exists("NEW.MAP"));

  // JSON that stops in the middle of a name. This tests the syntax error, where no field can be
  // named yet.
  write_bytes("text.json", Bytes{'{', '"', 'a'});
  const ToolRun syntax = run_tool({"from-json", "text.json", "-o", "NEW.MAP"});
  EXPECT_EQ(syntax.status, 1);
  EXPECT_NE(syntax.err.find("not JSON"), std::string::npos) << syntax.err;
  EXPECT_FALSE(fs::exists("NEW.MAP"));
}

TEST_F(MapToolCliTest, JsonCommandsUsageErrors) {
  write_bytes("BROKEN.MAP", cut(rich_file(), 100));
  // Wrong usage and files that are not there give 2, a damaged map gives 1. Each case must also
  // say its error in a single line.
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"to-json"}, 2},
      {{"to-json", "MISSING.MAP"}, 2},
      {{"to-json", "BROKEN.MAP"}, 1},
      {{"to-json", "DEMO1.MAP", "-o"}, 2},
      {{"to-json", "DEMO1.MAP", "--pretty"}, 2},
      {{"from-json", "missing.json", "-o", "X.MAP"}, 2},
      {{"from-json", "x.json"}, 2},
      {{"from-json", "x.json", "-o", "X.MAP", "--force"}, 2},
  };
  for (const auto& c : cases) {
    const ToolRun r = run_tool(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args.back();
    EXPECT_EQ(line_count(r.err), 1) << r.err;
  }
  // Tested once after the loop, since none of the cases that name X.MAP may create it.
  EXPECT_FALSE(fs::exists("X.MAP"));
}

TEST_F(MapToolCliTest, DiffSaysWhatChangedInADesignersWords) {
  static Level lvl;
  const Bytes demo = read_bytes("DEMO1.MAP");
  ASSERT_EQ(parse_map(demo.data(), demo.size(), lvl), MapDamage::NONE);
  lvl.music = 4;
  lvl.start_x = 48;
  // Cells are stored row by row, so row * length + column addresses one. These three neighbours
  // are reported as the range 10-12, and with the single cell in row 5 they make the 4 changed
  // cells.
  for (int c = 10; c <= 12; c++) lvl.tiles[3 * lvl.length + c] = 9;
  lvl.tiles[5 * lvl.length + 40] = 9;
  lvl.trigger_points[0].stop_scroll = 1;
  // A trigger point with this x counts as a free slot, so writing it is how one is removed. Its
  // other fields may keep their values.
  lvl.trigger_points[1].x = FREE_TRIGGER_X;
  lvl.trigger_points[9] = lvl.trigger_points[2];
  // Slot 9 was free and becomes used by the copied record. The new x sets it apart from slot 2, so
  // it is reported as added.
  lvl.trigger_points[9].x = 1000;
  lvl.things[0].x += 20;
  // The new thing goes into the slot just behind the last used one, and only then is the count
  // raised. The index is the old count, 12, which is the number in the expected line.
  lvl.things[lvl.thing_count] = Thing{300, 0, 150, 5, 0, 0};
  lvl.thing_count++;
  write_bytes("NEW.MAP", encode_map(lvl));

  const ToolRun r = run_tool({"diff", "DEMO1.MAP", "NEW.MAP"});
  // diff follows the usual convention: 0 for no difference, 1 for differences, 2 for an error.
  EXPECT_EQ(r.status, 1);
  for (const char* part :
       {"music: 1 STOMP DOWN -> 4 FIG\n", "START SPOT X: 32 -> 48\n", "4 cells changed:\n", "  row 3: columns 10-12\n",
        "  row 5: columns 40\n", "trigger point #0 changed at x 128: stop scroll no -> yes\n",
        "trigger point #1 removed at x 480:", "trigger point #9 added at x 1000:",
        "thing #0 changed, DRUM at (200, 0, 150), palette 0, contains SANDWICH: place (200, 0, 150) -> (220, 0, "
        "150)\n",
        "thing #12 added: GEM at (300, 0, 150), palette 0\n"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;

  const ToolRun same = run_tool({"diff", "DEMO1.MAP", "DEMO1.MAP"});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");
}

TEST_F(MapToolCliTest, DiffNoticesChangesOnlyInUnusedSlots) {
  static Level lvl;
  const Bytes demo = read_bytes("DEMO1.MAP");
  ASSERT_EQ(parse_map(demo.data(), demo.size(), lvl), MapDamage::NONE);
  // Trigger point 50 is not in use, so the change has no effect in the game. It still alters the
  // file, and diff must not call two different files the same.
  lvl.trigger_points[50].enemies[3].kind = 7;  // a free slot
  write_bytes("NEW.MAP", encode_map(lvl));
  const ToolRun r = run_tool({"diff", "DEMO1.MAP", "NEW.MAP"});
  EXPECT_EQ(r.status, 1);
  // For unused data the field is named by its path, as such a slot has no place or name to
  // describe it by.
  EXPECT_EQ(r.out, "unused data: trigger_points[50].enemies[3].kind 0 -> 7\n");

  EXPECT_EQ(run_tool({"diff", "DEMO1.MAP"}).status, 2);
  EXPECT_EQ(run_tool({"diff", "DEMO1.MAP", "MISSING.MAP"}).status, 2);
  EXPECT_EQ(run_tool({"diff", "-w", "DEMO1.MAP", "NEW.MAP"}).status, 2);
}

// A copy of DEMO1.MAP with one change, written as NEW.MAP.
void write_changed_demo(const std::function<void(Level&)>& change) {
  static Level lvl;
  const Bytes demo = read_bytes("DEMO1.MAP");
  // A fatal assertion leaves only the function it stands in and needs a void return type, which is
  // why this helper writes a file and demo_with, which returns the bytes, uses EXPECT.
  ASSERT_EQ(parse_map(demo.data(), demo.size(), lvl), MapDamage::NONE);
  change(lvl);
  write_bytes("NEW.MAP", encode_map(lvl));
}

// Copies an exact number of bytes, so a name can hold a zero byte in its middle. The field is
// cleared first, so nothing of the old name remains behind a shorter one. The size must not exceed
// NAME_BYTES.
void set_name(char* name, const char* bytes, size_t size) {
  std::memset(name, 0, NAME_BYTES);
  std::memcpy(name, bytes, size);
}

TEST_F(MapToolCliTest, EveryDifferenceIsSaidWithWhatChanged) {
  // The 12 bytes of the first case are DEMO2.MAP, a zero and AB; what follows the zero is shown
  // with the zero escaped. In the second, the single byte C9 is the Latin-1 letter that UTF-8
  // writes as C3 89. Things and trigger points that swap places are reported as moved, not as
  // removed and added.
  const struct {
    std::function<void(Level&)> change;
    const char* line;
  } cases[] = {
      {[](Level& l) { set_name(l.next_scene_name, "DEMO2.MAP\0AB", 12); },
       "next scene: DEMO2.MAP -> DEMO2.MAP\\u0000AB\n"},
      {[](Level& l) { set_name(l.background_name, "CAF\xC9.PCX", 8); },
       "background: DEFAULTB.PCX -> CAF\xC3\x89.PCX\n"},
      {[](Level& l) { l.things[1].contents = 4; },
       "thing #1 changed, GEM at (330, 0, 180), palette 0: contents nothing -> SANDWICH\n"},
      {[](Level& l) { std::swap(l.trigger_points[0], l.trigger_points[1]); }, "trigger point #0 is now #1, at x 128\n"},
      {[](Level& l) { std::swap(l.things[0], l.things[1]); },
       "thing #0 is now #1: DRUM at (200, 0, 150), palette 0, contains SANDWICH\n"},
      {[](Level& l) { l.things[40].palette = 3; }, "unused data: things[40].palette 0 -> 3\n"},
      {[](Level& l) { l.trigger_points[0].enemies[9].z = 5; },
       "unused data: trigger_points[0].enemies[9].z 128 -> 5\n"},
  };
  for (const auto& c : cases) {
    write_changed_demo(c.change);
    const ToolRun r = run_tool({"diff", "DEMO1.MAP", "NEW.MAP"});
    EXPECT_EQ(r.status, 1) << c.line;
    // The line is searched for and not compared with the whole output, because a swap produces a
    // line for each of the two items.
    EXPECT_NE(r.out.find(c.line), std::string::npos) << c.line << "\n" << r.out;
  }
  // Only another program writes small letters in a name; they are a change.
  Bytes demo = read_bytes("DEMO1.MAP");
  // The name is changed in the encoded bytes, not through a Level, so the small letters reach the
  // file exactly as another program would write them.
  const std::string next = "DEMO2.MAP";
  const auto at = std::search(demo.begin(), demo.end(), next.begin(), next.end());
  ASSERT_NE(at, demo.end());
  // Only the four letters DEMO are changed. In ASCII a small letter lies 32 above its capital;
  // adding that to the digit or the dot would turn them into other characters.
  std::transform(at, at + 4, at, [](uint8_t c) { return static_cast<uint8_t>(c + ('a' - 'A')); });
  write_bytes("NEW.MAP", demo);
  const ToolRun lower = run_tool({"diff", "DEMO1.MAP", "NEW.MAP"});
  EXPECT_EQ(lower.status, 1);
  EXPECT_EQ(lower.out, "next scene: DEMO2.MAP -> demo2.MAP\n");
}

// One changed field is one line, never the whole wave or thing again.
TEST_F(MapToolCliTest, DiffSaysOnlyTheFieldsThatChanged) {
  // These outputs are compared whole, so a line too many fails as well. Lowering the enemy count
  // from 3 to 2 leaves the third record in the file, yet it is reported as removed and not a
  // second time as unused data. The heading names the old x, also when x is what changed.
  const struct {
    std::function<void(Level&)> change;
    const char* out;
  } cases[] = {
      {[](Level& l) { l.trigger_points[0].max_at_once = 5; },
       "trigger point #0 changed at x 128: at most at once 2 -> 5\n"},
      {[](Level& l) { l.trigger_points[0].enemies[0].entrance = 1; },
       "trigger point #0 changed at x 128:\n    enemy #0: entrance STANDING -> JUMPING\n"},
      {[](Level& l) {
         l.trigger_points[0].enemies[2].kind = 2;
         l.trigger_points[0].enemies[2].z = 140;
       },
       "trigger point #0 changed at x 128:\n    enemy #2: kind KORB -> PELLO, place (-28, 0, 178) -> (-28, 0, 140)\n"},
      {[](Level& l) { l.trigger_points[0].enemy_count = 2; },
       "trigger point #0 changed at x 128: enemies 3 -> 2\n    enemy #2 removed: KORB, CHARGING, ALL at (-28, 0, "
       "178)\n"},
      {[](Level& l) { l.trigger_points[0].x = 140; }, "trigger point #0 changed at x 128: x 128 -> 140\n"},
      {[](Level& l) { l.things[0].palette = 3; },
       "thing #0 changed, DRUM at (200, 0, 150), palette 0, contains SANDWICH: palette 0 -> 3\n"},
  };
  for (const auto& c : cases) {
    write_changed_demo(c.change);
    const ToolRun r = run_tool({"diff", "DEMO1.MAP", "NEW.MAP"});
    EXPECT_EQ(r.status, 1) << c.out;
    EXPECT_EQ(r.out, c.out);
  }
}

TEST_F(MapToolCliTest, NamesAreShownAsInfoJsonShowsThem) {
  write_changed_demo([](Level& l) { set_name(l.background_name, "CAF\xC9.PCX", 8); });
  const ToolRun info = run_tool({"info", "NEW.MAP"});
  EXPECT_NE(info.out.find("  background: CAF\xC3\x89.PCX\n"), std::string::npos) << info.out;
  // The parsed JSON string must hold the same UTF-8 bytes that the text form prints, so a name can
  // be copied from one to the other.
  EXPECT_EQ(nlohmann::json::parse(run_tool({"info", "NEW.MAP", "--json"}).out)["background"], "CAF\xC3\x89.PCX");
  const ToolRun check = run_tool({"check", "NEW.MAP"});
  // No file of that name exists, so check has a warning to print, and with it the converted name.
  EXPECT_EQ(check.status, 3);
  EXPECT_NE(check.out.find("background \"CAF\xC3\x89.PCX\" is not in the map's folder"), std::string::npos)
      << check.out;
}

// A name given or read is shown escaped wherever a command prints it, so
// a newline or an escape in it never breaks a line or moves the terminal.
TEST_F(MapToolCliTest, ControlCharactersInNamesAreShownEscaped) {
  const std::string bad = "bad\nname.MAP";
  // The name holds an escape character followed by a sequence that clears a terminal's screen.
  // Printed raw, it would wipe what the user sees.
  const std::string esc = "e\x1b[2J.MAP";
  write_bytes(bad, out_of_table_map());
  write_bytes(esc, cut(rich_file(), 100));
  // The cases run in order on the same files. Replacing tiles and inserting a column rewrite the
  // map with the newline in its name, which stays sound; the other one is damaged, so its name
  // shows up in error messages.
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"check", bad, esc}, "bad\\nname.MAP: warning: "},
      {{"check", bad, esc}, "e\\u001b[2J.MAP: error: "},
      {{"replace-tiles", bad, "--tiles", "0=1,1=0"}, "bad\\nname.MAP: "},
      {{"columns", bad, "--insert", "0:1"}, "bad\\nname.MAP: 1 column inserted"},
      {{"info", bad}, "bad\\nname.MAP\n  size:"},
      {{"to-json", esc}, "grimlot-map: e\\u001b[2J.MAP: "},
      {{"to-json", bad, "--x\x1b"}, "unknown option '--x\\u001b'"},
      {{"to-json", esc, "-o", esc}, "-o e\\u001b[2J.MAP would write over"},
      {{"\x1b[2J"}, "unknown command '\\u001b[2J'"},
  };
  for (const auto& c : cases) {
    const ToolRun r = run_tool(c.args);
    // Names can appear in a report or in an error, so both streams are searched together. Besides
    // the escaped form being there, neither the raw escape nor the raw newline may occur.
    const std::string said = r.out + r.err;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
    EXPECT_EQ(said.find("bad\nname"), std::string::npos) << said;
  }
}

TEST_F(MapToolCliTest, AnOutputThatCannotBeWrittenIsExitStatus2) {
  write_bytes("ODD.MAP", out_of_table_map());
  // Each command here has something to print, or no write would fail. That is why check gets the
  // odd map, since the demo maps pass silently, and why diff gets two different maps.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"to-json", "DEMO1.MAP"},
                                               {"info", "DEMO1.MAP"},
                                               {"info", "DEMO1.MAP", "--json"},
                                               {"check", "ODD.MAP"},
                                               {"diff", "DEMO1.MAP", "DEMO2.MAP"}}) {
    // Linux's /dev/full accepts being opened and fails each write as a full disk would. The status
    // 2 replaces what the commands would otherwise return, 3 for check and 1 for diff.
    const ToolRun r = run_tool(args, "/dev/full");
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(r.err, "grimlot-map: the output cannot be written\n") << args[0];
  }
}

// A command whose result is the maps it writes answers for the maps: a
// lost report is said, and a script that retries on 2 never applies the
// change twice.
TEST_F(MapToolCliTest, AReportLostAfterTheMapWasWrittenIsSaidAndTheStatusTellsOfTheMap) {
  fs::copy_file("DEMO1.MAP", "S.MAP");
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"replace-tiles", "S.MAP", "--tiles", "0=1,1=0"},
       "replace-tiles: the report could not be written to "
       "standard output; S.MAP was written"},
      {{"columns", "S.MAP", "--insert", "0:1"},
       "columns: the report could not be written to standard output; "
       "S.MAP was written"},
      {{"columns", "S.MAP", "--delete", "0:1", "-o", "OUT.MAP"},
       "columns: the report could not be written to "
       "standard output; OUT.MAP was written"},
      {{"replace-tiles", "S.MAP", "DEMO2.MAP", "--tiles", "0=1"},
       "replace-tiles: the report could not be written "
       "to standard output; S.MAP, DEMO2.MAP were written"},
  };
  for (const auto& c : cases) {
    // Taken anew for each case, because the earlier cases have already changed S.MAP.
    const Bytes before = read_bytes("S.MAP");
    const ToolRun r = run_tool(c.args, "/dev/full");
    EXPECT_EQ(r.status, 0) << c.err;
    EXPECT_EQ(r.err, std::string("grimlot-map: ") + c.err + "\n");
    // With -o the result is in OUT.MAP and is compared with the map it came from. In either case
    // the bytes must differ, which shows that the work was done although the report was lost.
    const Bytes written = read_bytes(c.args.back() == "OUT.MAP" ? "OUT.MAP" : "S.MAP");
    EXPECT_NE(written, before) << c.err;
  }
}

// A standard output closed by its reader (a pipe to `head`) never ends a
// batch halfway: every map is written and the lost report said.
TEST_F(MapToolCliTest, AClosedStandardOutputNeverStopsABatchHalfway) {
  constexpr int MAPS = 300;  // a report longer than a pipe's buffer
  std::vector<std::string> args{"replace-tiles", "--tiles", "0=1,1=0"};
  for (int i = 0; i < MAPS; i++) {
    args.push_back("M" + std::to_string(i) + ".MAP");
    fs::copy_file("DEMO1.MAP", args.back());
  }
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // With no read end left, a write to the pipe raises SIGPIPE, which ends a process that does not
  // handle it, or fails with EPIPE if the signal is ignored.
  close(ends[0]);
  // The child inherits the write end under the same number and opens it through this path as its
  // standard output. The parent's copy may therefore be closed only after start_tool has returned.
  const std::string closed_pipe = "/dev/fd/" + std::to_string(ends[1]);
  const pid_t pid = start_tool(args, closed_pipe.c_str(), ".tool-err");
  close(ends[1]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  ASSERT_TRUE(WIFEXITED(wstatus)) << "ended by signal " << WTERMSIG(wstatus);
  EXPECT_EQ(WEXITSTATUS(wstatus), 0);
  // rfind with position 0 can match only at the start of the text, so this asks whether the text
  // begins with the phrase. The idiom is used throughout these tests.
  EXPECT_EQ(text_of(".tool-err").rfind("grimlot-map: replace-tiles: the report could not be written", 0), 0u);
  const Bytes demo = read_bytes("DEMO1.MAP");
  // The maps are checked one by one up to the last, as a tool stopped by the failed write would
  // leave the later ones equal to the demo map.
  for (int i = 0; i < MAPS; i++) EXPECT_NE(read_bytes("M" + std::to_string(i) + ".MAP"), demo) << i;
}

TEST_F(MapToolCliTest, AnEmptyOptionValueIsAUsageError) {
  ASSERT_EQ(run_tool({"to-json", "DEMO1.MAP", "-o", "map.json"}).status, 0);
  const std::vector<std::string> before = files_here();
  // Each list ends with an option and an empty value. The failure message prints the argument
  // before the last, which is that option.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"to-json", "DEMO1.MAP", "-o", ""},
                                               {"from-json", "map.json", "-o", ""},
                                               {"render", "DEMO1.MAP", "-o", ""},
                                               {"render", "DEMO1.MAP", "-o", "out.png", "--from", ""},
                                               {"render", "DEMO1.MAP", "-o", "out.png", "--width", ""},
                                               {"render", "DEMO1.MAP", "-o", "out.png", "--assets", ""}}) {
    const ToolRun r = run_tool(args);
    EXPECT_EQ(r.status, 2) << args[0] << " " << args[args.size() - 2];
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(line_count(r.err), 1) << r.err;
  }
  // The refusals must come before anything is written, and this compares the folder once for all
  // the cases.
  EXPECT_EQ(files_here(), before);
}

// Each command reads its options by its own table through one parser: an
// option's value is never another option, an option taken once is never
// given twice with the last one silently winning, and each fault is one
// line of one form. A negative number still reaches the command's range.
TEST_F(MapToolCliTest, EveryCommandSaysItsUsageErrorsInOneForm) {
  const std::vector<std::string> before = files_here();
  // A value that begins with a dash is taken for an option, so -x.json is refused, with the advice
  // to write ./-x.json. The number -1 after --from is let through, and there the range check
  // answers.
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"check", "--chain"}, "takes one map or more (one with --chain), none given"},
      {{"to-json", "DEMO1.MAP", "-o", "-x.json"}, "-o needs OUT.json; a file named -x.json is written as ./-x.json"},
      {{"check", "--quiet", "DEMO1.MAP", "--quiet"}, "--quiet is given twice"},
      {{"info", "DEMO1.MAP", "--json", "--json"}, "--json is given twice"},
      {{"info", "DEMO1.MAP", "DEMO2.MAP"}, "takes one map, 2 given"},
      {{"render", "DEMO1.MAP", "-o", "--waves", "x.png"}, "-o needs OUT.png"},
      {{"render", "DEMO1.MAP", "-o", "x.png", "--scale", "2", "--scale", "3"}, "--scale is given twice"},
      {{"render", "DEMO1.MAP", "-o", "x.png", "--from", "-1"}, "--from must be a level x from 0 to 2047"},
      {{"to-json", "DEMO1.MAP", "-o", "a.json", "-o", "b.json"}, "-o is given twice"},
      {{"from-json", "x.json"}, "-o MAP is required"},
      {{"diff", "DEMO1.MAP", "DEMO2.MAP", "--png", "a.png", "--png", "b.png"}, "--png is given twice"},
      {{"diff", "DEMO1.MAP", "DEMO2.MAP", "--png", "--waves"}, "--png needs OUT.png"},
      {{"merge", "DEMO1.MAP", "DEMO1.MAP", "DEMO2.MAP", "--mark", "--json"}, "--mark needs TILE"},
      {{"merge", "DEMO1.MAP", "DEMO2.MAP"},
       "takes three maps (BASE OURS THEIRS) and the map's path if wanted, 2 given"},
      {{"to-text", "DEMO1.MAP", "DEMO2.MAP"}, "takes one map, 2 given"},
      {{"resolve", "DEMO1.MAP", "-o", "X.MAP"}, "unknown option '-o'"},
      {{"git-setup", "--hook", "--hook"}, "--hook is given twice"},
      {{"git-setup", "here"}, "takes no arguments but its option, 1 given"},
      {{"replace-tiles", "DEMO1.MAP", "--tiles", "1=2", "--tiles", "3=4"}, "--tiles is given twice"},
      {{"columns", "DEMO1.MAP", "--insert", "0:1", "-o", "--remove"}, "-o needs OUT"},
      // Help is an option, never a value.
      {{"to-json", "DEMO1.MAP", "-o", "--help"}, "-o needs OUT.json"},
      {{"render", "DEMO1.MAP", "-o", "-h"}, "-o needs OUT.png"},
      {{"from-json", "x.json", "-o", "--help"}, "-o needs MAP"},
  };
  for (const auto& c : cases) {
    const ToolRun r = run_tool(c.args);
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_EQ(r.out, "") << c.says;
    // The complete form: tool, command, fault and a pointer to the command's help, on one line.
    // Each command must name itself in both places.
    EXPECT_EQ(r.err, "grimlot-map: " + c.args[0] + ": " + c.says + " (see grimlot-map " + c.args[0] + " --help)\n");
  }
  EXPECT_EQ(files_here(), before);
}

// Every file here with its bytes, to show nothing was written.
std::vector<std::pair<std::string, Bytes>> contents_here() {
  std::vector<std::pair<std::string, Bytes>> all;
  for (const std::string& name : files_here()) all.emplace_back(name, read_bytes(name));
  return all;
}

// A file to be written that is one the command reads is refused before
// anything is read or written, whatever name, case or link leads to it.
TEST_F(MapToolCliTest, AnOutputThatIsAnInputIsRefusedAndNothingWritten) {
  ASSERT_EQ(run_tool({"to-json", "DEMO1.MAP", "-o", "D.json"}).status, 0);
  fs::create_symlink("DEMO1.MAP", "LINK.MAP");
  const auto before = contents_here();
  // The same file is reached by its own name, in another case, through the link and with ./ in
  // front. The message gives both names as they were typed, so the user can see which two
  // arguments collide.
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"to-json", "DEMO1.MAP", "-o", "DEMO1.MAP"}, "-o DEMO1.MAP would write over DEMO1.MAP"},
      {{"to-json", "DEMO1.MAP", "-o", "demo1.map"}, "-o demo1.map would write over DEMO1.MAP"},
      {{"to-json", "DEMO1.MAP", "-o", "LINK.MAP"}, "-o LINK.MAP would write over DEMO1.MAP"},
      {{"to-json", "link.map", "-o", "./DEMO1.MAP"}, "-o ./DEMO1.MAP would write over link.map"},
      {{"render", "DEMO2.MAP", "-o", "DEMO2.MAP"}, "-o DEMO2.MAP would write over DEMO2.MAP"},
      {{"diff", "DEMO1.MAP", "DEMO2.MAP", "--png", "DEMO2.MAP"}, "--png DEMO2.MAP would write over DEMO2.MAP"},
      {{"diff", "DEMO1.MAP", "DEMO2.MAP", "--png", "LINK.MAP"}, "--png LINK.MAP would write over DEMO1.MAP"},
      {{"from-json", "D.json", "-o", "D.json"}, "-o D.json would write over D.json"},
      {{"merge", "DEMO1.MAP", "DEMO1.MAP", "DEMO2.MAP", "-o", "DEMO2.MAP"}, "-o DEMO2.MAP would write over DEMO2.MAP"},
      {{"merge", "DEMO1.MAP", "DEMO2.MAP", "DEMO2.MAP", "-o", "LINK.MAP"}, "-o LINK.MAP would write over DEMO1.MAP"},
      {{"replace-tiles", "DEMO1.MAP", "DEMO2.MAP", "--tiles", "0=1", "-o", "DEMO2.MAP"},
       "-o DEMO2.MAP would write over DEMO2.MAP"},
  };
  for (const auto& c : cases) {
    const ToolRun r = run_tool(c.args);
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_EQ(r.out, "") << c.says;
    EXPECT_EQ(r.err, "grimlot-map: " + c.args[0] + ": " + c.says + ", which it reads (see grimlot-map " + c.args[0] +
                         " --help)\n");
    // Compared after each case, so that the case which wrote something is the one that fails.
    EXPECT_EQ(contents_here(), before) << c.says;
  }
}

// A command that writes a map back on purpose may name it as its output.
TEST_F(MapToolCliTest, AnOutputNamingTheMapWrittenBackMeansInPlace) {
  // For merge the order is BASE, OURS, THEIRS, and OURS is the file that may be written back. An
  // output naming one of the other two is refused, as the test above shows.
  const struct {
    std::vector<std::string> args;
    const char* changed;
  } cases[] = {
      {{"columns", "DEMO1.MAP", "--insert", "0:1", "-o", "DEMO1.MAP"}, "DEMO1.MAP"},
      {{"replace-tiles", "DEMO1.MAP", "--tiles", "0=1,1=0", "-o", "./DEMO1.MAP"}, "DEMO1.MAP"},
      {{"merge", "DEMO2.MAP", "DEMO1.MAP", "DEMO2.MAP", "-o", "DEMO1.MAP"}, "DEMO1.MAP"},
  };
  for (const auto& c : cases) {
    const Bytes before = read_bytes(c.changed);
    const ToolRun r = run_tool(c.args);
    EXPECT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
    // In the merge case BASE and THEIRS are the same map, so THEIRS brings no change and the
    // result equals OURS. Success there cannot be seen from changed bytes.
    if (c.args[0] != "merge") {
      EXPECT_NE(read_bytes(c.changed), before) << c.args[0];
    }
  }
}

// Looks for the prefix of the names under which the tool saves before the finished file takes its
// place. If that prefix changes, this has to change too, or the signal test would find nothing and
// prove nothing.
bool temporary_file_here() {
  const std::vector<std::string> names = files_here();
  return std::any_of(names.begin(), names.end(),
                     [](const std::string& n) { return n.rfind(".grimlot-save-", 0) == 0; });
}

// A signal that ends the tool while it writes ends it once the file is
// whole in place or its temporary file gone: each run is ended at another
// moment of its second half, where it writes, and some past its end.
TEST_F(MapToolCliTest, ASignalWhileWritingLeavesNoTemporaryFile) {
  constexpr int RUNS = 50;
  // 128 + 4900 = 5028 columns, close to the limit of 5041 for 13 rows. The large map makes the
  // JSON take long enough to write for a signal to arrive in the middle.
  ASSERT_EQ(run_tool({"columns", "DEMO1.MAP", "--insert", "128:4900", "-o", "BIG.MAP"}).status, 0);
  const std::vector<std::string> to_json{"to-json", "BIG.MAP", "-o", "OUT.json"};
  ASSERT_EQ(run_tool(to_json).status, 0);
  const Bytes new_json = read_bytes("OUT.json");
  const Bytes old_json{'{', '}', '\n'};
  // A whole run's length, to spread the signals over it.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(run_tool(to_json).status, 0);
  const auto whole_run = std::chrono::steady_clock::now() - started;
  constexpr int SIGNALS[] = {SIGTERM, SIGHUP, SIGPIPE};
  for (int run = 0; run < RUNS; run++) {
    // The three signals take turns: a request to end, a lost terminal and a broken pipe.
    const int signal = SIGNALS[run % std::size(SIGNALS)];
    // The old content is put back before each run, so that the test can tell an untouched file
    // from a replaced one. After the first finished run the file would otherwise hold the new text
    // from the start.
    write_bytes("OUT.json", old_json);
    const pid_t pid = start_tool(to_json, "/dev/null", "/dev/null");
    // From half a run, the file is written at its end, to past the end.
    std::this_thread::sleep_for(whole_run / 2 + whole_run * run * 7 / (RUNS * 10));
    // The signal may come after the tool has ended. Its process id stays reserved until waitpid
    // collects it, so no other process can be hit.
    kill(pid, signal);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    ASSERT_FALSE(temporary_file_here()) << "signal " << signal << ", run " << run;
    const Bytes now = read_bytes("OUT.json");
    // Either text is right, as the signal may come before or after the file is put in place. What
    // must not be found is a part of the new one.
    ASSERT_TRUE(now == old_json || now == new_json) << "signal " << signal << ", run " << run;
  }
}

TEST_F(MapToolCliTest, ANameThatIsNotARegularFileIsRefusedNotReplaced) {
  // Beside each lies a sound map whose name differs only in case.
  ASSERT_EQ(mkfifo("ff.MAP", 0644), 0);
  fs::copy_file("DEMO1.MAP", "FF.MAP");
  fs::create_directory("dd.MAP");
  fs::copy_file("DEMO1.MAP", "DD.MAP");
  // The link leads nowhere, so following it finds no file. It still counts as an existing name and
  // is reported as not regular, not as missing.
  fs::create_symlink("nowhere", "ll.MAP");
  fs::copy_file("DEMO1.MAP", "LL.MAP");
  for (const char* name : {"ff.MAP", "dd.MAP", "ll.MAP"}) {
    const ToolRun check = run_tool({"check", name});
    EXPECT_EQ(check.status, 2) << name;
    // check reports on standard output like its other results, while info uses standard error with
    // the tool's name in front. Both end with 2. Opening the pipe for reading would wait for a
    // writer, so the kind of file has to be known first.
    EXPECT_EQ(check.out, std::string(name) + ": error: not a regular file\n");
    const ToolRun info = run_tool({"info", name});
    EXPECT_EQ(info.status, 2) << name;
    EXPECT_EQ(info.err, "grimlot-map: " + std::string(name) + ": not a regular file\n");
  }
  // A device that never runs out of bytes: reading it to its end would not finish.
  const ToolRun device = run_tool({"to-json", "/dev/zero"});
  EXPECT_EQ(device.err, "grimlot-map: /dev/zero: not a regular file\n");
  const ToolRun json = run_tool({"from-json", "ff.MAP", "-o", "X.MAP"});
  EXPECT_EQ(json.status, 2);
  EXPECT_EQ(json.err, "grimlot-map: ff.MAP: not a regular file\n");
  // A name that does not exist at all still finds its case-variant, as in the editor.
  EXPECT_EQ(run_tool({"check", "demo1.map"}).status, 0);
}

TEST_F(MapToolCliTest, FromJsonSaysAFileIsTooLargeAndTheHelpGivesTheLimit) {
  write_bytes("huge.json", Bytes{'{'});
  // 64 MiB are 67108864 bytes, and this makes the file one byte longer. The rest is filled with
  // zeros, so the size must be refused before the content is parsed, or the error would be about
  // JSON. The status is 2, as for a file that cannot be read.
  fs::resize_file("huge.json", (64u << 20) + 1);
  const ToolRun r = run_tool({"from-json", "huge.json", "-o", "X.MAP"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "grimlot-map: huge.json: too large (more than 64 MiB)\n");
  EXPECT_FALSE(fs::exists("X.MAP"));
  EXPECT_NE(run_tool({"from-json", "--help"}).out.find("at most 64 MiB"), std::string::npos);
}

TEST_F(MapToolCliTest, FromJsonRefusesADuplicatedFieldAndASmallLetter) {
  ASSERT_EQ(run_tool({"to-json", "DEMO1.MAP", "-o", "map.json"}).status, 0);
  const std::string json = text_of("map.json");
  // In the first case the first value, 300, is also out of range, yet the duplicate is what must
  // be reported. A parser that let the last field win would see only the valid 1 and accept the
  // file.
  const struct {
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"\"music\": 1,", "\"music\": 300, \"music\": 1,", "duplicate field music"},
      {"\"tile_set\": \"KVBLOX1.PCX\"", "\"tile_set\": \"kvblox1.pcx\"",
       "tile_set holds small letters; a map holds names in capitals"},
  };
  for (const auto& c : cases) {
    std::string text = json;
    // The text to replace must occur in the JSON exactly as written here, spaces included;
    // otherwise find fails and replace throws.
    text.replace(text.find(c.from), std::strlen(c.from), c.to);
    write_bytes("bad.json", Bytes(text.begin(), text.end()));
    const ToolRun r = run_tool({"from-json", "bad.json", "-o", "X.MAP"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("grimlot-map: bad.json: ") + c.message + "\n");
    EXPECT_FALSE(fs::exists("X.MAP"));
  }
}

// A shell command in the working directory, standard error with the output.
ToolRun shell(const std::string& command) {
  // The braces group the command so that 2>&1 covers a whole chain joined with &&, not just its
  // last part. The semicolon before the closing brace is required by the shell.
  FILE* pipe = popen(("{ " + command + "; } 2>&1").c_str(), "r");
  std::string out;
  char chunk[4096];
  // The output is read to its end before pclose, so a command that prints much is not blocked by a
  // full pipe or cut off by a closed one.
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, got);
  const int status = pclose(pipe);
  return ToolRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, ""};
}

// The README's lines that set up merging and showing maps in git, the tool
// named by its path here.
std::vector<std::string> readme_git_lines() {
  const Bytes readme = read_bytes(std::string(GRIMLOT_SOURCE_DIR) + "/README.md");
  std::vector<std::string> lines;
  std::string line;
  for (const uint8_t c : readme) {
    // Characters are gathered until a newline, and only then is the line looked at. A last line
    // without a newline is therefore not considered.
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    // The lines are recognised by four spaces, the indent of a code block, and their beginning.
    // They are returned in the README's order, and the git test relies on that order by index.
    if (line.rfind("    *.MAP ", 0) == 0 || line.rfind("    *.map ", 0) == 0 ||
        line.rfind("    git config merge.", 0) == 0 || line.rfind("    git config diff.", 0) == 0) {
      std::string l = line.substr(4);
      const size_t at = l.find("grimlot-map ");
      // The search includes the space that follows the tool's name in a command, which passes over
      // the name in a key such as one followed by a dot. The replacement leaves the space in
      // place.
      if (at != std::string::npos) l.replace(at, std::strlen("grimlot-map"), GRIMLOT_MAP_EXE);
      lines.push_back(l);
    }
    line.clear();
  }
  return lines;
}

// Returns the changed map as bytes, so that a test can write it under a name it chooses or compare
// with it. Each call starts from DEMO1.MAP as it is in the folder at that moment, so changes add
// up once that file has been overwritten.
Bytes demo_with(const std::function<void(Level&)>& change) {
  static Level lvl;
  const Bytes demo = read_bytes("DEMO1.MAP");
  EXPECT_EQ(parse_map(demo.data(), demo.size(), lvl), MapDamage::NONE);
  change(lvl);
  return encode_map(lvl);
}

TEST_F(MapToolCliTest, GitMergesMapsAndShowsTheirChangesAsTheReadmeSays) {
  const std::vector<std::string> setup = readme_git_lines();
  ASSERT_EQ(setup.size(), 6u) << "two .gitattributes lines, two info/attributes lines and two git config lines";
  // The system's configuration is switched off and HOME points to the test's folder, so the
  // settings of whoever runs the tests have no effect. The name and address are given because git
  // refuses to commit without them.
  const std::string git = "GIT_CONFIG_NOSYSTEM=1 HOME=$PWD git -c user.name=T -c user.email=t@t ";
  ASSERT_EQ(shell("git init -q -b main").status, 0);
  const std::string shared = setup[0] + "\n" + setup[1] + "\n";
  const std::string clone = setup[2] + "\n" + setup[3] + "\n";
  write_bytes(".gitattributes", Bytes(shared.begin(), shared.end()));
  // This folder exists only after git init. Attributes here apply to the one clone and take
  // precedence over those in .gitattributes.
  write_bytes(".git/info/attributes", Bytes(clone.begin(), clone.end()));
  fs::remove("DEMO2.MAP");
  // The lines are run as the README gives them. Without --global, git config writes to this
  // repository alone.
  for (size_t i = 4; i < setup.size(); i++) ASSERT_EQ(shell(setup[i]).status, 0) << setup[i];
  ASSERT_EQ(shell(git + "add .gitattributes DEMO1.MAP && " + git + "commit -qm base").status, 0);

  // Two branches change different parts: the merge holds both, to the byte.
  auto on_left = [](Level& l) { l.tiles[3 * l.length + 10] = 9; };
  auto on_right = [](Level& l) {
    l.start_x = 48;
    l.things[0].palette = 7;
  };
  ASSERT_EQ(shell(git + "checkout -qb left").status, 0);
  write_bytes("DEMO1.MAP", demo_with(on_left));
  ASSERT_EQ(shell(git + "commit -qam left && " + git + "checkout -q main").status, 0);
  write_bytes("DEMO1.MAP", demo_with(on_right));
  ASSERT_EQ(shell(git + "commit -qam right").status, 0);
  const ToolRun clean = shell(git + "merge -q --no-edit left");
  EXPECT_EQ(clean.status, 0) << clean.out;
  // The left change is one cell, the right one a start position and a palette, so they do not
  // overlap. DEMO1.MAP already holds the merge here, and applying both changes again leaves it the
  // same: the comparison shows that both are present.
  EXPECT_EQ(read_bytes("DEMO1.MAP"), demo_with([&](Level& l) {
              on_left(l);
              on_right(l);
            }));

  // Two branches change the same cell: git stops with the file conflicted.
  ASSERT_EQ(shell(git + "checkout -qb other").status, 0);
  // This branch starts from the merged map, and the cell in row 5, column 40 becomes 2 here and 1
  // on main. Both differ from their common base in one place, which is what makes a conflict.
  write_bytes("DEMO1.MAP", demo_with([&](Level& l) {
                on_left(l);
                on_right(l);
                l.tiles[5 * l.length + 40] = 2;
              }));
  ASSERT_EQ(shell(git + "commit -qam other && " + git + "checkout -q main").status, 0);
  write_bytes("DEMO1.MAP", demo_with([&](Level& l) {
                on_left(l);
                on_right(l);
                l.tiles[5 * l.length + 40] = 1;
              }));
  ASSERT_EQ(shell(git + "commit -qam mine").status, 0);
  const ToolRun conflict = shell(git + "merge -q --no-edit other");
  EXPECT_NE(conflict.status, 0);
  EXPECT_NE(conflict.out.find("cell column 40, row 5: base "), std::string::npos) << conflict.out;
  EXPECT_NE(conflict.out.find(", ours 1, theirs 2"), std::string::npos) << conflict.out;
  // UU is git's mark for a file changed on both sides and not yet resolved. It shows that git
  // itself took the tool's exit status as a conflict.
  EXPECT_NE(shell(git + "status --porcelain").out.find("UU DEMO1.MAP"), std::string::npos);
  // Brings back main's own version, so the diff below is made against a committed map in which the
  // cell in row 5 is already 1.
  ASSERT_EQ(shell(git + "merge --abort").status, 0);

  // A one-cell change is one changed line.
  write_bytes("DEMO1.MAP", demo_with([&](Level& l) {
                on_left(l);
                on_right(l);
                l.tiles[5 * l.length + 40] = 1;
                l.tiles[7 * l.length + 3] = 44;
              }));
  const ToolRun diff = shell(git + "diff --no-color DEMO1.MAP");
  int removed = 0;
  int added = 0;
  for (size_t at = 0; at < diff.out.size();) {
    // A last line without a newline gives npos. substr then takes the rest of the text, and `at`
    // is set to the end so that the loop stops.
    const size_t end = diff.out.find('\n', at);
    const std::string line = diff.out.substr(at, end - at);
    // The file headers of a diff begin with --- and +++ and are not changed lines, so they are
    // left out of the counts.
    removed += line.rfind("-", 0) == 0 && line.rfind("---", 0) != 0;
    added += line.rfind("+", 0) == 0 && line.rfind("+++", 0) != 0;
    at = end == std::string::npos ? diff.out.size() : end + 1;
  }
  EXPECT_EQ(removed, 1) << diff.out;
  EXPECT_EQ(added, 1) << diff.out;
  // The text form puts 32 columns on a line, so column 3 is on the first line of row 7. The label
  // shows that git compared the text form and not the raw map.
  EXPECT_NE(diff.out.find("+row 7, columns 0 to 31: "), std::string::npos) << diff.out;
}

TEST_F(MapToolCliTest, MergeMarksConflictsReportsThemAsJsonAndRefusesDamage) {
  write_bytes("OURS.MAP", demo_with([](Level& l) { l.tiles[5 * l.length + 40] = 1; }));
  write_bytes("THEIRS.MAP", demo_with([](Level& l) {
                l.tiles[5 * l.length + 40] = 2;
                l.music = 3;
              }));
  const Bytes ours = read_bytes("OURS.MAP");
  const ToolRun r =
      run_tool({"merge", "DEMO1.MAP", "OURS.MAP", "THEIRS.MAP", "-o", "OUT.MAP", "--json", "--mark", "7"});
  EXPECT_EQ(r.status, 1);
  const auto report = nlohmann::json::parse(r.out);
  ASSERT_EQ(report["conflicts"].size(), 1u);
  EXPECT_EQ(report["conflicts"][0]["column"], 40);
  EXPECT_EQ(report["conflicts"][0]["theirs"], 2);
  EXPECT_EQ(read_bytes("OURS.MAP"), ours) << "-o leaves OURS alone";
  EXPECT_EQ(read_bytes("OUT.MAP"), demo_with([](Level& l) {
              l.tiles[5 * l.length + 40] = 7;
              l.music = 3;
            }));

  write_bytes("BROKEN.MAP", cut(rich_file(), 100));
  const std::vector<std::string> before = files_here();
  // For merge the status 1 means conflicts, so a damaged input gives 2 here and not the 1 of other
  // commands. The tile 254 cannot be a mark because that byte ends the tile data in a map.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"merge", "DEMO1.MAP", "OURS.MAP"},
                                               {"merge", "DEMO1.MAP", "BROKEN.MAP", "THEIRS.MAP"},
                                               {"merge", "DEMO1.MAP", "OURS.MAP", "THEIRS.MAP", "--mark", "254"}}) {
    const ToolRun bad = run_tool(args);
    EXPECT_EQ(bad.status, 2) << args.back();
    EXPECT_EQ(line_count(bad.err), 1) << bad.err;
  }
  EXPECT_EQ(files_here(), before);
}

TEST_F(MapToolCliTest, CheckChainFollowsTheNextScenes) {
  const ToolRun sound = run_tool({"check", "--chain", "DEMO1.MAP"});
  EXPECT_EQ(sound.status, 0);
  // With --chain a sound result is reported too, since the path through the maps is what was asked
  // for.
  EXPECT_EQ(sound.out, "chain: 2 maps: DEMO1.MAP -> DEMO2.MAP -> END\n");
  const struct {
    const char* next;
    int status;
    const char* out;
  } cases[] = {
      {"DEMO1.MAP", 1,
       "DEMO2.MAP: error: loop: next scene \"DEMO1.MAP\" returns to DEMO1.MAP\n"
       "chain: 2 maps: DEMO1.MAP -> DEMO2.MAP -> loop to DEMO1.MAP\n"},
      {"NOPE.MAP", 1,
       "DEMO2.MAP: warning: next scene \"NOPE.MAP\" is not in the map's folder\n"
       "DEMO2.MAP: error: next scene \"NOPE.MAP\" is missing\n"
       "chain: 2 maps: DEMO1.MAP -> DEMO2.MAP -> missing NOPE.MAP\n"},
      {"BROKEN.MAP", 1,
       "DEMO2.MAP: error: next scene BROKEN.MAP: the tile data has no end marker (254) at byte 100\n"
       "chain: 2 maps: DEMO1.MAP -> DEMO2.MAP -> unusable BROKEN.MAP\n"},
  };
  write_bytes("BROKEN.MAP", cut(rich_file(), 100));
  // Kept from before the loop, so each case changes the original map and not the one the last case
  // wrote.
  const Bytes demo2 = read_bytes("DEMO2.MAP");
  static Level lvl;
  for (const auto& c : cases) {
    ASSERT_EQ(parse_map(demo2.data(), demo2.size(), lvl), MapDamage::NONE);
    // The whole name field is cleared first, or the end of the longer old name would remain behind
    // a shorter new one.
    std::memset(lvl.next_scene_name, 0, NAME_BYTES);
    std::memcpy(lvl.next_scene_name, c.next, std::strlen(c.next));
    write_bytes("DEMO2.MAP", encode_map(lvl));
    const ToolRun r = run_tool({"check", "--chain", "DEMO1.MAP"});
    EXPECT_EQ(r.status, c.status) << c.next;
    EXPECT_EQ(r.out, c.out);
  }
  EXPECT_EQ(run_tool({"check", "--chain", "DEMO1.MAP", "DEMO2.MAP"}).status, 2);
}

TEST_F(MapToolCliTest, HelpForTheToolAndEveryCommand) {
  const ToolRun tool = run_tool({"--help"});
  EXPECT_EQ(tool.status, 0);
  EXPECT_EQ(tool.out.rfind("Usage: grimlot-map COMMAND", 0), 0u);
  for (const char* command : {"check", "info", "render", "to-json", "from-json", "diff", "merge", "to-text"}) {
    const ToolRun r = run_tool({command, "--help"});
    EXPECT_EQ(r.status, 0) << command;
    EXPECT_EQ(r.out.rfind(std::string("Usage: grimlot-map ") + command, 0), 0u) << command;
    EXPECT_NE(r.out.find("Exit status"), std::string::npos) << command;
    // The tool accepts the question before the command as well, and all three spellings must give
    // the same text as the command's own --help.
    for (const char* asks : {"help", "--help", "-h"}) EXPECT_EQ(run_tool({asks, command}).out, r.out) << command;
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"paint"}, {"--verbose"}, {"help", "paint"}, {"--help", "check", "info"}}) {
    const ToolRun r = run_tool(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(line_count(r.err), 1) << r.err;
  }
}

// A map with `from` tiles in known cells, and the same map with them
// replaced by hand, as files.
struct ReplaceSample {
  Bytes before;
  Bytes after;
};

ReplaceSample replace_sample(int seed) {
  static Level lvl;
  make_rich_level(lvl);
  // Since 7 and 30 have no common factor, 30 cells in a row hold each tile from 0 to 29 once.
  // Tiles 19 and 20 therefore occur many times, while 58 and 59 do not occur at all. The seed
  // shifts the pattern, giving maps that differ.
  for (int i = 0; i < lvl.rows * lvl.length; i++) lvl.tiles[i] = static_cast<uint8_t>((i * 7 + seed) % 30);
  // The map is encoded before its tiles are changed below. Swapping the two steps would make both
  // files the same.
  ReplaceSample sample{encode_map(lvl), {}};
  for (int i = 0; i < lvl.rows * lvl.length; i++)
    if (lvl.tiles[i] == 19 || lvl.tiles[i] == 20) lvl.tiles[i] = static_cast<uint8_t>(lvl.tiles[i] + 39);
  sample.after = encode_map(lvl);
  return sample;
}

// Returns 0 when the file cannot be examined. A file replaced by a new one gets another inode, so
// an unchanged number shows that it was not swapped for a copy with equal bytes.
ino_t inode_of(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 ? st.st_ino : 0;
}

TEST_F(MapToolCliTest, ReplaceTilesDoesABatchAndLeavesAMapWithNothingToReplaceUntouched) {
  const ReplaceSample a = replace_sample(0);
  const ReplaceSample b = replace_sample(5);
  static Level plain;
  make_rich_level(plain);
  for (int i = 0; i < plain.rows * plain.length; i++) plain.tiles[i] = 3;
  const Bytes none = encode_map(plain);
  write_bytes("A.MAP", a.before);
  write_bytes("B.MAP", b.before);
  write_bytes("NONE.MAP", none);
  const ino_t none_inode = inode_of("NONE.MAP");
  const std::vector<std::string> before_files = files_here();
  // The second map is B.MAP, named in small letters, and it must be found and rewritten under its
  // own name. The file list afterwards would show a new b.map.
  const ToolRun run = run_tool({"replace-tiles", "A.MAP", "b.map", "NONE.MAP", "--tiles", "19=58,20=59"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(read_bytes("A.MAP"), a.after);
  EXPECT_EQ(read_bytes("B.MAP"), b.after);
  EXPECT_EQ(read_bytes("NONE.MAP"), none);
  EXPECT_EQ(inode_of("NONE.MAP"), none_inode) << "not even rewritten";
  EXPECT_EQ(files_here(), before_files) << "nothing temporary left behind";
  EXPECT_EQ(line_count(run.out), 3);
  EXPECT_NE(run.out.find("NONE.MAP: nothing to replace, left as it was\n"), std::string::npos) << run.out;

  // -o writes the result elsewhere and leaves the map as it was.
  write_bytes("A.MAP", a.before);
  // The pairs are given in the other order than above, and the result must be the same.
  const ToolRun copy = run_tool({"replace-tiles", "A.MAP", "--tiles", "20=59,19=58", "-o", "OUT.MAP"});
  EXPECT_EQ(copy.status, 0) << copy.err;
  EXPECT_EQ(read_bytes("A.MAP"), a.before);
  EXPECT_EQ(read_bytes("OUT.MAP"), a.after);

  // Swapping two tiles takes both at once.
  const ToolRun swap = run_tool({"replace-tiles", "OUT.MAP", "--tiles", "58=19,59=20,19=58,20=59"});
  EXPECT_EQ(swap.status, 0) << swap.err;
  static Level swapped;
  const Bytes out = read_bytes("OUT.MAP");
  ASSERT_EQ(parse_map(out.data(), out.size(), swapped), MapDamage::NONE);
  static Level original;
  ASSERT_EQ(parse_map(a.after.data(), a.after.size(), original), MapDamage::NONE);
  for (int i = 0; i < original.rows * original.length; i++) {
    const int t = original.tiles[i];
    // The expected tile for each cell, worked out from the old one: 19 and 20 go up by 39, 58 and
    // 59 go down by 39, and other tiles stay.
    const int expected = t == 19 || t == 20 ? t + 39 : t == 58 || t == 59 ? t - 39 : t;
    ASSERT_EQ(swapped.tiles[i], expected) << i;
  }
}

// A swap done twice undoes itself: a map named again, in another case or
// through a link, is done once.
TEST_F(MapToolCliTest, ReplaceTilesDoesAMapNamedTwiceOnce) {
  const ReplaceSample a = replace_sample(0);
  write_bytes("A.MAP", a.before);
  fs::create_symlink("A.MAP", "LINK.MAP");
  const ToolRun run = run_tool({"replace-tiles", "A.MAP", "a.map", "LINK.MAP", "--tiles", "19=58,58=19,20=59,59=20"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(read_bytes("A.MAP"), a.after);
  // The first line, the report for A.MAP, is skipped. The other two names must be listed with the
  // name under which the map was done, so the user sees why they were not counted.
  EXPECT_EQ(run.out.substr(run.out.find('\n') + 1),
            "a.map: the same map as A.MAP, replaced once\n"
            "LINK.MAP: the same map as A.MAP, replaced once\n");
}

TEST_F(MapToolCliTest, ReplaceTilesExitStatusesAreThoseOfTheOtherCommands) {
  const ReplaceSample a = replace_sample(0);
  write_bytes("A.MAP", a.before);
  write_bytes("BROKEN.MAP", cut(rich_file(), 100));
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"replace-tiles", "BROKEN.MAP", "A.MAP", "--tiles", "19=58,20=59"}, 1},
      {{"replace-tiles", "MISSING.MAP", "--tiles", "1=2"}, 2},
      {{"replace-tiles", "A.MAP"}, 2},
      {{"replace-tiles", "--tiles", "1=2"}, 2},
      {{"replace-tiles", "A.MAP", "--tiles", "19=254"}, 2},
      {{"replace-tiles", "A.MAP", "--tiles", "19"}, 2},
      {{"replace-tiles", "A.MAP", "--tiles", "19=58,19=60"}, 2},
      {{"replace-tiles", "A.MAP", "--tiles", "19=58,"}, 2},
      {{"replace-tiles", "A.MAP", "A.MAP", "--tiles", "1=2", "-o", "OUT.MAP"}, 2},
      {{"replace-tiles", "A.MAP", "--tiles", "1=2", "--fast"}, 2},
      {{"replace-tiles", "--help"}, 0},
  };
  for (const auto& c : cases) {
    const ToolRun run = run_tool(c.args);
    EXPECT_EQ(run.status, c.status) << c.args.back() << ": " << run.err;
    if (c.status == 2 && c.args.size() > 2) {
      EXPECT_FALSE(run.err.empty());
    }
  }
  // The damaged map was skipped and the sound one still done; a usage
  // error touched nothing.
  EXPECT_EQ(read_bytes("A.MAP"), a.after);
  EXPECT_FALSE(fs::exists("OUT.MAP"));
}

// The rich level with a thing moved onto column 5 (x 80..95).
Bytes columns_sample(Level& lvl) {
  make_rich_level(lvl);
  // 85 / 16 gives column 5. The thing is what makes deleting that column need --remove.
  lvl.things[0].x = 85;
  return encode_map(lvl);
}

TEST_F(MapToolCliTest, ColumnsRunsItsStepsInOrderAsTheEditorDoes) {
  static Level lvl, expected;
  write_bytes("A.MAP", columns_sample(lvl));
  // The expected map comes from the functions of the level library. The level has 25 columns.
  // Inserting 2 at the front gives 27 and moves the thing to x 117, which is column 7. Deleting
  // column 7 gives 26, and 3 more at the end give 29.
  expected = lvl;
  ASSERT_EQ(insert_columns(expected, 0, 2), ColumnsRefusal::NONE);
  ASSERT_EQ(delete_columns(expected, 7, 1), ColumnsRefusal::NONE);
  ASSERT_EQ(insert_columns(expected, expected.length, 3), ColumnsRefusal::NONE);
  const std::vector<std::string> before_files = files_here();
  const ToolRun run =
      run_tool({"columns", "a.map", "--insert", "0:2", "--delete", "7:1", "--remove", "--insert", "26:3"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(read_bytes("A.MAP"), encode_map(expected));
  EXPECT_EQ(files_here(), before_files) << "nothing temporary left behind";
  EXPECT_EQ(run.out,
            "a.map: 2 columns inserted at column 0, now 27 columns\n"
            "a.map: 1 column deleted at column 7, now 26 columns\n"
            "a.map: 3 columns inserted at column 26, now 29 columns\n");
}

TEST_F(MapToolCliTest, ColumnsRefusesAStepWithoutWritingAnything) {
  static Level lvl;
  const Bytes sample = columns_sample(lvl);
  write_bytes("A.MAP", sample);
  write_bytes("BROKEN.MAP", cut(rich_file(), 100));
  // The limit of 5041 columns comes from 65535 cells in 13 rows, and 25 + 5017 is one more. In the
  // second case the first two steps succeed and move the thing from column 5 to column 4, which
  // the third would delete; the whole command is refused. Column numbers run from 0 to 24, so 25
  // is the first outside.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"columns", "A.MAP", "--delete", "5:1"}, 1, "the columns hold 0 trigger points and 1 things (--remove"},
      {{"columns", "A.MAP", "--insert", "0:1", "--delete", "0:2", "--delete", "3:5"}, 1, "--delete 3:5 refused"},
      {{"columns", "A.MAP", "--insert", "0:5017"}, 1, "longer than 5041 columns"},
      {{"columns", "A.MAP", "--delete", "0:25", "--remove"}, 1, "keep no column"},
      {{"columns", "A.MAP", "--delete", "25:1"}, 1, "column 25 lies outside the level of 25 columns"},
      {{"columns", "A.MAP", "--delete", "24:2"}, 1, "columns 24 to 25 reach outside the level of 25 columns"},
      {{"columns", "BROKEN.MAP", "--insert", "0:1"}, 1, ""},
      {{"columns", "MISSING.MAP", "--insert", "0:1"}, 2, ""},
      {{"columns", "A.MAP"}, 2, "--insert X:N or --delete X:N is required"},
      {{"columns", "A.MAP", "--insert", "3"}, 2, "is not X:N"},
      {{"columns", "A.MAP", "--insert", "3:0"}, 2, "is not X:N"},
      {{"columns", "A.MAP", "B.MAP", "--insert", "3:1"}, 2, "takes one map"},
      {{"columns", "A.MAP", "--insert"}, 2, "needs X:N"},
      {{"columns", "A.MAP", "--fast"}, 2, "unknown option"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> before_files = files_here();
    const ToolRun run = run_tool(c.args);
    EXPECT_EQ(run.status, c.status) << c.args.back() << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    // Checked after each case: a refused step must also undo the earlier steps of its command,
    // which is possible only if the map is written after the last one.
    EXPECT_EQ(read_bytes("A.MAP"), sample) << c.args.back();
    EXPECT_EQ(files_here(), before_files);
  }
  EXPECT_EQ(run_tool({"columns", "--help"}).status, 0);
}

}  // namespace
}  // namespace grimlot::testing
