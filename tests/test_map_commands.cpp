// Load, save and next scene, typed into through the scripted platform in a
// scratch folder.
#include "modes/map_commands.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "level/file_names.h"
#include "level/level.h"
#include "level/map_file.h"
#include "level/tileset.h"
#include "shell/editor_state.h"
#include "shell/prompt.h"
#include "shell/unsaved_work.h"
#include "support/file_size_limit.h"
#include "support/fixtures.h"
#include "support/level_samples.h"

namespace grimlot::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Neither level is cleared between tests. A test fills sample through write_sample or
// make_rich_level, and before through remember, ahead of comparing anything with it.
Level sample;
Level before;

// Copied into a string so that EXPECT_EQ compares the text and not the address of the message.
std::string status() { return status_message; }

class MapCommandTest : public EditorTest {
 protected:
  // gtest builds a new fixture for each test, so each one gets its own folder. The tests name
  // files by relative paths and list ".", which works only while this folder is the working
  // directory and starts out empty.
  ScratchDir dir;
  std::vector<uint8_t> tiles_before;

  // The rich level as a file on disk, under `name`.
  Bytes write_sample(const char* name) {
    // The level stays behind in sample for the comparison after loading. The bytes are returned so
    // that a test can spoil a copy of them.
    make_rich_level(sample);
    const Bytes file = encode_map(sample);
    write_bytes(name, file);
    return file;
  }
  void remember() {
    before = level;
    // sizeof counts bytes but serves here as a number of pixels, which holds only while a pixel is
    // one byte.
    tiles_before.assign(tile_set.tile_pixels, tile_set.tile_pixels + sizeof tile_set.tile_pixels);
  }
  // Compares the level and the tile pixels only; the map name, the background and the scroll
  // position are left to the test. remember must run after the last intended change, or that
  // change shows up here as a difference.
  void expect_nothing_changed() {
    expect_same_level(level, before);
    EXPECT_EQ(Bytes(tile_set.tile_pixels, tile_set.tile_pixels + sizeof tile_set.tile_pixels), tiles_before);
  }
  // A command that asks for a name: the question frame, a frame before the
  // first key and after each other key, then the pass of the Enter test, in
  // which one more frame may show; `extra` passes follow.
  void type_name(const char* text, int extra = 0) {
    queue_text(text);
    queue_typed({13});
    // For "rich.map", 8 characters give 8 + 3 = 11 passes: one for the question, nine for the
    // prompt and one for the status afterwards. An empty text gives three.
    add_passes(static_cast<int>(std::strlen(text)) + 3 + extra, PassInput{});
  }
};

TEST_F(MapCommandTest, LoadReadsTheTypedMapWhateverTheCaseOfItsName) {
  // Three spellings have to meet: Rich.map on disk, rich.map as typed and RICH.MAP as kept and
  // reported. The lookup must therefore ignore case even where the file system does not.
  write_sample("Rich.map");
  type_name("rich.map");
  load_map();
  expect_same_level(level, sample);
  EXPECT_STREQ(map_name, "RICH.MAP");
  EXPECT_EQ(status(), "LOADED MAP RICH.MAP.");
  EXPECT_EQ(shown_frames().size(), 11u);  // question, 9 prompt frames, status
}

TEST_F(MapCommandTest, LoadCancelledOrNotFoundKeepsTheLevelAndItsName) {
  // A name other than the start-up one, so that a name put back can be told from one that was
  // reset.
  std::snprintf(map_name, NAME_BYTES, "OLD.MAP");
  remember();
  // Enter on an empty line is how a name prompt is cancelled.
  type_name("");
  load_map();
  EXPECT_EQ(status(), "LOAD CANCELLED.");
  EXPECT_STREQ(map_name, "OLD.MAP");
  expect_nothing_changed();

  type_name("nope.map");
  load_map();
  EXPECT_EQ(status(), "FILE NOPE.MAP NOT FOUND.");
  EXPECT_STREQ(map_name, "OLD.MAP");
  expect_nothing_changed();

  // A quick save asks nothing, so one pass is enough for the single frame that shows its status.
  add_pass(PassInput{});
  save_map(UNDER_MAP_NAME);  // a quick save after the failed load writes the old name, never the typed one
  EXPECT_EQ(read_bytes("OLD.MAP"), encode_map(level));
  EXPECT_FALSE(file_exists("NOPE.MAP"));
}

