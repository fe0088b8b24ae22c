// The map tool's pieces in the test process: the JSON form and its
// refusals, the drawing of a stretch against the editor's own frame, and
// the PNG it writes.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/editing_pass.h"
#include "demo_assets/demo_assets.h"
#include "draw/level_view.h"
#include "level/map_file.h"
#include "level/sprite_frames.h"
#include "level/tileset.h"
#include "map_tool/engine/map_json.h"
#include "map_tool/engine/render.h"
#include "modes/chooser_frame.h"
#include "modes/map_commands.h"
#include "modes/trigger_list.h"
#include "modes/trigger_mode.h"
#include "shell/editor_state.h"
#include "support/fixtures.h"
#include "support/level_samples.h"

namespace grimlot::testing {
namespace {

using Bytes = std::vector<uint8_t>;
using map_tool::Json;
namespace fs = std::filesystem;

// The MapJson tests share these two levels: one is written out as JSON, the other receives what is
// read back. Both keep their contents from test to test, so a test that depends on particular
// values has to fill them itself.
Level first;
Level second;

// Each corpus map goes from file to level to JSON to a second level. The two levels are compared
// field by field, and then by the bytes the writer makes of them, so a value that is lost on
// either leg shows up.
TEST(MapJson, EveryMapOfTheSeedCorpusComesBackByteForByte) {
  int canonical = 0;
  for (const auto& entry : fs::directory_iterator(std::string(GRIMLOT_CORPUS_DIR) + "/map_reader")) {
    const Bytes file = read_bytes(entry.path().string());
    ASSERT_EQ(parse_map(file.data(), file.size(), first), MapDamage::NONE) << entry.path();
    // The result is compared with this re-encoded form and not with the file itself, because a
    // readable file need not be laid out exactly as the writer would lay it out.
    const Bytes saved = encode_map(first);
    // map_from_json fills its second argument and returns the refusal as text; an empty text means
    // the level was accepted.
    ASSERT_EQ(map_tool::map_from_json(map_tool::map_to_json(first), second), "") << entry.path();
    expect_same_level(second, first);
    EXPECT_EQ(encode_map(second), saved) << entry.path();
    // A map as the writer writes it comes back as the very same file.
    if (file == saved) canonical++;
  }
  // This also keeps the test from passing when the folder is empty or holds no map in the writer's
  // own form.
  EXPECT_GE(canonical, 2);
}

TEST(MapJson, ValuesOutsideTheTablesFreeSlotsAndNameBytesSurvive) {
  make_rich_level(first);
  // Slot 0 of a used trigger point gets numbers beyond the tables; the form has to carry the raw
  // numbers and not look them up.
  first.trigger_points[0].enemies[0] = EnemySlot{200, 99, 7, 1, 2, 3};
  first.trigger_points[42].enemies[15] = EnemySlot{1, 2, 3, -4, -5, -6};  // a free slot
  first.things[99] = Thing{-1, -2, -3, 250, 255, 251};                    // beyond thing_count
  first.music = 77;
  first.transparency = 255;
  // Nine letters, a zero byte, two more letters and the literal's closing zero make 13 bytes. The
  // letters after the inner zero would vanish if the name were handled as a C string.
  std::memcpy(first.tile_set_name, "TILES.PCX\0AB", 13);
  // The name is cleared first so that no bytes of the rich level's own name remain behind the nine
  // copied next.
  std::memset(first.background_name, 0, NAME_BYTES);
  std::memcpy(first.background_name, "CAF\xC9\xFF.PCX", 9);
  const std::string json = map_tool::map_to_json(first);
  // The inner zero is written as an escape, while the closing quote right after AB shows that the
  // zeros at the end of the name are left out.
  EXPECT_NE(json.find("\"tile_set\": \"TILES.PCX\\u0000AB\""), std::string::npos);
  // Each name byte is taken as the character of the same number, then written as UTF-8: byte C9
  // becomes C3 89 and byte FF becomes C3 BF.
  EXPECT_NE(json.find("\"background\": \"CAF\xC3\x89\xC3\xBF.PCX\""), std::string::npos);
  ASSERT_EQ(map_tool::map_from_json(json, second), "");
  expect_same_level(second, first);
  EXPECT_EQ(encode_map(second), encode_map(first));
}

// The searched texts include the line breaks and the indentation, so a change of layout fails here
// even when the JSON still means the same.
TEST(MapJson, EachTileRowEnemyAndThingIsALine) {
  make_rich_level(first);
  const std::string json = map_tool::map_to_json(first);
  EXPECT_NE(json.find("\n    {\"x\": 40, \"y\": 0, \"z\": 130, \"type\": 1, \"palette\": 0, \"contents\": 0},\n"),
            std::string::npos);
  EXPECT_NE(
      json.find("\n        {\"kind\": 5, \"entrance\": 2, \"difficulty\": 1, \"x\": -40, \"y\": -12, \"z\": 150},\n"),
      std::string::npos);
  EXPECT_NE(json.find("\n    \"relative_scroll_rate\": -102,\n"), std::string::npos);
  // Just the start of the row is matched: the bracket and the first three tiles have to stand on
  // the same line.
  EXPECT_NE(json.find("\n    [0, 37, 74,"), std::string::npos);
}

// Every case spoils one thing in a map that is otherwise accepted and expects the exact message,
// with the path down to the array index, such as trigger_points[3].enemies[2].z.
TEST(MapJson, ARefusalNamesTheField) {
  make_rich_level(first);
  const Json good = Json::parse(map_tool::map_to_json(first));
  const struct {
    std::function<void(Json&)> change;
    const char* message;
  } cases[] = {
      {[](Json& j) { j.erase("music"); }, "missing field music"},
      {[](Json& j) { j["colour"] = 1; }, "unknown field colour"},
      {[](Json& j) { j = Json::array(); }, "the map must be an object"},
      {[](Json& j) { j["music"] = 256; }, "music must be a whole number from 0 to 255"},
      {[](Json& j) { j["music"] = -1; }, "music must be a whole number from 0 to 255"},
      {[](Json& j) { j["music"] = 1.5; }, "music must be a whole number from 0 to 255"},
      {[](Json& j) { j["music"] = "1"; }, "music must be a whole number from 0 to 255"},
      {[](Json& j) { j["thing_count"] = 101; }, "thing_count must be a whole number from 0 to 100"},
      {[](Json& j) { j["tile_set"] = 5; }, "tile_set must be a text"},
      {[](Json& j) { j["next_scene"] = "ABCDEFGHIJKLM"; }, "next_scene is longer than 12 characters"},
      {[](Json& j) { j["background"] = "\xC4\x80"; }, "background holds a character beyond U+00FF"},
      {[](Json& j) { j["tile_set"] = "abc.pcx"; }, "tile_set holds small letters; a map holds names in capitals"},
      {[](Json& j) { j["background"] = std::string("A\0b", 3); },
       "background holds small letters; a map holds names in capitals"},
      {[](Json& j) { j["attributes"]["relative_scroll_rate"] = 128; },
       "attributes.relative_scroll_rate must be a whole number from -128 to 127"},
      {[](Json& j) { j["attributes"]["transparency"] = 256; },
       "attributes.transparency must be a whole number from 0 to 255"},
      {[](Json& j) { j["attributes"]["start_spot_x"] = -32769; },
       "attributes.start_spot_x must be a whole number from -32768 to 32767"},
      {[](Json& j) { j["attributes"].erase("color_cycle_speed"); }, "missing field attributes.color_cycle_speed"},
      {[](Json& j) { j["attributes"]["speed"] = 1; }, "unknown field attributes.speed"},
      {[](Json& j) { j["trigger_points"].erase(99); }, "trigger_points must be an array of 100"},
      {[](Json& j) { j["trigger_points"][0]["x"] = 65536; },
       "trigger_points[0].x must be a whole number from 0 to 65535"},
      {[](Json& j) { j["trigger_points"][7]["enemy_count"] = 17; },
       "trigger_points[7].enemy_count must be a whole number from 0 to 16"},
      {[](Json& j) { j["trigger_points"][3]["stop_scroll"] = true; },
       "trigger_points[3].stop_scroll must be a whole number from 0 to 255"},
      {[](Json& j) { j["trigger_points"][3]["enemies"][2]["kind"] = 256; },
       "trigger_points[3].enemies[2].kind must be a whole number from 0 to 255"},
      {[](Json& j) { j["trigger_points"][3]["enemies"][2].erase("z"); },
       "missing field trigger_points[3].enemies[2].z"},
      {[](Json& j) { j["trigger_points"][3]["enemies"].push_back(Json::object()); },
       "trigger_points[3].enemies must be an array of 16"},
      {[](Json& j) { j["things"][5]["x"] = 40000; }, "things[5].x must be a whole number from -32768 to 32767"},
      {[](Json& j) { j["things"][5] = 3; }, "things[5] must be an object"},
      {[](Json& j) { j["tiles"] = Json::array(); }, "tiles must be an array of tile rows"},
      {[](Json& j) { j["tiles"][0] = Json::array(); }, "tiles[0] must be a row of at least one tile"},
      {[](Json& j) { j["tiles"][4].erase(3); }, "tiles[4] must be a row of 25 tiles, as long as row 0"},
      {[](Json& j) { j["tiles"][2][7] = 254; }, "tiles[2][7] must be a whole number from 0 to 253"},
      {[](Json& j) {
         // A single row of 65536 cells is one over the limit of 65535. With just one row, no
         // difference in row lengths can be reported in its place.
         j["tiles"] = Json::array({Json::array()});
         j["tiles"][0] = Json(std::vector<int>(65536, 1));
       },
       "tiles hold more than 65535 cells"},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh copy, so an earlier change cannot cause a later refusal.
    Json j = good;
    c.change(j);
    EXPECT_EQ(map_tool::map_from_json(j.dump(), second), c.message);
  }
  // The unchanged map is accepted, which shows that the refusals above come from the changes and
  // not from the map they started from.
  EXPECT_EQ(map_tool::map_from_json(good.dump(), second), "");
  const std::string cut_short = good.dump().substr(0, 100);
  // Only the beginning of the message is compared, since the rest is free to vary; rfind from
  // position 0 returns 0 exactly when the text starts with the prefix.
  EXPECT_EQ(map_tool::map_from_json(cut_short, second).rfind("not JSON: ", 0), 0u);
}

// A parsed object holds one value for each key, so the duplicate cannot be made in a Json value.
// It is put into the text by hand, and the reader has to notice it while parsing.
TEST(MapJson, ADuplicatedFieldIsRefusedByItsPlace) {
  make_rich_level(first);
  Json good = Json::parse(map_tool::map_to_json(first));
  // Values found nowhere else in the text mark where the field is given twice.
  good["trigger_points"][3]["enemies"][2]["kind"] = 201;
  good["things"][5]["contents"] = 202;
  good["attributes"]["transparency"] = 203;
  good["music"] = 204;
  // dump without an indent puts no spaces after the colons, which the search texts below rely on.
  const std::string text = good.dump();
  const struct {
    const char* field;
    const char* message;
  } cases[] = {
      {"\"kind\":201", "duplicate field trigger_points[3].enemies[2].kind"},
      {"\"contents\":202", "duplicate field things[5].contents"},
      {"\"transparency\":203", "duplicate field attributes.transparency"},
      {"\"music\":204", "duplicate field music"},
  };
  for (const auto& c : cases) {
    std::string twice = text;
    const size_t at = twice.find(c.field);
    ASSERT_NE(at, std::string::npos) << c.field;
    // The same field with the same value goes in just before the original, so the repetition is
    // the sole thing to refuse.
    twice.insert(at, std::string(c.field) + ",");
    EXPECT_EQ(map_tool::map_from_json(twice, second), c.message);
  }
  // The marker values alone are acceptable; without this check a refusal could be due to one of
  // them.
  EXPECT_EQ(map_tool::map_from_json(text, second), "");
}

// 13 rows of 5041 tiles are 65533 cells, within the limit of 65535. One more column adds 13 cells
// and makes 65546, which is refused.
TEST(MapJson, TheLongestLevelFitsAndOneCellMoreDoesNot) {
  // Whatever level is held here will do as a base, because its tile rows are replaced below.
  Json j = Json::parse(map_tool::map_to_json(first));
  j["tiles"] = Json::array();
  for (int r = 0; r < 13; r++) j["tiles"].push_back(std::vector<int>(5041, 3));
  ASSERT_EQ(map_tool::map_from_json(j.dump(), second), "");
  EXPECT_EQ(second.length, 5041);
  const Bytes saved = encode_map(second);
  // The largest level has to survive the map file as well, not just the JSON form.
  EXPECT_EQ(parse_map(saved.data(), saved.size(), first), MapDamage::NONE);
  for (Json& row : j["tiles"]) row.push_back(3);
  EXPECT_EQ(map_tool::map_from_json(j.dump(), second), "tiles hold more than 65535 cells");
}

// The editor's frame at scroll_x, panel hidden, as the scripted platform shows it.
ShownFrame editor_frame(int x) {
  panel_hidden = 1;
  scroll_x = x;
  // One idle pass is queued for editing_pass to use up; the frame it shows is the last one
  // recorded.
  add_pass(PassInput{});
  editing_pass();
  return shown_frames().back();
}

// Runs on a generated demo level in a scratch folder. The assets have to be written before the map
// and the sprite frames can be read from it, and each step is asserted so that no comparison runs
// on a half-loaded world.
class RenderEqualsViewTest : public EditorTest {
 protected:
  ScratchDir dir;
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_EQ(demo::generate_demo_assets(dir.path.c_str()), 1);
    ASSERT_EQ(read_map("DEMO1.MAP"), 1);
    ASSERT_EQ(load_sprite_frames("grimlots.kff"), nullptr);
    // With no things in the level, the comparisons would pass without testing how things are
    // drawn.
    ASSERT_GT(level.thing_count, 0);
  }
  void expect_strip_is_the_view(int x) {
    const ShownFrame frame = editor_frame(x);
    std::vector<uint8_t> strip;
    // The last two values of the strip switch on the things and the waves. The editor's ordinary
    // view is matched with things on and waves off.
    map_tool::render_strip(level, map_tool::Strip{x, VIEW_WIDTH_WITH_PANEL, 1, 0}, strip);
    ASSERT_EQ(strip.size(), static_cast<size_t>(VIEW_WIDTH_WITH_PANEL * FRAME_H));
    // Differing pixels are counted and reported once, which keeps a shifted picture from producing
    // a failure for each pixel.
    int differing = 0;
    for (int y = 0; y < FRAME_H; y++)
      for (int c = 0; c < VIEW_WIDTH_WITH_PANEL; c++)
        differing += strip[y * VIEW_WIDTH_WITH_PANEL + c] != frame.at(c, y);
    EXPECT_EQ(differing, 0) << "at x " << x << ", scroll rate " << level.scroll_rate;
  }
};

TEST_F(RenderEqualsViewTest, A288WideStretchIsTheEditorsViewPixelForPixel) {
  // The furthest scroll position that still has a whole FRAME_W of level to its right.
  const int last = level.length * BLOCK_SIZE - FRAME_W;
  for (int rate : {2, -3, 0}) {
    // The rate is changed in the level itself, so the editor's frame and the strip both take it
    // from there.
    level.scroll_rate = rate;
    // Things lie in view at 190 and 1000.
    for (int x : {0, 5, 190, 1000, 1237, last}) expect_strip_is_the_view(x);
  }
}

// The strip is 1000 pixels wide, more than one view, and starts away from the scroll position set
// here. Any editor state that the drawing borrows has to be put back, or the next editor frame
// would come out wrong.
TEST_F(RenderEqualsViewTest, TheRendererStateIsLeftAsItWas) {
  BITMAP* background = background_image;
  scroll_x = 77;
  panel_hidden = 0;
  std::vector<uint8_t> strip;
  map_tool::render_strip(level, map_tool::Strip{300, 1000, 1, 1}, strip);
  EXPECT_EQ(scroll_x, 77);
  EXPECT_EQ(view_width(), VIEW_WIDTH_WITH_PANEL);
  EXPECT_EQ(level.scroll_rate, 2);
  EXPECT_EQ(background_image, background);
}

// The strip shows the level it is handed: with the editor's level cleared,
// the handed copy is drawn as it was while it was the editor's.
TEST_F(RenderEqualsViewTest, TheStripIsOfTheLevelItIsGiven) {
  const map_tool::Strip strip{150, 700, 1, 1};
  std::vector<uint8_t> as_the_editors;
  map_tool::render_strip(level, strip, as_the_editors);
  static Level given;
  // The copy has to be taken before clear_level, which empties the level the editor holds.
  given = level;
  clear_level();
  level.scroll_rate = 5;
  std::vector<uint8_t> of_the_editors;
  map_tool::render_strip(level, strip, of_the_editors);
  // If both levels drew alike, the last comparison would also pass for a renderer that ignored its
  // argument and read the editor's level.
  ASSERT_NE(of_the_editors, as_the_editors) << "the cleared level must draw otherwise";
  std::vector<uint8_t> drawn;
  map_tool::render_strip(given, strip, drawn);
  EXPECT_EQ(drawn, as_the_editors);
}

// The wave preview is what the trigger point editing mode shows: the same
// enemies, mirrored at the same place, over the same view. The enemies
// stand either side of the mode's middle (144), and between it and the
// middle of the game's screen (160).
TEST_F(RenderEqualsViewTest, TheWavePreviewIsTheTriggerPointModesFrame) {
  constexpr int TRIGGER_AT = 400;
  constexpr int FIRST_ROW = 32;  // below the mode's four text rows
  // Old trigger points are removed first, so the wave set up below is the one wave that can appear
  // in the stretch.
  reset_trigger_points();
  TriggerPoint& tp = level.trigger_points[0];
  tp.x = TRIGGER_AT;
  tp.enemy_count = 5;
  tp.enemies[0] = EnemySlot{0, 0, 0, 40, 0, 150};
  tp.enemies[1] = EnemySlot{8, 0, 0, 144, 0, 155};
  tp.enemies[2] = EnemySlot{4, 0, 0, 150, -10, 160};
  tp.enemies[3] = EnemySlot{18, 0, 0, 158, 0, 170};
  tp.enemies[4] = EnemySlot{11, 0, 0, 230, 0, 165};
  current_trigger = 0;
  scroll_x = TRIGGER_AT;
  // Esc in the first pass ends the mode after a single frame, which is the frame compared.
  add_pass(PassInput{{KEY_ESC}});
  trigger_editing_mode();
  ASSERT_EQ(shown_frames().size(), 1u);
  const ShownFrame& mode = shown_frames().back();

  std::vector<uint8_t> preview;
  map_tool::render_strip(level, map_tool::Strip{TRIGGER_AT, VIEW_WIDTH_WITH_PANEL, 1, 1}, preview);
  int differing = 0;
  int enemy_pixels = 0;
  std::vector<uint8_t> without;
  // The same stretch without waves. Pixels in which the preview departs from it belong to the
  // wave, and counting them proves that the compared area holds enemies at all.
  map_tool::render_strip(level, map_tool::Strip{TRIGGER_AT, VIEW_WIDTH_WITH_PANEL, 1, 0}, without);
  // Column 0 carries the preview's trigger mark.
  for (int y = FIRST_ROW; y < STATUS_Y; y++)
    for (int c = 1; c < VIEW_WIDTH_WITH_PANEL; c++) {
      const size_t at = static_cast<size_t>(y) * VIEW_WIDTH_WITH_PANEL + c;
      differing += preview[at] != mode.at(c, y);
      enemy_pixels += preview[at] != without[at];
    }
  EXPECT_GT(enemy_pixels, 0) << "the enemies are in the compared rows";
  EXPECT_EQ(differing, 0);
}

using RenderStripTest = EditorTest;

TEST_F(RenderStripTest, TheBackgroundRunsOnUnbrokenAcrossViews) {
  // With every tile see-through, the pixels of the strip are those of the background.
  for (int t = 0; t < TILE_COUNT; t++) tile_set.tile_modes[t] = TILE_SEE_THROUGH;
  level.transparency = 1;
  level.scroll_rate = 3;
  level.length = 70;
  const int from = 100;
  const int bgx = background_offset(from, 3, background_image->w);
  // From level x 100 at rate 3 the background starts at column 33. Pinning the number keeps the
  // loop below from resting on an offset nobody has checked.
  ASSERT_EQ(bgx, 33);
  std::vector<uint8_t> strip;
  map_tool::render_strip(level, map_tool::Strip{from, 900, 0, 0}, strip);
  // Column c has to show background column (33 + c) modulo the image width. The 900 columns cover
  // several views, so a restart of the background at a view's edge would break the run.
  for (int y : {0, 77, 199})
    for (int c = 0; c < 900; c++)
      ASSERT_EQ(strip[y * 900 + c], background_image->line[y][(bgx + c) % background_image->w]) << y << " " << c;
}

TEST_F(RenderStripTest, WavesStandInPlaceWithTheirTriggerPointMarked) {
  level.length = 3000;  // long enough for a trigger point past level x 32767
  level.trigger_points[0].x = 200;
  level.trigger_points[0].enemy_count = 2;
  level.trigger_points[0].enemies[0] = EnemySlot{0, 0, 0, 10, 0, 150};   // KORB, frame 6
  level.trigger_points[0].enemies[1] = EnemySlot{99, 0, 0, 40, 0, 150};  // outside the roster: no sprite
  level.trigger_points[1].x = 40000;
  level.trigger_points[1].enemy_count = 1;
  level.trigger_points[1].enemies[0] = EnemySlot{0, 0, 0, 10, 0, 150};

  // Both cases use the same sums. From 100, the trigger point at 200 is marked in column 100 and
  // its sprite starts at 100 + 10 - 4 = 106. From 39990, the one at 40000 gives columns 10 and 16.
  const struct {
    int from;
    int sprite_column;  // the 8-pixel frame's left column: trigger x + 10 - 4
    int mark_column;
  } cases[] = {{100, 106, 100}, {39990, 16, 10}};
  for (const auto& c : cases) {
    std::vector<uint8_t> with;
    std::vector<uint8_t> without;
    map_tool::render_strip(level, map_tool::Strip{c.from, 320, 1, 1}, with);
    map_tool::render_strip(level, map_tool::Strip{c.from, 320, 1, 0}, without);
    // The enemy stands at z 150, so its 8 rows are 142 to 149, just above that line.
    for (int y = 142; y < 150; y++)
      for (int col = c.sprite_column; col < c.sprite_column + 8; col++) {
        EXPECT_EQ(with[y * 320 + col], 7) << c.from << ": " << col << ", " << y;
        EXPECT_EQ(without[y * 320 + col], 1);  // tile 0 is colour 1
      }
    EXPECT_EQ(with[136 * 320 + 240], 1) << "the enemy outside the roster draws nothing";
    EXPECT_EQ(with[0 * 320 + c.mark_column], map_tool::TRIGGER_MARK_COLOUR);
    // The mark is a short one at the top: by row 4 the tile shows again.
    EXPECT_EQ(with[4 * 320 + c.mark_column], 1);
  }
}

TEST_F(RenderStripTest, ThingsAndWavesAreNotDrawnAgain65536PixelsAway) {
  level.length = 4200;  // past level x 65536 + 320
  level.thing_count = 1;
  level.things[0] = Thing{100, 0, 150, 3, 0, 4};  // a drum
  level.trigger_points[0].x = 0;
  level.trigger_points[0].enemy_count = 1;
  level.trigger_points[0].enemies[0] = EnemySlot{0, 0, 0, 100, 0, 150};
  // If positions were cut to 16 bits, the drum at 100 would come back in column 100 of the strip
  // from 65536, and in column 300 of the one from 65336. Both columns lie inside the 320 drawn.
  const struct {
    int from;
    bool drawn;
  } cases[] = {{0, true}, {65536, false}, {65536 - 200, false}};
  for (const auto& c : cases) {
    // The first round tests the drum alone, the second the drum together with the wave.
    for (int waves : {0, 1}) {
      std::vector<uint8_t> with;
      std::vector<uint8_t> without;
      map_tool::render_strip(level, map_tool::Strip{c.from, 320, 1, waves}, with);
      map_tool::render_strip(level, map_tool::Strip{c.from, 320, 0, 0}, without);
      EXPECT_EQ(with != without, c.drawn) << "from " << c.from << ", waves " << waves;
    }
  }
}

// The pixels and palette of a PNG, read back with libpng.
struct DecodedPng {
  int width = 0;
  int height = 0;
  // No PNG has this colour type, so an image that could not be decoded fails the first assertion
  // of the palette test.
  int colour_type = -1;
  std::vector<png_color> palette;
  std::vector<uint8_t> pixels;
};

// The reading callback for libpng. Its io pointer is a pair made in decode_png: the bytes of the
// file and the position reached, which moves on with each call.
void read_from_memory(png_structp png, png_bytep out, png_size_t size) {
  auto* in = static_cast<std::pair<const Bytes*, size_t>*>(png_get_io_ptr(png));
  // png_error does not return; it jumps back to the setjmp in decode_png, so the copy below never
  // runs past the end of the bytes.
  if (in->second + size > in->first->size()) png_error(png, "past the end");
  std::memcpy(out, in->first->data() + in->second, size);
  in->second += size;
}

DecodedPng decode_png(const Bytes& bytes) {
  DecodedPng out;
  std::pair<const Bytes*, size_t> in{&bytes, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 on the first pass. After a libpng error control comes back here with another
  // value, the block is skipped, and the structures are still freed before the result is returned.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &in, read_from_memory);
    // libpng refuses images more than a million pixels wide or high by default. The limits are
    // raised to the largest size a PNG can state, for the sake of the wide image test.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    // No transformation is asked for, so the rows hold palette indices and not colours.
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    out.colour_type = png_get_color_type(png, info);
    // png_get_PLTE leaves both variables alone when the image has no palette, so they start out as
    // an empty one.
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    out.palette.assign(colours, colours + count);
    png_bytepp rows = png_get_rows(png, info);
    // The rows belong to libpng and go away with the read structure, so they are copied out here.
    // One byte is taken for each pixel, which fits an 8-bit palette image.
    for (int y = 0; y < out.height; y++) out.pixels.insert(out.pixels.end(), rows[y], rows[y] + out.width);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return out;
}

TEST(MapToolPng, IndicesAndTheSixBitPaletteSurviveAtEveryScale) {
  PALETTE pal;
  // Entry 0 gets green 63, so the black expected of it below can only come from the encoder.
  for (int i = 0; i < 256; i++)
    pal[i] = RGB{static_cast<unsigned char>(i % 64), static_cast<unsigned char>(63 - i % 64), 0, 0};
  // Indices up to 255 are included, so an encoder that stored fewer than 8 bits for a pixel would
  // be caught.
  const std::vector<uint8_t> pixels{0, 1, 2, 200, 254, 255};  // 3 x 2
  for (int scale : {1, 3}) {
    const DecodedPng png = decode_png(map_tool::encode_png(pixels, 3, 2, pal, scale));
    ASSERT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(png.width, 3 * scale);
    ASSERT_EQ(png.height, 2 * scale);
    ASSERT_EQ(png.palette.size(), 256u);
    // Each source pixel becomes a block of scale by scale. At scale 3, x 8 and y 5 lead back to 5
    // / 3 * 3 + 8 / 3 = 5, the last pixel, with index 255.
    for (int y = 0; y < 2 * scale; y++)
      for (int x = 0; x < 3 * scale; x++) EXPECT_EQ(png.pixels[y * 3 * scale + x], pixels[y / scale * 3 + x / scale]);
    // Colour 0 is black, as on the editor's screen; 6 bits widen to 8.
    EXPECT_TRUE(png.palette[0].red == 0 && png.palette[0].green == 0 && png.palette[0].blue == 0);
    // The widening reaches the full range: 1 becomes 4, 62 becomes 251 and 63 becomes 255.
    // Multiplying by 4 alone would stop at 252.
    EXPECT_EQ(png.palette[1].red, 4);
    EXPECT_EQ(png.palette[1].green, 251);
    EXPECT_EQ(png.palette[63].red, 255);
  }
}

TEST(MapToolPng, AnImageWiderThanAMillionPixelsIsWritten) {
  PALETTE pal{};
  const int width = 1000001;  // libpng's own limit is a million
  std::vector<uint8_t> pixels(width, 0);
  // The mark sits in the last pixel, so a row that was cut short or shifted would lose it.
  pixels[width - 1] = 9;
  for (int scale : {1, 2}) {
    const DecodedPng png = decode_png(map_tool::encode_png(pixels, width, 1, pal, scale));
    ASSERT_EQ(png.width, width * scale);
    EXPECT_EQ(png.height, scale);
    // This is the last pixel of the first row. The width is turned into size_t before it is
    // multiplied, so the index is worked out in that type.
    EXPECT_EQ(png.pixels[static_cast<size_t>(width) * scale - 1], 9);
  }
}

}  // namespace
}  // namespace grimlot::testing
