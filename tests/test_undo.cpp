// Undo, redo, the unsaved state, the window title and the recovery map,
// driven pass by pass through the scripted platform in a scratch folder.
#include "shell/recovery_map.h"
#include "shell/undo.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app/editing_pass.h"
#include "app/key_map.h"
#include "level/level.h"
#include "level/level_delta.h"
#include "level/map_file.h"
#include "level/tileset.h"
#include "modes/list_chooser.h"
#include "modes/trigger_list.h"
#include "shell/editor_state.h"
#include "shell/unsaved_work.h"
#include "shell/window_title.h"
#include "support/file_size_limit.h"
#include "support/fixtures.h"
#include "support/recovery_copies.h"
#include "support/level_samples.h"

namespace grimlot::testing {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int SLACK_PASSES = 60;
constexpr int LONGEST_LENGTH = MAX_LEVEL_CELLS / VIEW_ROWS;  // 5041 blocks

Bytes map_bytes() { return encode_map(level); }
Bytes tile_pixels() { return Bytes(tile_set.tile_pixels, tile_set.tile_pixels + sizeof tile_set.tile_pixels); }
std::string status() { return status_message; }
PassInput held(std::vector<int> keys) { return PassInput{std::move(keys), 0, 0, 0}; }
PassInput mouse(int x, int y, int buttons) { return PassInput{{}, x, y, buttons}; }

class UndoTest : public EditorTest {
 protected:
  ScratchDir dir;

  void SetUp() override {
    EditorTest::SetUp();
    note_level_replaced(map_name);
  }