// Each case spoils the file in another place, some near its very end. A reader that filled the
// live level as it went would have changed it before finding the fault, so the level, tiles, name
// and background are all compared with their state before the load.
TEST_F(MapCommandTest, ADamagedMapIsRefusedAndChangesNothing) {
  const Bytes good = write_sample("GOOD.MAP");
  // The images the map names exist, so a reader that went on would take them.
  write_pcx("TILES2.PCX", 256, 256, 77);
  write_pcx("SKY_1-A.PCX", 400, 200, 88);
  Bytes seventeen = good;
  // Thirteen rows of 25 cells, each closed by a 255, take 13 * 26 = 338 bytes, and the closing 254
  // makes 339. The first trigger record starts there and has its enemy count at offset 4; 16 is
  // the most it may hold.
  seventeen[13 * 26 + 1 + 4] = 17;
  Bytes cut_things = good;
  // A thing takes 9 bytes, so this removes the last record and one byte of the record before it.
  cut_things.resize(good.size() - 10);
  Bytes many_things = good;
  // The file ends in 100 thing records of 9 bytes, 900 in all, so the count stands 901 bytes
  // before the end.
  many_things[good.size() - 901] = 101;
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"no end of tiles", Bytes(300, 5)},
      {"unequal rows", Bytes{1, 2, 255, 1, 255, 254}},
      {"ends early", Bytes(good.begin(), good.begin() + 1000)},
      {"things cut short", cut_things},
      {"101 things", many_things},
      {"17 enemies", seventeen},
  };
  for (const auto& c : cases) {
    // The cases share one fixture, so the editor is put back to its start-up state before each.
    reset_world();
    std::snprintf(map_name, NAME_BYTES, "OLD.MAP");
    // Values the start-up level does not have, so that a refused load which reset the level would
    // be noticed too.
    level.tiles[5] = 9;
    level.trigger_points[2].x = 640;
    BITMAP* background = background_image;
    remember();
    write_bytes("BAD.MAP", c.bytes);
    type_name("bad.map");
    load_map();
    EXPECT_EQ(status(), "MAP BAD.MAP IS DAMAGED.") << c.what;
    EXPECT_STREQ(map_name, "OLD.MAP") << c.what;
    expect_nothing_changed();
    // The pointer shows that no new bitmap took the old one's place, and the pixel below that the
    // old one was not drawn over.
    EXPECT_EQ(background_image, background) << c.what;
    EXPECT_EQ(background_image->line[0][0], 1) << c.what;

    add_pass(PassInput{});
    save_map(UNDER_MAP_NAME);  // a quick save after the refusal writes the old name, not the damaged file
    EXPECT_EQ(read_bytes("BAD.MAP"), c.bytes) << c.what;
    EXPECT_EQ(read_bytes("OLD.MAP"), encode_map(level)) << c.what;
  }
}

TEST_F(MapCommandTest, ALoadedMapBringsItsImagesAndDrawModes) {
  write_sample("RICH.MAP");
  // These are the names the rich level carries. The two colours differ, so an image that landed in
  // the wrong place would be seen.
  write_pcx("TILES2.PCX", 256, 256, 77);
  write_pcx("SKY_1-A.PCX", 400, 200, 88);
  // The draw modes come from a file named after the tile set with the ending TRA, one byte for
  // each tile.
  write_bytes("TILES2.TRA", Bytes(TILE_COUNT, TILE_MASKED));
  type_name("RICH.MAP");
  load_map();
  ASSERT_EQ(status(), "LOADED MAP RICH.MAP.");
  EXPECT_EQ(tile_set.tile_pixels[0], 77);
  // The last pixel of the last tile is checked along with the first, so a set copied only in part
  // fails.
  EXPECT_EQ(tile_set.tile_pixels[TILE_COUNT * TILE_PIXELS - 1], 77);
  // The background takes the size of its image.
  EXPECT_EQ(background_image->w, 400);
  EXPECT_EQ(background_image->line[0][0], 88);
  EXPECT_EQ(tile_set.tile_modes[100], TILE_MASKED);
}

// The level itself loads even though neither image can be used; only the pictures stay as they
// were.
TEST_F(MapCommandTest, ImagesThatCannotBeDecodedKeepThePreviousOnes) {
  write_sample("RICH.MAP");
  write_bytes("TILES2.PCX", Bytes(500, 3));
  // Named in lower case although the map says SKY_1-A.PCX. A missing image is passed over in
  // silence, so BAD IMAGES in the status proves that this file was found.
  write_bytes("sky_1-a.pcx", Bytes(10, 3));
  BITMAP* background = background_image;
  remember();
  type_name("RICH.MAP");
  load_map();
  EXPECT_EQ(status(), "LOADED RICH.MAP. BAD IMAGES.");
  expect_same_level(level, sample);
  EXPECT_EQ(Bytes(tile_set.tile_pixels, tile_set.tile_pixels + sizeof tile_set.tile_pixels), tiles_before);
  EXPECT_EQ(background_image, background);
  EXPECT_EQ(tile_set.tile_modes[0], TILE_OPAQUE);  // no TILES2.TRA: every tile opaque
}

// A damaged image keeps the previous one, and the load says which; an
// image that is not there at all keeps it without a word, as always.
TEST_F(MapCommandTest, DamagedImagesNamedByAMapKeepThePreviousOnesAndAreNamed) {
  struct Case {
    int cut_tiles, cut_background;
    const char* load_status;
    const char* next_scene_status;
  };
  // With both images damaged one general word covers them; with one damaged the status names that
  // one. Load and next scene word this differently, so each case carries both texts.
  const Case cases[] = {
      {1, 1, "LOADED RICH.MAP. BAD IMAGES.", "NEXT SCENE RICH.MAP: BAD IMAGES."},
      {1, 0, "LOADED RICH.MAP. BAD TILE SET.", "NEXT SCENE RICH.MAP: BAD TILE SET."},
      {0, 1, "LOADED RICH.MAP. BAD BACKGROUND.", "NEXT SCENE RICH.MAP: BAD BACKGROUND."},
  };
  write_sample("RICH.MAP");
  for (const Case& c : cases) {
    // Written whole again for each case, which undoes the cuts made by the case before.
    write_pcx("TILES2.PCX", 256, 256, 77);
    write_pcx("SKY_1-A.PCX", 400, 200, 88);
    if (c.cut_tiles) {
      Bytes cut = read_bytes("TILES2.PCX");
      cut.resize(1000);
      write_bytes("TILES2.PCX", cut);
    }
    if (c.cut_background) {
      Bytes cut = read_bytes("SKY_1-A.PCX");
      // One missing byte at the end is already enough for the image to be refused.
      cut.resize(cut.size() - 1);
      write_bytes("SKY_1-A.PCX", cut);
    }
    for (const int by_next_scene : {0, 1}) {
      SCOPED_TRACE(c.load_status);
      BITMAP* background = background_image;
      // Taken afresh for each run, because the run before may have replaced the tiles with a whole
      // image.
      remember();
      if (by_next_scene) {
        // The load puts the sample in place of the level, this name included, so the comparison
        // with sample further down still holds.
        std::snprintf(level.next_scene_name, NAME_BYTES, "RICH.MAP");
        note_level_replaced(map_name);  // as loaded
        add_pass(PassInput{});  // the Y of the last question goes up
        add_passes(2, PassInput{{KEY_Y}});
        go_to_next_scene();
        EXPECT_EQ(status(), c.next_scene_status);
      } else {
        type_name("RICH.MAP");
        load_map();
        EXPECT_EQ(status(), c.load_status);
      }
      expect_same_level(level, sample);
      // An image is kept or replaced on its own account: a damaged tile set does not hold back a
      // whole background, nor the other way round.
      if (c.cut_tiles) {
        EXPECT_EQ(Bytes(tile_set.tile_pixels, tile_set.tile_pixels + sizeof tile_set.tile_pixels), tiles_before);
      } else {
        EXPECT_EQ(tile_set.tile_pixels[0], 77);
      }
      if (c.cut_background) {
        EXPECT_EQ(background_image, background);
      } else {
        EXPECT_EQ(background_image->line[0][0], 88);
      }
    }
  }
}

TEST_F(MapCommandTest, AShortMapWithFewRowsLoadsAndShows) {
  make_rich_level(sample);
  // Cells are packed row after row without gaps, so the first six cells of the rich level become
  // two rows of three.
  sample.rows = 2;
  sample.length = 3;
  write_bytes("SHORT.MAP", encode_map(sample));
  // The extra pass is for the frame that prompt_redraw shows after the load.
  type_name("SHORT.MAP", 1);
  load_map();
  ASSERT_EQ(status(), "LOADED MAP SHORT.MAP.");
  EXPECT_EQ(level.rows, 2);
  EXPECT_EQ(level.length, 3);
  // A level narrower than the view has nothing to scroll, and the limit must stop at 0 and not go
  // below.
  EXPECT_EQ(max_scroll(), 0);
  prompt_redraw(0, 0, nullptr);  // draws the view over the short level
  // Tile n starts at pixel n * TILE_PIXELS, so the corner of the view must show the first pixel of
  // the tile in cell 0.
  EXPECT_EQ(shown_frames().back().at(0, 0), tile_set.tile_pixels[level.tiles[0] * TILE_PIXELS]);
}