  // One editing pass with this input, then one with nothing held, so the
  // keys are released; `during` are the steps that a nested loop of the
  // command reads, `typed` a name it asks for, ended with Enter.
  void act(const PassInput& input, const std::vector<PassInput>& during = {}, const char* typed = nullptr) {
    use_scripted_platform();
    if (typed) {
      queue_text(typed);
      queue_typed({13});
    }
    add_pass(input);
    for (const PassInput& p : during) add_pass(p);
    add_passes(SLACK_PASSES, PassInput{});
    editing_pass();
    use_scripted_platform();
    add_passes(2, PassInput{});
    editing_pass();
  }
  void undo() { act(held({KEY_LCONTROL, KEY_Z})); }
  void redo() { act(held({KEY_RCONTROL, KEY_Y})); }
  void redo_with_shift() { act(held({KEY_LCONTROL, KEY_LSHIFT, KEY_Z})); }
  // A stroke over these cells of row 2, from button down to button up.
  void paint_stroke(int tile, std::vector<int> columns) {
    current_tile = tile;
    use_scripted_platform();
    for (int c : columns) add_pass(mouse(c * BLOCK_SIZE + 4, 2 * BLOCK_SIZE + 4, 1));
    add_pass(mouse(0, 150, 0));
    for (size_t i = 0; i <= columns.size(); i++) editing_pass();
  }
  void write_rich_map(const char* name) {
    Level rich;
    make_rich_level(rich);
    write_bytes(name, encode_map(rich));
  }
};

// The images a step may change, as the level view draws them.
struct Images {
  Bytes tiles;
  Bytes modes;
  Bytes palette;     // the one the tile set's image brought
  Bytes background;  // width and height, then the rows
};

Images images_now() {
  Images i;
  i.tiles = tile_pixels();
  i.modes.assign(tile_set.tile_modes, tile_set.tile_modes + sizeof tile_set.tile_modes);
  const uint8_t* palette = reinterpret_cast<const uint8_t*>(level_palette);
  i.palette.assign(palette, palette + sizeof(PALETTE));
  i.background = {static_cast<uint8_t>(background_image->w >> 8), static_cast<uint8_t>(background_image->w),
                  static_cast<uint8_t>(background_image->h)};
  for (int y = 0; y < background_image->h; y++)
    i.background.insert(i.background.end(), background_image->line[y], background_image->line[y] + background_image->w);
  return i;
}

void expect_images(const Images& now, const Images& expected, const std::string& what) {
  EXPECT_EQ(now.tiles, expected.tiles) << what;
  EXPECT_EQ(now.modes, expected.modes) << what;
  EXPECT_EQ(now.palette, expected.palette) << what;
  EXPECT_EQ(now.background, expected.background) << what;
}

// The pointer at name i of the music list, with the panel shown.
PassInput on_music(int i, int buttons) {
  const ListLayout l = list_layout(music_chooser);
  return PassInput{{}, l.list_x + 3, l.list_y + 6 * i + 2, buttons};
}

// Each kind of step, made through the key map as the designer makes it:
// Ctrl+Z gives back every byte a save would write before the step and the
// images as they were, Ctrl+Y and Ctrl+Shift+Z those after it. The view
// goes to where the change was made.
TEST_F(UndoTest, EachKindOfStepIsUndoneAndRedoneToTheByte) {
  write_rich_map("RICH.MAP");
  Level next;
  make_rich_level(next);
  next.length = 30;
  std::snprintf(next.next_scene_name, NAME_BYTES, "END");
  write_bytes("LEVEL12.MAP", encode_map(next));
  write_pcx("CAVE.PCX", 256, 256, 40);
  write_bytes("CAVE.TRA", Bytes(TILE_COUNT, TILE_SEE_THROUGH));
  write_pcx("SKY.PCX", 400, 200, 42);
  const PassInput none{};
  struct Case {
    const char* name;
    std::function<void()> prepare;  // the level and view before the step
    std::function<void()> change;
    std::function<void()> check;  // what the step did
    int view_after_undo;
    int view_after_redo;
  } cases[] = {
      {"PAINT", [] {},
       [this] {
         paint_stroke(9, {1, 2, 3});
       },
       [] { EXPECT_EQ(cell(2, 3), 9); }, 4, 4},
      {"PATTERN",
       [] {
         for (int c = 0; c < 5; c++) cell(3, c) = 5;
         current_tile = 9;
       },
       // The cell under the pointer is column 1; the length, then Enter picks tile 9.
       [&] {
         act(PassInput{{KEY_P}, 20, 3 * BLOCK_SIZE + 4, 0}, {none, none, none, held({KEY_ENTER})}, "1");
       },
       [] {
         EXPECT_EQ(cell(3, 0), 5);
         EXPECT_EQ(cell(3, 4), 9);
       },
       4, 4},
      {"RESIZE",
       [] {
         cell(2, 90) = 8;
         scroll_x = 600;
       },
       [this] { act(held({KEY_R}), {}, "30"); }, [] { EXPECT_EQ(level.length, 30); }, 600, 30 * BLOCK_SIZE - 288},
      {"TILE SET CHANGE", [] { std::memset(level_palette, 0, sizeof(PALETTE)); },
       [this] { act(held({KEY_C}), {}, "cave.pcx"); },
       [] {
         EXPECT_EQ(tile_set.tile_pixels[0], 40);
         EXPECT_EQ(tile_set.tile_modes[0], TILE_SEE_THROUGH);
         EXPECT_EQ(level_palette[255].r, 63);  // the image's reds
       },
       4, 4},
      {"BACKGROUND CHANGE", [] {}, [this] { act(held({KEY_B}), {}, "sky.pcx"); },
       [] { EXPECT_EQ(background_image->line[0][0], 42); }, 4, 4},
      {"NEXT SCENE CHANGE", [] {}, [this] { act(held({KEY_X}), {}, "demo2.map"); },
       [] { EXPECT_STREQ(level.next_scene_name, "DEMO2.MAP"); }, 4, 4},
      {"MUSIC CHANGE", [] {},
       [this] {
         act(held({KEY_M}), {on_music(8, 0), on_music(8, 1), on_music(8, 0)});
       },
       [] { EXPECT_EQ(level.music, 8); }, 4, 4},
      {"NEW TRIGGER POINT", [] { scroll_x = 160; }, [this] { act(held({KEY_T})); },
       [] { EXPECT_EQ(level.trigger_points[0].x, 160); }, 160, 160},
      {"TRIGGER POINT DELETE",
       [] {
         level.trigger_points[0].x = 160;
         level.trigger_points[1].x = 640;
         scroll_x = 160;
       },
       [this] { act(held({KEY_DEL})); }, [] { EXPECT_EQ(level.trigger_points[0].x, 640); }, 160, 160},
      {"TRIGGER POINT RESET",
       [] {
         level.trigger_points[0].x = 160;
         level.trigger_points[0].enemy_count = 2;
       },
       [&] {
         act(held({KEY_BACKSLASH}), {held({KEY_Y}), held({KEY_Y})});
       },
       [] { EXPECT_EQ(level.trigger_points[0].x, FREE_TRIGGER_X); }, 4, 4},
      // Opened on the trigger point at 160, Tab moves on to the one at 640
      // and Up sets its stop scroll.
      {"TRIGGER POINT EDITING",
       [] {
         level.trigger_points[0].x = 160;
         level.trigger_points[1].x = 640;
         scroll_x = 160;
       },
       [&] {
         act(held({KEY_E}), {none, held({KEY_TAB}), none, held({KEY_UP}), none, held({KEY_E})});
       },
       [] { EXPECT_EQ(level.trigger_points[1].stop_scroll, 1); }, 640, 640},
      // The visit centres the view on the thing at 1000 and moves it right.
      {"THING EDITING",
       [] {
         level.thing_count = 1;
         level.things[0] = Thing{1000, 0, 150, 5, 0, 0};
       },
       [&] {
         act(held({KEY_I}), {none, held({KEY_6_PAD}), held({KEY_6_PAD}), held({KEY_6_PAD}), none, held({KEY_I})});
       },
       [] { EXPECT_EQ(level.things[0].x, 1003); }, 1000 - 144, 1000 - 144},
      {"ATTRIBUTE EDITING", [] {},
       [&] {
         act(held({KEY_A}), {none, held({KEY_RIGHT}), none, held({KEY_A})});
       },
       [] { EXPECT_EQ(level.transparency, 1); }, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_world();
    level.length = 100;
    std::snprintf(level.next_scene_name, NAME_BYTES, "LEVEL12.MAP");
    scroll_x = 4;
    current_trigger = 0;
    c.prepare();
    note_level_replaced(map_name);
    const Bytes before = map_bytes();
    const Images images_before = images_now();
    const std::string name_before = map_name;
    c.change();
    c.check();
    const Bytes after = map_bytes();
    const Images images_after = images_now();
    const std::string name_after = map_name;
    ASSERT_NE(before, after);
    ASSERT_EQ(undo_steps(), 1);

    undo();
    EXPECT_EQ(map_bytes(), before);
    expect_images(images_now(), images_before, "undone");
    EXPECT_EQ(map_name, name_before);
    EXPECT_EQ(scroll_x, c.view_after_undo);
    EXPECT_EQ(status(), std::string("UNDID ") + c.name + ".");
    redo();
    EXPECT_EQ(map_bytes(), after);
    expect_images(images_now(), images_after, "redone");
    EXPECT_EQ(map_name, name_after);
    EXPECT_EQ(scroll_x, c.view_after_redo);
    EXPECT_EQ(status(), std::string("REDID ") + c.name + ".");
    undo();
    redo_with_shift();
    EXPECT_EQ(map_bytes(), after);
    expect_images(images_now(), images_after, "redone with Shift");
  }
}

// A command that was cancelled or refused, or a visit of a mode that
// changed nothing though it moved the view, is no step.
TEST_F(UndoTest, ACommandThatChangedNothingIsNoStep) {
  const PassInput none{};
  struct Case {
    PassInput input;
    std::vector<PassInput> during;
    const char* typed;
    const char* message;
  } cases[] = {
      {held({KEY_E}), {none, held({KEY_TAB}), none, held({KEY_E})}, nullptr, "TRIGGER POINT EDITING MODE EXITED."},
      {held({KEY_I}), {none, held({KEY_TAB}), none, held({KEY_I})}, nullptr, "THING EDITING MODE EXITED."},
      {held({KEY_A}), {none, held({KEY_DOWN}), none, held({KEY_A})}, nullptr, "ATTRIBUTE EDITING MODE EXITED."},
      {held({KEY_C}), {}, "none.pcx", "TILE SET NONE.PCX NOT FOUND."},
      {held({KEY_B}), {}, "", "CHANGE BACKGROUND CANCELLED."},
      {held({KEY_X}), {}, "", "CHANGE NEXT SCENE CANCELLED."},
      {held({KEY_M}), {held({KEY_ESC}), held({KEY_ESC})}, nullptr, "CHOOSE MUSIC CANCELLED."},
      {held({KEY_N}), {}, "19", "MINIMUM LEVEL LENGTH IS 20 BLOCKS."},
      {held({KEY_R}), {}, "100", "LEVEL IS ALREADY THAT SIZE."},
      {held({KEY_T}), {}, nullptr, "ALREADY A TRIGGER POINT HERE."},
      {held({KEY_BACKSLASH}), {held({KEY_N}), held({KEY_N})}, nullptr, "RESET TRIG POINTS CANCELLED."},
      {PassInput{{KEY_P}, 20, 20, 0}, {}, "0", "PATTERN LENGTH CAN'T BE ZERO."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    reset_world();
    level.length = 100;
    level.trigger_points[0].x = 160;
    level.trigger_points[1].x = 640;
    level.thing_count = 1;
    level.things[0] = Thing{1000, 0, 150, 5, 0, 0};
    scroll_x = 160;
    current_trigger = 0;
    note_level_replaced(map_name);
    act(c.input, c.during, c.typed);
    EXPECT_EQ(status(), c.message);
    EXPECT_EQ(undo_steps(), 0);
    EXPECT_FALSE(level_modified());
  }
}

// Another level in place starts a new history, as opening a file does:
// undo never reaches back into the level it replaced (its work was kept in
// a copy), and the history of the new level starts from it.
TEST_F(UndoTest, ALoadANewLevelOrTheNextSceneStartsANewHistory) {
  write_rich_map("RICH.MAP");
  Level next;
  make_rich_level(next);
  next.length = 30;
  std::snprintf(next.next_scene_name, NAME_BYTES, "END");
  write_bytes("LEVEL12.MAP", encode_map(next));
  struct Case {
    const char* what;
    std::function<void()> replace;
    int length;
  } cases[] = {
      {"L", [this] { act(held({KEY_L}), {}, "rich.map"); }, 25},
      {"G", [this] { act(held({KEY_G}), {held({KEY_Y}), held({KEY_Y})}); }, 30},
      {"N", [this] { act(held({KEY_N}), {}, "30"); }, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_world();
    std::snprintf(level.next_scene_name, NAME_BYTES, "LEVEL12.MAP");
    note_level_replaced(map_name);
    paint_stroke(9, {1, 2});
    ASSERT_EQ(undo_steps(), 1);
    c.replace();
    ASSERT_EQ(level.length, c.length);
    const Bytes replaced = map_bytes();
    EXPECT_EQ(undo_steps(), 0);
    EXPECT_EQ(redo_steps(), 0);
    undo();
    EXPECT_EQ(status(), "NOTHING TO UNDO.");
    EXPECT_EQ(map_bytes(), replaced);
    paint_stroke(8, {3});
    undo();
    EXPECT_EQ(map_bytes(), replaced) << "the new history starts at the level put in place";
    EXPECT_EQ(copy_files().size(), 1u) << "the painted level was kept";
    for (const std::string& path : copy_files()) std::remove(path.c_str());
  }
}

// Tile sets and backgrounds changed one after another through C and B:
// each undo and redo brings back the images of its side, and a change
// made after an undo keeps the image the remaining steps still need.
TEST_F(UndoTest, ImageChangesInARowComeBackInTurn) {
  write_pcx("CAVE.PCX", 256, 256, 40);
  write_pcx("SKY.PCX", 400, 200, 42);
  write_pcx("DUSK.PCX", 500, 200, 43);
  write_pcx("NIGHT.PCX", 300, 200, 44);
  std::vector<Images> states{images_now()};
  act(held({KEY_B}), {}, "sky.pcx");
  states.push_back(images_now());
  act(held({KEY_C}), {}, "cave.pcx");
  states.push_back(images_now());
  act(held({KEY_B}), {}, "dusk.pcx");
  states.push_back(images_now());
  ASSERT_EQ(undo_steps(), 3);
  for (int s = 2; s >= 0; s--) {
    undo();
    expect_images(images_now(), states[s], "undone to " + std::to_string(s));
  }
  for (int s = 1; s <= 3; s++) {
    redo();
    expect_images(images_now(), states[s], "redone to " + std::to_string(s));
  }
  undo();
  undo();
  act(held({KEY_B}), {}, "night.pcx");
  EXPECT_EQ(redo_steps(), 0);
  EXPECT_EQ(background_image->line[0][0], 44);
  EXPECT_STREQ(level.background_name, "NIGHT.PCX");
  undo();
  expect_images(images_now(), states[1], "before the new background");
  EXPECT_STREQ(level.background_name, "SKY.PCX");
  undo();
  expect_images(images_now(), states[0], "at the start");
  EXPECT_STREQ(level.background_name, "DEFAULTB.PCX");
}

TEST_F(UndoTest, ANewChangeDropsTheRedoSteps) {
  paint_stroke(5, {1});
  paint_stroke(6, {2});
  undo();
  EXPECT_EQ(redo_steps(), 1);
  paint_stroke(7, {3});
  EXPECT_EQ(redo_steps(), 0);
  redo();
  EXPECT_EQ(status(), "NOTHING TO REDO.");
  EXPECT_EQ(cell(2, 2), 0);
  EXPECT_EQ(cell(2, 3), 7);
  undo();
  undo();
  EXPECT_EQ(cell(2, 1), 0);
  undo();
  EXPECT_EQ(status(), "NOTHING TO UNDO.");
}

TEST_F(UndoTest, NothingToUndoAtStartAndNoStepForWhatChangedNothing) {
  undo();
  EXPECT_EQ(status(), "NOTHING TO UNDO.");
  redo();
  EXPECT_EQ(status(), "NOTHING TO REDO.");
  level.length = 40;
  act(held({KEY_END}));        // the view moves, the level does not
  paint_stroke(0, {1, 2});     // tile 0 over tile 0
  act(held({KEY_L}), {}, "");  // cancelled
  EXPECT_EQ(status(), "LOAD CANCELLED.");
  act(held({KEY_Z}));  // Z without Ctrl
  act(held({KEY_LSHIFT, KEY_Z}));
  EXPECT_EQ(undo_steps(), 0);
  EXPECT_EQ(redo_steps(), 0);
}

TEST_F(UndoTest, AStrokeIsOneStepAndACommandKeyInTheMiddleEndsIt) {
  use_scripted_platform();
  current_tile = 4;
  add_pass(mouse(20, 40, 1));
  add_pass(mouse(36, 40, 1));
  add_pass(PassInput{{KEY_HOME}, 52, 40, 1});  // a command while the button is held
  add_pass(mouse(68, 40, 1));
  add_pass(mouse(68, 40, 0));
  for (int i = 0; i < 5; i++) editing_pass();
  EXPECT_EQ(undo_steps(), 2);
  undo();
  EXPECT_EQ(cell(2, 4), 0);
  EXPECT_EQ(cell(2, 3), 0);
  EXPECT_EQ(cell(2, 2), 4);
  undo();
  EXPECT_EQ(cell(2, 1), 0);
  EXPECT_EQ(status(), "UNDID PAINT.");
}

// The longest level, with every trigger point and thing in use: 150 steps
// that each change it all. The last 100 stay, within the memory bound.
TEST_F(UndoTest, TheHistoryKeepsTheLast100StepsOfTheLongestLevelWithin32MB) {
  level.length = LONGEST_LENGTH;
  level.thing_count = THING_SLOTS;
  std::vector<Bytes> states;
  for (int s = 0; s <= 150; s++) {
    if (s > 0) begin_change();
    for (int i = 0; i < VIEW_ROWS * LONGEST_LENGTH; i++) level.tiles[i] = static_cast<uint8_t>((i + s) % TILE_COUNT);
    for (int t = 0; t < TRIGGER_POINT_SLOTS; t++) {
      level.trigger_points[t].x = t * 300 + s;
      level.trigger_points[t].enemy_count = ENEMY_SLOTS;
      for (EnemySlot& e : level.trigger_points[t].enemies) e = EnemySlot{1, 2, 0, int16_t(s), int16_t(-s), 150};
    }
    for (int t = 0; t < THING_SLOTS; t++) level.things[t] = Thing{int16_t(t * 50 + s), 0, 150, 5, uint8_t(s), 0};
    if (s > 0) end_change(key_step(KEY_R));
    states.push_back(map_bytes());
  }
  EXPECT_EQ(undo_steps(), UNDO_STEPS);
  EXPECT_LE(undo_history_bytes(), UNDO_MEMORY_BYTES);
  EXPECT_GT(undo_history_bytes(),
            UNDO_STEPS * 2 * size_t(VIEW_ROWS * LONGEST_LENGTH));  // every step's cells, both ways
  for (int s = 149; s >= 50; s--) {
    undo();
    ASSERT_EQ(map_bytes(), states[s]) << s;
  }
  undo();
  EXPECT_EQ(status(), "NOTHING TO UNDO.");
  EXPECT_EQ(map_bytes(), states[50]);
}

// Steps that keep large backgrounds are dropped sooner: the memory bound
// holds whatever the images' size.
TEST_F(UndoTest, LargeBackgroundsKeepTheHistoryWithinItsMemory) {
  write_pcx("HUGE.PCX", 4000, 1000, 3);
  write_pcx("OTHER.PCX", 4000, 1000, 4);
  for (int s = 0; s < 12; s++) {
    begin_change();
    ASSERT_EQ(load_background(s % 2 ? "HUGE.PCX" : "OTHER.PCX"), nullptr);
    end_change(key_step(KEY_B));
  }
  EXPECT_LE(undo_history_bytes(), UNDO_MEMORY_BYTES);
  EXPECT_LT(undo_steps(), 12);
  EXPECT_GE(undo_steps(), 3);
  undo();
  EXPECT_EQ(status(), "UNDID BACKGROUND CHANGE.");
  EXPECT_EQ(background_image->line[0][0], 4);
}

TEST_F(UndoTest, TheUnsavedStateFollowsLoadSaveChangeAndUndo) {
  write_rich_map("RICH.MAP");
  EXPECT_FALSE(level_modified());
  paint_stroke(8, {1});
  EXPECT_TRUE(level_modified());
  undo();
  EXPECT_FALSE(level_modified());
  redo();
  EXPECT_TRUE(level_modified());

  act(held({KEY_S}), {}, "saved.map");
  ASSERT_EQ(status(), "MAP SAVED AS SAVED.MAP.");
  EXPECT_FALSE(level_modified());
  undo();  // the painted cell goes: the level no longer matches SAVED.MAP
  EXPECT_TRUE(level_modified());

  act(held({KEY_L}), {}, "RICH.MAP");
  EXPECT_FALSE(level_modified());
  undo();  // the load started a new history: nothing to undo
  EXPECT_FALSE(level_modified());
  EXPECT_STREQ(map_name, "RICH.MAP");
}

TEST_F(UndoTest, TheTitleNamesTheMapMarksUnsavedWorkAndHintsUntilAKey) {
  struct Case {
    const char* name;
    int modified;
    int hint;
    const char* title;
  } cases[] = {
      {"", 0, 1, "UNTITLED - GRIMLOT EDITOR - F1: KEYS"},
      {"", 1, 0, "*UNTITLED - GRIMLOT EDITOR"},
      {"DEMO1.MAP", 0, 0, "DEMO1.MAP - GRIMLOT EDITOR"},
      {"DEMO1.MAP", 1, 1, "*DEMO1.MAP - GRIMLOT EDITOR - F1: KEYS"},
  };
  for (const Case& c : cases) EXPECT_EQ(compose_window_title(c.name, c.modified, c.hint), c.title);

  current_tile = 3;
  use_scripted_platform();
  add_passes(3, PassInput{});  // the title is set once, not every pass
  add_pass(mouse(20, 40, 1));  // a click is no key: the hint stays
  add_passes(2, mouse(20, 40, 0));
  add_pass(held({KEY_RIGHT}));
  for (int i = 0; i < 7; i++) editing_pass();
  EXPECT_EQ(window_titles(),
            (std::vector<std::string>{"UNTITLED - GRIMLOT EDITOR - F1: KEYS", "*UNTITLED - GRIMLOT EDITOR - F1: KEYS",
                                      "*UNTITLED - GRIMLOT EDITOR"}));
}

// The bytes between fields carry nothing: a step that only they tell apart
// changed nothing. A field that differs anywhere is a change.
TEST(SameLevel, ComparesFieldsAndTheWholeTileStoreNotThePadding) {
  static Level a;
  static Level b;
  make_rich_level(a);
  std::memcpy(&b, &a, sizeof a);
  ASSERT_GT(offsetof(Level, rows), sizeof a.tiles);
  reinterpret_cast<uint8_t*>(&b)[sizeof a.tiles] ^= 0xFF;  // padding before `rows`
  EXPECT_TRUE(same_level(a, b));
  const std::function<void(Level&)> changes[] = {
      [](Level& l) { l.tiles[MAX_LEVEL_CELLS - 1] ^= 1; },  // beyond the cells in use
      [](Level& l) { l.trigger_points[7].x += 65536; },     // beyond what a map file keeps
      [](Level& l) { l.trigger_points[99].enemies[15].z++; },
      [](Level& l) { l.background_name[12] = 'X'; },
      [](Level& l) { l.cycle_speed++; },
      [](Level& l) { l.things[99].contents++; },
  };
  for (const auto& change : changes) {
    std::memcpy(&b, &a, sizeof a);
    change(b);
    EXPECT_FALSE(same_level(a, b));
    const LevelDelta delta = make_level_delta(a, b);
    apply_level_delta(b, delta, 0);
    EXPECT_TRUE(same_level(a, b));
    apply_level_delta(b, delta, 1);
    EXPECT_FALSE(same_level(a, b));
  }
}

class RecoveryTest : public UndoTest {
 protected:
  std::string out;
  int exit_status = -1;
  // The whole run: start, these passes, the way out; what it printed.
  void run(const std::vector<PassInput>& passes) {
    use_scripted_platform();
    for (const PassInput& p : passes) add_pass(p);
    ::testing::internal::CaptureStdout();
    exit_status = run_editor();
    out = ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(RecoveryTest, EscOrACloseRequestKeepsUnsavedWorkInTheRecoveryMap) {
  const PassInput esc = held({KEY_ESC});
  PassInput close{};
  close.close = 1;
  for (const PassInput& way_out : {esc, close}) {
    reset_world();
    for (const std::string& path : copy_files()) std::remove(path.c_str());
    current_tile = 12;
    run({mouse(40, 20, 1), mouse(40, 20, 0), way_out});
    const std::vector<std::string> copies = copy_files();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(out, "Unsaved changes kept in " + copies[0] + ".\n");
    const Bytes kept = read_bytes(copies[0]);
    EXPECT_EQ(kept, map_bytes());
    EXPECT_EQ(kept[0 * (START_LENGTH + 1) + 2], 0);
    EXPECT_EQ(kept[1 * (START_LENGTH + 1) + 2], 12);  // row 1, column 2
    EXPECT_EQ(names_in("."), std::vector<std::string>{}) << "nothing beside the maps";
  }
}

TEST_F(RecoveryTest, WithoutChangesNothingIsWrittenAndNothingPrinted) {
  current_tile = 12;
  run({mouse(40, 20, 1), mouse(40, 20, 0), held({KEY_LCONTROL, KEY_Z}), held({}), held({KEY_ESC})});
  EXPECT_EQ(out, "");
  EXPECT_EQ(copy_files(), std::vector<std::string>{});
}

TEST_F(RecoveryTest, TheNextStartNamesTheRecoveryMapAndLeavesItAlone) {
  const Bytes copy = map_bytes();
  const std::string path = leave_copy(copy, dir.path + "/DEMO1.MAP", dead_run(), std::time(nullptr));
  const Level before = level;
  run({held({}), held({KEY_ESC})});
  EXPECT_EQ(status(), "F3 RESTORES DEMO1.MAP OF " + written_at(std::time(nullptr)) + ".");
  EXPECT_EQ(shown_frames().size(), 1u);
  EXPECT_EQ(read_bytes(path), copy);
  EXPECT_TRUE(same_level(level, before));
}

// A disk that takes nothing: Esc does not end the editor then but says so,
// a second Esc ends it with the failure on standard error and status 1;
// the earlier run's copy stays whole and no empty copy is left.
TEST_F(RecoveryTest, AFailedRecoveryWriteKeepsTheEditorOpenUntilASecondEsc) {
  const std::string earlier = leave_copy(Bytes{7}, dir.path + "/DEMO1.MAP", dead_run(), 1);
  FileSizeLimit full_disk(100);
  current_tile = 12;
  ::testing::internal::CaptureStderr();
  run({mouse(40, 20, 1), held({KEY_ESC}), held({}), held({}), held({KEY_ESC})});
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(exit_status, 1);
  EXPECT_EQ(err.rfind("Error: Could not write the recovery copy " + recovery_dir() + "/UNTITLED-", 0), 0u) << err;
  EXPECT_EQ(shown_frames().size(), 4u) << "the editor went on after the first Esc";
  EXPECT_EQ(status(), "CAN'T KEEP CHANGES. ESC AGAIN QUITS.");
  EXPECT_EQ(read_bytes(earlier), Bytes{7});
  EXPECT_EQ(copy_files(), std::vector<std::string>{earlier});
}

}  // namespace
}  // namespace grimlot::testing