TEST_F(MapCommandTest, AFileLongerThanAnyMapIsReadAsFarAsAMapGoes) {
  Bytes file = write_sample("LONG.MAP");
  // The padding lies beyond the last thing and reaches past the longest possible map. Neither the
  // extra length nor the 0xAA bytes may make the load fail.
  file.resize(MAX_MAP_FILE_BYTES + 5000, 0xAA);
  write_bytes("LONG.MAP", file);
  type_name("LONG.MAP");
  load_map();
  EXPECT_EQ(status(), "LOADED MAP LONG.MAP.");
  expect_same_level(level, sample);
}

TEST_F(MapCommandTest, SaveWritesTheLevelUnderTheTypedName) {
  type_name("new.map");
  save_map(ASK_NAME);
  EXPECT_EQ(status(), "MAP SAVED AS NEW.MAP.");
  EXPECT_STREQ(map_name, "NEW.MAP");
  const Bytes written = read_bytes("NEW.MAP");
  // The start-up level has 13 rows of 20 cells: 13 * 21 + 1 = 274 bytes of tiles, and 15873 bytes
  // for all that follows.
  EXPECT_EQ(written.size(), 16147u);
  EXPECT_EQ(written, encode_map(level));
}

TEST_F(MapCommandTest, CharactersNoMapNameCanHoldAreLeftOutOfTheSavedName) {
  queue_typed({0xE9, 0xFC, 0xDF, 0x65E5, 'x', '.', 'm', 'a', 'p', 13});  // éüß日x.map
  // Counted by hand, since type_name takes a char string and these characters do not each fit in
  // one char.
  add_passes(13, PassInput{});
  save_map(ASK_NAME);
  EXPECT_EQ(status(), "MAP SAVED AS X.MAP.");
  EXPECT_EQ(read_bytes("X.MAP"), encode_map(level));
  // The dropped characters must leave nothing in their place, not even a caret.
  EXPECT_FALSE(std::filesystem::exists("^X.MAP"));
}

TEST_F(MapCommandTest, SaveCancelledByAnEmptyNameRestoresTheName) {
  std::snprintf(map_name, NAME_BYTES, "PREV.MAP");
  type_name("");
  save_map(ASK_NAME);
  EXPECT_EQ(status(), "SAVE CANCELLED.");
  EXPECT_STREQ(map_name, "PREV.MAP");
  // Cancelling leaves no file at all, neither an empty map nor a temporary one.
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

// answer holds the keys that are down in the same poll. written is 1 or 0 because it is also added
// to the expected number of frames.
struct OverwriteCase {
  const char* what;
  const char* on_disk;
  std::vector<int> answer;
  int written;
};

TEST_F(MapCommandTest, TheOverwriteQuestionWaitsForYOrN) {
  // N wins when both keys are down in one poll, so an unclear answer never costs a file. The last
  // case has to save into old.map itself and not create OLD.MAP beside it.
  const OverwriteCase cases[] = {
      {"yes", "OLD.MAP", {KEY_Y}, 1},
      {"no", "OLD.MAP", {KEY_N}, 0},
      {"both in one poll", "OLD.MAP", {KEY_Y, KEY_N}, 0},
      {"yes to a file named in other case", "old.map", {KEY_Y}, 1},
  };
  constexpr int WAIT = 4;
  for (const OverwriteCase& c : cases) {
    reset_world();
    // All cases run in one scratch folder, and the file count at the end of the loop expects only
    // this case's file.
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
    write_bytes(c.on_disk, {1, 2, 3});
    std::snprintf(map_name, NAME_BYTES, "PREV.MAP");
    // Seven characters give 7 + 3 + 4 = 14 passes. Ten are used up to the overwrite question, and
    // the four left over have no key down, so the question must wait through them.
    type_name("old.map", WAIT);
    add_passes(2, PassInput{c.answer});
    save_map(ASK_NAME);
    EXPECT_EQ(idle_calls(), WAIT) << c.what << ": it yields while it waits";
    // Ten frames are the name question, eight prompt frames and the overwrite question. A save
    // that goes through adds one for its status.
    EXPECT_EQ(shown_frames().size(), 10u + c.written) << c.what << ": nothing redrawn while waiting";
    if (c.written) {
      EXPECT_EQ(status(), "MAP SAVED AS OLD.MAP.") << c.what;
      EXPECT_STREQ(map_name, "OLD.MAP");
      EXPECT_EQ(read_bytes(c.on_disk), encode_map(level)) << c.what;
    } else {
      EXPECT_EQ(status(), "SAVE CANCELLED.") << c.what;
      EXPECT_STREQ(map_name, "PREV.MAP");
      EXPECT_EQ(read_bytes(c.on_disk), (Bytes{1, 2, 3})) << c.what;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1)
        << c.what << ": one file, no second beside it";
  }
}

TEST_F(MapCommandTest, TheOverwriteQuestionNamesTheFile) {
  write_bytes("OLD.MAP", {1});
  type_name("OLD.MAP");
  add_pass(PassInput{{KEY_N}});
  save_map(ASK_NAME);
  ASSERT_EQ(shown_frames().size(), 10u);
  // After the N the status already says SAVE CANCELLED., so the question is read from the buffer
  // it was composed in.
  EXPECT_STREQ(status_buffer, "OLD.MAP EXISTS. OVERWRITE? Y/N");
}

TEST_F(MapCommandTest, QuickSaveWritesAtOnceWithoutAQuestion) {
  write_bytes("QUICK.MAP", {1, 2, 3});
  std::snprintf(map_name, NAME_BYTES, "QUICK.MAP");
  add_pass(PassInput{});
  save_map(UNDER_MAP_NAME);
  EXPECT_EQ(status(), "MAP SAVED AS QUICK.MAP.");
  EXPECT_EQ(read_bytes("QUICK.MAP"), encode_map(level));
  EXPECT_EQ(shown_frames().size(), 1u);
  // Keys already typed stay in the buffer, as a quick save reads none.
  EXPECT_EQ(clear_key_buffer_calls(), 0);
}

TEST_F(MapCommandTest, ASaveThatFailsSaysSoAndKeepsTheOldFile) {
  std::filesystem::create_directory("X.MAP");  // a name that cannot be a file
  // No answer is queued: a folder of that name brings up no overwrite question, and the save fails
  // straight away.
  type_name("x.map");
  save_map(ASK_NAME);
  EXPECT_EQ(status(), "CAN'T SAVE X.MAP.");
  // The typed name is kept after a failed save, unlike after a cancelled one.
  EXPECT_STREQ(map_name, "X.MAP");
  EXPECT_TRUE(std::filesystem::is_directory("X.MAP"));

  const Bytes old{1, 2, 3};
  write_bytes("FULL.MAP", old);
  std::snprintf(map_name, NAME_BYTES, "FULL.MAP");
  add_pass(PassInput{});
  {
    // The map needs 16147 bytes, so writing stops partway. The braces confine the limit to the
    // save itself.
    FileSizeLimit disk_full(1000);
    save_map(UNDER_MAP_NAME);
  }
  EXPECT_EQ(status(), "CAN'T SAVE FULL.MAP.");
  EXPECT_EQ(read_bytes("FULL.MAP"), old);
  // The two entries are the folder X.MAP and the file FULL.MAP.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 2)
      << "no temporary file left behind";
}

// A rename needs only the folder's permission; the map's own bits are
// asked first, for root too.
TEST_F(MapCommandTest, AWriteProtectedMapIsNeverReplaced) {
  const Bytes old{1, 2, 3};
  write_bytes("RO.MAP", old);
  ASSERT_EQ(chmod("RO.MAP", 0444), 0);
  type_name("ro.map");
  // Answering Y to the overwrite question does not lift the protection.
  add_pass(PassInput{{KEY_Y}});
  save_map(ASK_NAME);
  EXPECT_EQ(status(), "CAN'T SAVE RO.MAP.");
  EXPECT_EQ(read_bytes("RO.MAP"), old);

  add_pass(PassInput{});
  save_map(UNDER_MAP_NAME);
  EXPECT_EQ(status(), "CAN'T SAVE RO.MAP.");
  EXPECT_EQ(read_bytes("RO.MAP"), old);
  // The save must not get its way by changing the permissions either.
  EXPECT_EQ(std::filesystem::status("RO.MAP").permissions(), std::filesystem::perms(0444));
}

// Renaming a finished file over LEVEL.MAP would replace the link with a plain file and leave the
// real map as it was. The save has to follow the link first.
TEST_F(MapCommandTest, SavingALinkedMapWritesTheFileItPointsTo) {
  std::filesystem::create_directory("real");
  write_bytes("real/LEVEL.MAP", {1});
  std::filesystem::create_symlink("real/LEVEL.MAP", "LEVEL.MAP");
  std::snprintf(map_name, NAME_BYTES, "LEVEL.MAP");
  add_pass(PassInput{});
  save_map(UNDER_MAP_NAME);
  EXPECT_EQ(status(), "MAP SAVED AS LEVEL.MAP.");
  EXPECT_TRUE(std::filesystem::is_symlink("LEVEL.MAP"));
  EXPECT_EQ(read_bytes("real/LEVEL.MAP"), encode_map(level));
}

TEST_F(MapCommandTest, NextSceneWhenThereIsNoneOrItIsCancelledOrMissing) {
  remember();
  // The start-up level names END as its next scene, which stands for none. The command returns
  // without a frame, so no pass is queued.
  go_to_next_scene();
  EXPECT_EQ(status(), "NO NEXT SCENE.");
  EXPECT_EQ(shown_frames().size(), 0u);

  std::snprintf(level.next_scene_name, NAME_BYTES, "LEVEL12.MAP");
  std::snprintf(map_name, NAME_BYTES, "NOW.MAP");
  // Remembered again because next_scene_name has just changed the level.
  remember();
  add_pass(PassInput{{KEY_N}});
  go_to_next_scene();
  EXPECT_EQ(status(), "GO TO NEXT SCENE CANCELLED.");

  add_pass(PassInput{{KEY_Y}});
  go_to_next_scene();
  EXPECT_EQ(status(), "FILE LEVEL12.MAP NOT FOUND.");
  EXPECT_STREQ(map_name, "NOW.MAP");
  expect_nothing_changed();
}

TEST_F(MapCommandTest, NextSceneLoadsTheMapAndQuickSaveThenWritesIt) {
  make_rich_level(sample);
  // A next scene other than LEVEL12.MAP, so the comparison with sample shows that this field was
  // replaced as well.
  std::snprintf(sample.next_scene_name, NAME_BYTES, "END");
  write_bytes("level12.map", encode_map(sample));
  // One byte that no save would write, to show that the quick save later leaves the old map alone.
  write_bytes("NOW.MAP", {7});
  std::snprintf(level.next_scene_name, NAME_BYTES, "LEVEL12.MAP");
  std::snprintf(map_name, NAME_BYTES, "NOW.MAP");
  note_level_replaced(map_name);  // as loaded
  scroll_x = 50;
  add_pass(PassInput{{KEY_Y}});
  go_to_next_scene();
  EXPECT_EQ(status(), "NEXT SCENE LEVEL12.MAP LOADED.");
  EXPECT_STREQ(map_name, "LEVEL12.MAP");
  EXPECT_EQ(scroll_x, 0);
  expect_same_level(level, sample);

  // Changed after loading, so that the file can match only if the quick save really wrote it.
  level.tiles[0] = 200;
  add_pass(PassInput{});
  save_map(UNDER_MAP_NAME);
  EXPECT_EQ(read_bytes("level12.map"), encode_map(level));
  EXPECT_EQ(read_bytes("NOW.MAP"), (Bytes{7}));
}

TEST_F(MapCommandTest, ADamagedNextSceneIsRefused) {
  // A hundred bytes without a 254, so the tiles have no end.
  write_bytes("LEVEL12.MAP", Bytes(100, 3));
  std::snprintf(level.next_scene_name, NAME_BYTES, "LEVEL12.MAP");
  std::snprintf(map_name, NAME_BYTES, "NOW.MAP");
  note_level_replaced(map_name);  // as loaded
  scroll_x = 50;
  remember();
  add_pass(PassInput{{KEY_Y}});
  go_to_next_scene();
  EXPECT_EQ(status(), "MAP LEVEL12.MAP IS DAMAGED.");
  EXPECT_STREQ(map_name, "NOW.MAP");
  // The view goes back to the start only once a new level is in place.
  EXPECT_EQ(scroll_x, 50);
  expect_nothing_changed();
}

}  // namespace
}  // namespace grimlot::testing
