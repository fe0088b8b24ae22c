// The recovery map: the copy kept while the designer works, its name, its
// removal, and every waiting loop leaving on a quit request.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/editing_pass.h"
#include "level/file_names.h"
#include "level/level.h"
#include "level/level_delta.h"
#include "level/map_file.h"
#include "modes/attribute_mode.h"
#include "modes/image_commands.h"
#include "modes/item_choosers.h"
#include "modes/key_help.h"
#include "modes/level_commands.h"
#include "modes/list_chooser.h"
#include "modes/map_commands.h"
#include "modes/restore_chooser.h"
#include "modes/thing_mode.h"
#include "modes/tile_chooser.h"
#include "modes/tile_pattern.h"
#include "modes/trigger_list.h"
#include "modes/trigger_mode.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/prompt.h"
#include "shell/quit.h"
#include "shell/recovery_map.h"
#include "shell/unsaved_work.h"
#include "support/fixtures.h"
#include "support/recovery_copies.h"

namespace grimlot::testing {
namespace {

using Bytes = std::vector<uint8_t>;

int exists(const char* name) {
  struct stat st;
  return stat(name, &st) == 0;
}

PassInput at_clock(long long ms) {
  PassInput p;
  p.clock = ms;
  return p;
}
PassInput held(std::vector<int> keys, long long ms = -1) {
  PassInput p;
  p.keys = std::move(keys);
  p.clock = ms;
  return p;
}
PassInput paint(int x, int y, long long ms = -1) {
  PassInput p;
  p.mouse_x = x;
  p.mouse_y = y;
  p.mouse_b = 1;
  p.clock = ms;
  return p;
}
PassInput quit_signal() {
  PassInput p;
  p.signal = SIGTERM;
  return p;
}
PassInput close_button() {
  PassInput p;
  p.close = 1;
  return p;
}

// The row 1, column 2 cell of a map of START_LENGTH blocks, in its bytes.
constexpr size_t PAINTED_CELL = 1 * (START_LENGTH + 1) + 2;
constexpr int PAINTED_TILE = 12;

class RecoveryMapTest : public EditorTest {
 protected:
  ScratchDir dir;
  std::string out;
  int exit_status = -1;

  void SetUp() override {
    EditorTest::SetUp();
    start_keeping_unsaved_work();
    start_quit_requests();
  }
  void TearDown() override { finish_recovery_write(); }

  // The whole run through these passes; what it printed and its status.
  void run(const std::vector<PassInput>& passes) {
    use_scripted_platform();
    for (const PassInput& p : passes) add_pass(p);
    run_script();
  }
  // The run through the script set up already.
  void run_script() {
    ::testing::internal::CaptureStdout();
    try {
      exit_status = run_editor();
    } catch (const ScriptExhausted&) {
      ADD_FAILURE() << "the editor did not end with the script: " << status_message << " typed left " << typed_left()
                    << " frames " << shown_frames().size();
    }
    out = ::testing::internal::GetCapturedStdout();
  }

  // One poll of a waiting loop at each of these times, the level changed
  // before the poll at the given index; whether a copy was on disk after each.
  std::vector<int> poll_at(const std::vector<long long>& times, const std::vector<size_t>& changes) {
    use_scripted_platform();
    for (long long t : times) add_pass(at_clock(t));
    std::vector<int> written;
    for (size_t i = 0; i < times.size(); i++) {
      for (size_t c : changes)
        if (c == i) level.tiles[i] = static_cast<uint8_t>(level.tiles[i] + 1);
      EXPECT_FALSE(keep_work_and_check_quit());
      finish_recovery_write();
      written.push_back(!copy_files().empty());
      if (i + 1 < times.size()) platform->idle();
    }
    return written;
  }
};

TEST_F(RecoveryMapTest, TheCopyIsWrittenByTheClockNoLaterThanTheDelayAfterAChange) {
  const std::vector<int> written = poll_at({1000, 5000, 10999, 11000}, {0});
  EXPECT_EQ(written, (std::vector<int>{0, 0, 0, 1}));
  ASSERT_EQ(copy_files().size(), 1u);
  EXPECT_EQ(read_bytes(copy_files()[0]), encode_map(level));
  EXPECT_EQ(names_in("."), std::vector<std::string>{}) << "nothing is written beside the maps";
}

// Polls a frame apart compare the level only now and then; a change found
// late still counts from the first poll that could have seen it.
TEST_F(RecoveryMapTest, AChangeBetweenFramePollsIsCopiedNoLaterThanTheDelayAfterIt) {
  const std::vector<int> written = poll_at({0, 14, 28, 10013, 10014}, {1});
  EXPECT_EQ(written, (std::vector<int>{0, 0, 0, 0, 1}));
  ASSERT_EQ(copy_files().size(), 1u);
  EXPECT_EQ(read_bytes(copy_files()[0]), encode_map(level));
}

// Written once per change: a copy the designer's work has not changed since
// is not written again, and a new change is written the delay after it.
TEST_F(RecoveryMapTest, TheCopyIsNotWrittenAgainUntilSomethingChanges) {
  poll_at({0, RECOVERY_DELAY_MS}, {0});
  ASSERT_EQ(copy_files().size(), 1u);
  const std::string copy = copy_files()[0];
  write_bytes(copy, Bytes{1});  // a marker a new write would replace
  poll_at({30000, 60000}, {});
  EXPECT_EQ(read_bytes(copy), Bytes{1});
  poll_at({70000, 79999, 80000}, {0});
  EXPECT_EQ(read_bytes(copy), encode_map(level));
  EXPECT_EQ(copy_files(), std::vector<std::string>{copy});
}

TEST_F(RecoveryMapTest, NothingChangedNothingWritten) {
  EXPECT_EQ(poll_at({0, 20000, 40000, 600000}, {}), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(copy_files(), std::vector<std::string>{});
}

// Other runs' copies are named at start-up and stay as they were; this
// run writes a copy of its own, whose name and note say whose it is.
TEST_F(RecoveryMapTest, ARunWritesACopyOfItsOwnAndLeavesOtherRunsCopiesAlone) {
  const std::string damaged = leave_copy(Bytes{1}, dir.path + "/DEMO1.MAP", dead_run(), 100);
  const std::string other = leave_copy(Bytes{2}, dir.path + "/DEMO2.MAP", dead_run(), 200);
  current_tile = PAINTED_TILE;
  run({held({}), paint(40, 20), held({}), held({KEY_ESC})});
  std::vector<std::string> copies = copy_files();
  ASSERT_EQ(copies.size(), 3u);
  copies.erase(std::remove(copies.begin(), copies.end(), damaged), copies.end());
  copies.erase(std::remove(copies.begin(), copies.end(), other), copies.end());
  ASSERT_EQ(copies.size(), 1u);
  const std::string own = copies[0];
  const std::string own_name = own.substr(own.rfind('/') + 1);
  EXPECT_EQ(own_name.rfind("UNTITLED-", 0), 0u) << own_name;
  EXPECT_NE(own_name.find("-" + std::to_string(getpid()) + "-"), std::string::npos) << own_name;
  EXPECT_EQ(out,
            "A recovery copy of " + dir.path + "/DEMO2.MAP is damaged; F3 lists it to discard.\n" +
                "A recovery copy of " + dir.path + "/DEMO1.MAP is damaged; F3 lists it to discard.\n" +
                "Unsaved changes kept in " + own + ".\n");
  EXPECT_EQ(read_bytes(own)[PAINTED_CELL], PAINTED_TILE);
  EXPECT_EQ(read_bytes(damaged), Bytes{1});
  EXPECT_EQ(read_bytes(other), Bytes{2});
  const Bytes note = read_bytes(own.substr(0, own.size() - 4) + ".txt");
  const std::string text(note.begin(), note.end());
  EXPECT_NE(text.find("folder " + dir.path + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("pid " + std::to_string(getpid()) + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("start " + std::to_string(process_start(getpid())) + "\n"), std::string::npos) << text;
  EXPECT_EQ(exit_status, 0);
  EXPECT_EQ(names_in("."), std::vector<std::string>{}) << "nothing beside the maps";
}

TEST_F(RecoveryMapTest, StartUpNamesEachCopyWithItsMapAndTimeAndTheKeyThatRestores) {
  const std::string now = written_at(std::time(nullptr));
  level.tiles[1 * level.length + 2] = PAINTED_TILE;
  const Bytes work = encode_map(level);
  struct Case {
    int copies;
    std::string status;
    std::string said;
  };
  const Case cases[] = {
      {1, "F3 RESTORES DEMO1.MAP OF " + now + ".",
       "Unsaved work on " + dir.path + "/DEMO1.MAP, kept " + now + "; F3 restores it.\n"},
      {2, "2 COPIES OF UNSAVED WORK: F3 RESTORES.", ""},
      {12, "12 COPIES OF UNSAVED WORK: F3 RESTORES.", ""},
  };
  for (const Case& c : cases) {
    for (const std::string& path : names_in(recovery_dir())) std::remove((recovery_dir() + "/" + path).c_str());
    reset_world();
    for (int n = 0; n < c.copies; n++) {
      RunId run = dead_run();
      run.start += n;
      leave_copy(work, dir.path + "/DEMO1.MAP", run, std::time(nullptr));
    }
    run({held({}), held({KEY_ESC})});
    EXPECT_EQ(std::string(status_message), c.status);
    EXPECT_LE(c.status.size(), static_cast<size_t>(FRAME_W / 8)) << "fits the status line";
    if (!c.said.empty()) {
      EXPECT_EQ(out, c.said);
    }
    EXPECT_EQ(copy_files().size(), static_cast<size_t>(c.copies)) << "each copy stays";
  }
}

// A state folder that cannot be made (a file where it would be): start-up
// says so, and Esc with unsaved work stays open once.
TEST_F(RecoveryMapTest, AStateFolderThatCannotBeMadeIsSaidAndEscAsksTwice) {
  const std::string blocked = block_state_folder(dir);
  current_tile = PAINTED_TILE;
  ::testing::internal::CaptureStderr();
  run({held({}), paint(40, 20), held({KEY_ESC}), held({}), held({KEY_ESC})});
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(out.rfind("Cannot keep recovery copies: " + blocked, 0), 0u) << out;
  EXPECT_NE(err.find("the unsaved changes are lost"), std::string::npos) << err;
  EXPECT_EQ(exit_status, 1);
  EXPECT_EQ(std::string(status_message), "CAN'T KEEP CHANGES. ESC AGAIN QUITS.");
  EXPECT_EQ(read_bytes(blocked), Bytes{9});
  EXPECT_EQ(names_in("."), std::vector<std::string>{});
}

// This run's copy goes once the level it holds is saved, or when the run
// ends with nothing unsaved; another run's copy stays.
TEST_F(RecoveryMapTest, TheOwnCopyIsRemovedAfterASaveAndAfterAnExitWithNothingUnsaved) {
  struct Case {
    const char* what;
    std::vector<PassInput> then;
    const char* typed;
  };
  const Case cases[] = {
      {"a save", {held({KEY_S}), held({})}, "SAVED.MAP"},
      {"an undo back to the map", {held({KEY_LCONTROL, KEY_Z}), held({})}, nullptr},
  };
  for (const Case& c : cases) {
    for (const std::string& path : copy_files()) std::remove(path.c_str());
    const std::string other = leave_copy(Bytes{1}, dir.path + "/X.MAP", dead_run(), 1);
    reset_world();
    current_tile = PAINTED_TILE;
    std::vector<PassInput> passes = {paint(40, 20, 0), held({}), held({}, RECOVERY_DELAY_MS), held({})};
    passes.insert(passes.end(), c.then.begin(), c.then.end());
    // The prompt shows a frame for every key typed.
    if (c.typed) passes.insert(passes.end(), std::strlen(c.typed) + 2, held({}));
    passes.push_back(held({KEY_ESC}));
    use_scripted_platform();
    if (c.typed) {
      queue_text(c.typed);
      queue_typed({13});
    }
    for (const PassInput& p : passes) add_pass(p);
    run_script();
    EXPECT_EQ(copy_files(), std::vector<std::string>{other}) << c.what;
    EXPECT_EQ(read_bytes(other), Bytes{1}) << c.what;
    EXPECT_EQ(exit_status, 0) << c.what;
  }
  const Bytes saved = read_bytes("SAVED.MAP");
  ASSERT_GT(saved.size(), PAINTED_CELL);
  EXPECT_EQ(saved[PAINTED_CELL], PAINTED_TILE);
}

TEST_F(RecoveryMapTest, AQuitSignalKeepsTheLevelAsItStands) {
  current_tile = PAINTED_TILE;
  run({paint(40, 20, 0), held({}), held({}, RECOVERY_DELAY_MS), held({}), held({}), held({}, 20000), quit_signal()});
  ASSERT_EQ(copy_files().size(), 1u);
  EXPECT_EQ(out, "Unsaved changes kept in " + copy_files()[0] + ".\n");
  EXPECT_EQ(read_bytes(copy_files()[0])[PAINTED_CELL], PAINTED_TILE);
  EXPECT_EQ(exit_status, 0);
}

// A recovery folder the editor may not write in: the failure is said once
// on the status line, and the editor goes on.
TEST_F(RecoveryMapTest, AFailingWriteIsSaidOnceOnTheStatusLineAndTheEditorGoesOn) {
  block_state_folder(dir);
  poll_at({0, RECOVERY_DELAY_MS, RECOVERY_DELAY_MS + 1}, {0});
  EXPECT_EQ(std::string(status_message), "CAN'T MAKE THE RECOVERY FOLDER.");
  status_message = "MAP SAVED AS A.MAP.";
  poll_at({20000, 20000 + RECOVERY_DELAY_MS, 40000}, {0});
  EXPECT_EQ(std::string(status_message), "MAP SAVED AS A.MAP.") << "said once";
  EXPECT_EQ(names_in("."), std::vector<std::string>{}) << "nothing beside the maps instead";
}

// The close button with work that cannot be kept leaves the editor open;
// a quit signal ends it at once, with the loss on standard error.
TEST_F(RecoveryMapTest, ACloseRequestStaysOpenWhenTheWorkCannotBeKeptAQuitSignalDoesNot) {
  struct Case {
    const char* what;
    PassInput way_out;
    size_t frames;
  };
  const Case cases[] = {{"close button", close_button(), 3}, {"quit signal", quit_signal(), 1}};
  for (const Case& c : cases) {
    reset_world();
    block_state_folder(dir);
    current_tile = PAINTED_TILE;
    ::testing::internal::CaptureStderr();
    PassInput again = c.way_out;
    run({paint(40, 20), c.way_out, held({}), again});
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::remove((dir.state_home + "/grimlot-editor").c_str());  // the next case's run may keep its work
    EXPECT_EQ(err.rfind("Error: Could not make the recovery folder: ", 0), 0u) << c.what << err;
    EXPECT_NE(err.find("; the unsaved changes are lost.\n"), std::string::npos) << c.what << err;
    EXPECT_EQ(exit_status, 1) << c.what;
    EXPECT_EQ(shown_frames().size(), c.frames) << c.what;
  }
}

// Every waiting loop leaves at once on a quit request, changing nothing.
TEST_F(RecoveryMapTest, EveryWaitingLoopLeavesAtOnceOnAQuitRequest) {
  struct Case {
    const char* what;
    int calm_steps;  // steps before the request, for what the loop reads first
    const char* typed;
    std::function<void()> enter;
  };
  char name[NAME_BYTES];
  const Case cases[] = {
      {"name prompt", 0, nullptr, [&] { EXPECT_STREQ(prompt_text(0, STATUS_Y, name), ""); }},
      {"number prompt", 0, nullptr, [] { EXPECT_EQ(prompt_number(0, STATUS_Y), 0); }},
      {"question", 0, nullptr, [] { EXPECT_EQ(confirm_yes_no("RESET TRIGS"), ANSWER_NO); }},
      {"overwrite question", 8, "A.MAP", [] { save_map(ASK_NAME); }},
      {"load prompt", 0, nullptr, [] { load_map(); }},
      {"music chooser", 0, nullptr, [] { EXPECT_EQ(choose_music(), -1); }},
      {"entrance chooser", 0, nullptr, [] { EXPECT_EQ(choose_entrance(), -1); }},
      {"item chooser", 0, nullptr, [] { EXPECT_EQ(choose_item(ITEM_ROLE_TYPE), -1); }},
      {"palette chooser", 0, nullptr, [] { EXPECT_EQ(choose_palette(1), -1); }},
      {"enemy chooser", 0, nullptr, [] { EXPECT_EQ(choose_enemy(), -1); }},
      {"tile chooser", 0, nullptr, [] { choose_tile(); }},
      {"key help", 0, nullptr, [] { show_key_help(); }},
      {"pattern picking", 3, "2", [] { lay_tile_pattern(0, 0); }},
      {"thing placement", 0, nullptr, [] { place_thing(0); }},
      {"trigger point mode", 0, nullptr, [] { trigger_editing_mode(); }},
      {"attribute mode", 0, nullptr, [] { attribute_editing_mode(); }},
      {"thing mode", 0, nullptr, [] { thing_editing_mode(); }},
  };
  constexpr int REQUEST_STEPS = 10;
  constexpr int STEPS_TO_LEAVE = 3;  // well within a second at the frame rate
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_world();
    level.thing_count = 1;
    level.things[0] = Thing{};
    level.things[0].type = 1;
    level.trigger_points[0].x = 100;
    current_trigger = 0;
    static Level before;
    before = level;
    write_bytes("A.MAP", encode_map(level));
    use_scripted_platform();
    if (c.typed) {
      queue_text(c.typed);
      queue_typed({13});
    }
    add_passes(c.calm_steps, held({}));
    add_passes(REQUEST_STEPS, quit_signal());
    EXPECT_NO_THROW(c.enter()) << c.what;
    EXPECT_GE(passes_left(), REQUEST_STEPS - STEPS_TO_LEAVE) << c.what;
    EXPECT_TRUE(same_level(level, before) || level_to_keep() == encode_map(before)) << c.what;
    EXPECT_EQ(read_bytes("A.MAP"), encode_map(before)) << c.what;
  }
}

// Each path a designer may take with unsaved work, and what is on disk
// after the editor has ended on Esc: the work is always in some file, a
// file saved or loaded is never removed, the map folder holds only the
// designer's files, and a quit inside a name prompt leaves nothing unsaved.
class WorkOnDiskTest : public RecoveryMapTest {
 protected:
  void SetUp() override {
    RecoveryMapTest::SetUp();
    std::snprintf(level.next_scene_name, NAME_BYTES, "A.MAP");
    write_bytes("A.MAP", encode_map(level));
    std::snprintf(map_name, NAME_BYTES, "A.MAP");
    note_level_replaced(map_name);  // as loaded from A.MAP
    use_scripted_platform();
  }
  static void edit() {
    level.tiles[1 * level.length + 2] = PAINTED_TILE;
    note_level_changed();
  }
  // The clock runs past the delay, polled as the main loop does.
  static void copy_by_clock() {
    use_scripted_platform();
    add_pass(at_clock(0));
    add_pass(at_clock(RECOVERY_DELAY_MS));
    keep_recovery_copy_on_time();
    platform->idle();
    keep_recovery_copy_on_time();
    finish_recovery_write();
  }
  // The frames of a name prompt typed and entered, then `extra` passes.
  static void type(const char* text, std::vector<PassInput> extra = {}) {
    use_scripted_platform();
    queue_text(text);
    queue_typed({13});
    add_passes(static_cast<int>(std::strlen(text)) + 3, PassInput{});
    for (const PassInput& p : extra) add_pass(p);
  }
  static void quit_in_prompt() {
    use_scripted_platform();
    queue_text("DEM");
    add_passes(10, quit_signal());
  }
  // The copies holding the painted cell.
  static int painted_copies() {
    int n = 0;
    for (const std::string& path : copy_files()) {
      if (!std::filesystem::is_regular_file(path)) continue;
      const Bytes bytes = read_bytes(path);
      n += bytes.size() > PAINTED_CELL && bytes[PAINTED_CELL] == PAINTED_TILE;
    }
    return n;
  }
};

TEST_F(WorkOnDiskTest, EveryPathLeavesTheWorkInAFile) {
  const PassInput yes = held({KEY_Y});
  const Bytes a_map = encode_map(level);
  struct Case {
    const char* what;
    std::function<void()> steps;
    int painted_copies;                    // copies that hold the painted cell at the end
    std::vector<std::string> map_folder;  // all the map folder holds at the end
    const char* said;                      // on the way out
  };
  const Case cases[] = {
      {"L within the delay of an edit",
       [&] {
         edit();
         type("A.MAP");
         load_map();
         EXPECT_STREQ(status_message, "EARLIER WORK KEPT: F3 RESTORES IT.");
       },
       1, {"A.MAP"}, ""},
      {"L after the copy was written",
       [&] {
         edit();
         copy_by_clock();
         type("A.MAP");
         load_map();
       },
       1, {"A.MAP"}, ""},
      {"N within the delay of an edit",
       [&] {
         edit();
         type("30");
         new_level();
       },
       1, {"A.MAP"}, ""},
      {"G within the delay of an edit",
       [&] {
         edit();
         use_scripted_platform();
         add_passes(2, yes);
         go_to_next_scene();
         EXPECT_STREQ(status_message, "EARLIER WORK KEPT: F3 RESTORES IT.");
       },
       1, {"A.MAP"}, ""},
      {"L, then an edit of the map loaded",
       [&] {
         edit();
         type("A.MAP");
         load_map();
         edit();
       },
       2, {"A.MAP"}, "kept"},
      {"a save after the copy",
       [&] {
         edit();
         copy_by_clock();
         type("B.MAP");
         save_map(ASK_NAME);
       },
       0, {"A.MAP", "B.MAP"}, ""},
      {"a quit in the C prompt",
       [] {
         quit_in_prompt();
         change_tile_set();
       },
       0, {"A.MAP"}, ""},
      {"a quit in the B prompt",
       [] {
         quit_in_prompt();
         change_background();
       },
       0, {"A.MAP"}, ""},
      {"a quit in the X prompt",
       [] {
         quit_in_prompt();
         set_next_scene();
       },
       0, {"A.MAP"}, ""},
      {"a quit in the L prompt",
       [] {
         quit_in_prompt();
         load_map();
       },
       0, {"A.MAP"}, ""},
      {"a quit in the S prompt",
       [] {
         quit_in_prompt();
         save_map(ASK_NAME);
       },
       0, {"A.MAP"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove("B.MAP");
    for (const std::string& path : names_in(recovery_dir())) std::remove((recovery_dir() + "/" + path).c_str());
    SetUp();
    const Level before = level;
    current_tile = PAINTED_TILE;
    c.steps();
    ::testing::internal::CaptureStdout();
    EXPECT_NE(keep_unsaved_work(), KeptAtEnd::NOT_KEPT);
    const std::string said = ::testing::internal::GetCapturedStdout();
    if (std::string(c.said) == "kept") {
      EXPECT_EQ(said.rfind("Unsaved changes kept in " + recovery_dir() + "/A.MAP-", 0), 0u) << said;
    } else {
      EXPECT_EQ(said, c.said);
    }
    EXPECT_EQ(painted_copies(), c.painted_copies);
    EXPECT_EQ(names_in("."), c.map_folder);
    EXPECT_EQ(read_bytes("A.MAP"), a_map) << "the map loaded is untouched";
    if (c.painted_copies == 0 && std::string(c.what) != "a save after the copy") {
      EXPECT_TRUE(same_level(level, before)) << "a prompt left on a quit changes nothing";
    }
  }
}

// The paths where work could go to the wrong file or be lost, each ending
// in a check of the files on disk.
class RecoveryPathsTest : public WorkOnDiskTest {
 protected:
  Bytes work;  // the level with the painted cell, as an earlier run left it
  void SetUp() override {
    WorkOnDiskTest::SetUp();
    static Level painted;
    painted = level;
    painted.tiles[1 * painted.length + 2] = PAINTED_TILE;
    work = encode_map(painted);
  }
  // A key answered in an earlier step is up again, as between two presses.
  static void release_keys() { std::memset(key_latch, 0, sizeof key_latch); }
  // F3, then these keys each followed by a quiet pass.
  static void restore_list(const std::vector<PassInput>& keys) {
    release_keys();
    use_scripted_platform();
    add_pass(held({}));
    for (const PassInput& p : keys) {
      add_pass(p);
      add_pass(held({}));
    }
    add_passes(4, held({}));
    restore_unsaved_work();
  }
  static int painted_level() { return level.tiles[1 * level.length + 2] == PAINTED_TILE; }
};

// Restore, Ctrl+Z, Esc: the restore starts a new history, so undo cannot
// bring back the level the copy replaced, and the copy keeps the work.
TEST_F(RecoveryPathsTest, RestoreThenUndoThenEscKeepsTheRestoredWork) {
  const std::string copy = leave_copy(work, dir.path + "/A.MAP", dead_run(), std::time(nullptr), see_map_file(dir.path + "/A.MAP"));
  use_scripted_platform();
  add_pass(held({}));
  add_pass(held({KEY_F3}));
  add_pass(held({}));
  add_pass(held({KEY_ENTER}));
  add_pass(held({}));
  add_pass(held({KEY_LCONTROL, KEY_Z}));
  add_pass(held({}));
  add_pass(held({KEY_ESC}));
  run_script();
  EXPECT_EQ(std::string(status_message), "NOTHING TO UNDO.");
  EXPECT_TRUE(painted_level());
  EXPECT_EQ(painted_copies(), 1);
  EXPECT_EQ(copy_files().size(), 1u);
  EXPECT_FALSE(exists(copy.c_str())) << "the copy was taken under this run's name";
  EXPECT_EQ(names_in("."), std::vector<std::string>{"A.MAP"});
}

// Two runs restoring one copy: the rename is the claim, so the second is
// told it went elsewhere; once restored, the copy is in use for every run.
TEST_F(RecoveryPathsTest, OfTwoRunsRestoringOneCopyOnlyOneWins) {
  leave_copy(work, dir.path + "/A.MAP", dead_run(), std::time(nullptr), see_map_file(dir.path + "/A.MAP"));
  const std::vector<RecoveryCopy> seen = list_unsaved_work();
  ASSERT_EQ(seen.size(), 1u);
  ASSERT_EQ(seen[0].state, CopyState::HOLDS_WORK);
  restore_list({held({KEY_ENTER})});
  EXPECT_TRUE(painted_level());
  EXPECT_STREQ(map_name, "A.MAP");
  EXPECT_TRUE(level_modified());
  // Another run that listed the copy before this one took it.
  static Level other;
  EXPECT_EQ(take_unsaved_copy(seen[0], other), Restored::TAKEN_ELSEWHERE);
  // Another process lists the copy as in use.
  const pid_t child = fork();
  if (child == 0) {
    const std::vector<RecoveryCopy> there = list_recovery_copies();
    _exit(there.size() == 1 && there[0].state == CopyState::IN_USE ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "in use for another run";
  save_map(UNDER_MAP_NAME);
  EXPECT_EQ(read_bytes("A.MAP"), work);
  EXPECT_EQ(copy_files(), std::vector<std::string>{}) << "the save removes the copy this run restored";
}

// Two runs writing at once, each with a slow disk: every copy its own name.
int slow_sync(int fd) {
  usleep(200000);
  return fsync(fd);
}

TEST_F(RecoveryPathsTest, TwoRunsWritingAtOnceOnASlowDiskKeepBothCopies) {
  const FileSync before = set_file_sync(slow_sync);
  const pid_t child = fork();
  if (child == 0) {
    start_recovery_map();
    level.tiles[0] = 7;
    keep_level_before_replacing();  // writes the child's work at once
    _exit(0);
  }
  edit();
  EXPECT_EQ(keep_level_before_replacing(), Replacing::WORK_KEPT);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  set_file_sync(before);
  std::vector<Bytes> copies;
  for (const std::string& path : copy_files()) copies.push_back(read_bytes(path));
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(painted_copies(), 1);
  EXPECT_TRUE((copies[0].at(0) == 7) != (copies[1].at(0) == 7)) << "the other run's work in its own copy";
}

// A link, a folder or an unreadable file where a copy or its note would
// go: nothing is written through the link, another name is taken, and the
// work is kept.
TEST_F(RecoveryPathsTest, ALinkAFolderOrAnUnreadableFileInTheWayNeverTakesTheWork) {
  edit();
  copy_by_clock();
  ASSERT_EQ(copy_files().size(), 1u);
  const std::string own = copy_files()[0];
  const std::string note = own.substr(0, own.size() - 4) + ".txt";
  write_bytes("VICTIM.MAP", Bytes{5});
  // Links where the copy and its note are: replaced, never followed.
  std::remove(own.c_str());
  std::remove(note.c_str());
  ASSERT_EQ(symlink((dir.path + "/VICTIM.MAP").c_str(), own.c_str()), 0);
  ASSERT_EQ(symlink((dir.path + "/VICTIM.MAP").c_str(), note.c_str()), 0);
  level.tiles[0] = 3;
  note_level_changed();
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(keep_unsaved_work(), KeptAtEnd::KEPT);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(read_bytes("VICTIM.MAP"), Bytes{5});
  struct stat st;
  ASSERT_EQ(lstat(own.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(read_bytes(own)[PAINTED_CELL], PAINTED_TILE);
  // A folder where the copy is: the work goes to a new name.
  std::remove(own.c_str());
  ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
  level.tiles[0] = 4;
  note_level_changed();
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(keep_unsaved_work(), KeptAtEnd::KEPT);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(painted_copies(), 1);
  // An unreadable copy of another run is listed as such, and Enter tries it.
  const std::string locked = leave_copy(work, dir.path + "/A.MAP", dead_run(), 1);
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  if (access(locked.c_str(), R_OK) != 0) {  // root reads any file
    const std::vector<RecoveryCopy> copies = list_unsaved_work();
    const auto it = std::find_if(copies.begin(), copies.end(), [&](const RecoveryCopy& c) { return c.path == locked; });
    ASSERT_NE(it, copies.end());
    EXPECT_EQ(it->state, CopyState::UNREADABLE);
  }
  chmod(locked.c_str(), 0600);
  EXPECT_EQ(names_in("."), (std::vector<std::string>{"A.MAP", "VICTIM.MAP"}));
}

// A pid reused by another process is not the run that wrote the copy: the
// start time tells them apart, and a run killed but not yet reaped holds
// work to restore.
TEST_F(RecoveryPathsTest, APidReusedOrAKilledRunIsNoRunInUse) {
  const RunId live = start_idle_run();
  ASSERT_GT(live.pid, 0);
  const pid_t child = static_cast<pid_t>(live.pid);
  RunId reused = live;
  reused.start += 1;
  const std::string in_use = leave_copy(work, dir.path + "/A.MAP", live, 10);
  const std::string of_reused = leave_copy(work, dir.path + "/B.MAP", reused, 20);
  auto state_of = [](const std::string& path) {
    for (const RecoveryCopy& c : list_unsaved_work())
      if (c.path == path) return c.state;
    return CopyState::DAMAGED;
  };
  EXPECT_EQ(state_of(in_use), CopyState::IN_USE);
  EXPECT_EQ(state_of(of_reused), CopyState::HOLDS_WORK);
  kill(child, SIGKILL);
  siginfo_t info;
  ASSERT_EQ(waitid(P_PID, child, &info, WEXITED | WNOWAIT), 0);  // ended, left unreaped
  EXPECT_EQ(state_of(in_use), CopyState::HOLDS_WORK);
  waitpid(child, nullptr, 0);
}

// Two runs on one map: the second to open it is asked first, and a save
// over a map another writer changed since it was read asks too.
TEST_F(RecoveryPathsTest, TwoRunsOnOneMapAreAskedBeforeOneReplacesTheOther) {
  // Another live run holds A.MAP.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    note_map_held(dir.path + "/A.MAP");
    [[maybe_unused]] const ssize_t said = write(ready[1], "x", 1);
    pause();
    _exit(0);
  }
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  EXPECT_EQ(map_open_elsewhere("A.MAP"), child);
  type("A.MAP", {held({KEY_N}), held({KEY_N}), held({KEY_N}), held({})});
  load_map();
  EXPECT_EQ(std::string(status_message), "A.MAP NOT OPENED.");
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(map_open_elsewhere("A.MAP"), 0) << "a run that ended holds nothing";

  // The other writer saves A.MAP; this run's save asks, N keeps theirs.
  edit();
  write_bytes("A.MAP", work);
  const Bytes theirs = read_bytes("A.MAP");
  level.tiles[0] = 9;
  release_keys();
  use_scripted_platform();
  add_passes(2, held({KEY_N}));
  save_map(UNDER_MAP_NAME);
  EXPECT_EQ(std::string(status_message), "SAVE CANCELLED.");
  EXPECT_EQ(read_bytes("A.MAP"), theirs);
  release_keys();
  use_scripted_platform();
  add_passes(2, held({KEY_Y}));
  save_map(UNDER_MAP_NAME);
  EXPECT_EQ(std::string(status_message), "MAP SAVED AS A.MAP.");
  EXPECT_EQ(read_bytes("A.MAP"), encode_map(level));
  // Saved by this run, it asks no more.
  level.tiles[0] = 10;
  use_scripted_platform();
  add_pass(held({}));
  save_map(UNDER_MAP_NAME);
  EXPECT_EQ(std::string(status_message), "MAP SAVED AS A.MAP.");
}

// A copy older than the map's last save asks before it is restored, and N
// leaves everything as it was.
TEST_F(RecoveryPathsTest, RestoringOverANewerSaveAsksFirst) {
  const MapFileSeen as_read = see_map_file(dir.path + "/A.MAP");
  static Level saved_later;
  saved_later = level;
  saved_later.tiles[0] = 6;
  const Bytes newer = encode_map(saved_later);
  write_bytes("A.MAP", newer);  // saved again after the copy's run read it
  const std::string copy = leave_copy(work, dir.path + "/A.MAP", dead_run(), std::time(nullptr), as_read);
  restore_list({held({KEY_ENTER}), held({KEY_N})});
  EXPECT_EQ(std::string(status_message), "RESTORE CANCELLED.");
  EXPECT_FALSE(painted_level());
  EXPECT_EQ(read_bytes(copy), work);
  restore_list({held({KEY_ENTER}), held({KEY_Y})});
  EXPECT_TRUE(painted_level());
  EXPECT_EQ(read_bytes("A.MAP"), newer);
  // The save that follows asks too: the map is not what the copy's run read.
  release_keys();
  use_scripted_platform();
  add_passes(2, held({KEY_N}));
  save_map(UNDER_MAP_NAME);
  EXPECT_EQ(read_bytes("A.MAP"), newer);
}

// The earlier version's copies beside a map are listed, restored into the
// state folder (and gone from the map folder), and never offered by L.
TEST_F(RecoveryPathsTest, TheEarlierVersionsCopiesBesideTheMapsAreRestoredIntoTheStateFolder) {
  leave_earlier_copy("RECOVER2.MAP", work, "A.MAP", std::time(nullptr));
  const std::vector<RecoveryCopy> copies = list_unsaved_work();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(copies[0].earlier_version);
  EXPECT_EQ(copies[0].note.map_path, dir.path + "/A.MAP");
  EXPECT_EQ(copies[0].changes.cells, 1);
  EXPECT_TRUE(is_earlier_recovery_copy("RECOVER2.MAP"));
  EXPECT_FALSE(is_earlier_recovery_copy("A.MAP"));
  restore_list({held({KEY_ENTER})});
  EXPECT_TRUE(painted_level());
  EXPECT_STREQ(map_name, "A.MAP");
  EXPECT_EQ(names_in("."), std::vector<std::string>{"A.MAP"});
  EXPECT_EQ(painted_copies(), 1);
}

// A map a designer saved under one of those names is no copy: without the
// note an earlier version wrote beside each, or while this run has it open,
// it is neither listed nor offered to be discarded.
TEST_F(RecoveryPathsTest, AMapSavedUnderAnEarlierCopysNameIsNoCopy) {
  write_bytes("RECOVER3.MAP", work);
  leave_earlier_copy("RECOVER4.MAP", work, "A.MAP", std::time(nullptr));
  EXPECT_FALSE(is_earlier_recovery_copy("RECOVER3.MAP"));
  EXPECT_TRUE(is_earlier_recovery_copy("RECOVER4.MAP"));
  std::vector<RecoveryCopy> copies = list_unsaved_work();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].path, dir.path + "/RECOVER4.MAP");
  type("RECOVER4.MAP");
  load_map();
  ASSERT_STREQ(map_name, "RECOVER4.MAP");
  EXPECT_EQ(list_unsaved_work().size(), 0u) << "the map this run has open";
  EXPECT_EQ(read_bytes("RECOVER3.MAP"), work);
}

// The lost window is noticed on Allegro's own thread while the editing
// thread goes on: these run under ThreadSanitizer in the test command.
class RecoveryThreadsTest : public RecoveryMapTest {
 protected:
  std::atomic<int> passes_run{0};
  KeptOnLostWindow kept{};

  // The keeper leaves the work as a program about to end does: the next
  // test starts as a new run.
  void TearDown() override {
    RecoveryMapTest::TearDown();
    ::testing::internal::CaptureStdout();
    start_keeping_unsaved_work();
    ::testing::internal::GetCapturedStdout();
  }

  // The keeper on a thread of its own once the editing thread has run a
  // few passes, as a window destroyed while the designer paints.
  std::thread keeper_after(int passes) {
    return std::thread([this, passes] {
      while (passes_run < passes) std::this_thread::yield();
      // Until there is work to keep, a lost window would end the editor
      // with nothing lost; the test waits for the work.
      do kept = keep_for_lost_window();
      while (!kept.kept_in && !kept.ended_already);
    });
  }
};

TEST_F(RecoveryThreadsTest, AWindowLostWhilePaintingKeepsThePaintedLevel) {
  constexpr int PASSES = 120;
  current_tile = PAINTED_TILE;
  use_scripted_platform();
  for (int i = 0; i < PASSES; i++) add_pass(paint(40 + i % 60, 20));
  std::thread keeper = keeper_after(5);
  for (int i = 0; i + 1 < PASSES; i++) {
    editing_pass();
    keep_work_and_check_quit();
    passes_run = i + 1;
  }
  keeper.join();
  ASSERT_EQ(copy_files().size(), 1u);
  EXPECT_EQ(std::string(kept.kept_in ? kept.kept_in : ""), copy_files()[0]);
  EXPECT_FALSE(kept.ended_already);
  EXPECT_EQ(read_bytes(copy_files()[0])[PAINTED_CELL], PAINTED_TILE);
}

// A quit signal and a lost window at once: one of the two threads keeps
// the work and says so, never both.
TEST_F(RecoveryThreadsTest, AQuitSignalAndALostWindowAtOnceKeepTheWorkOnce) {
  current_tile = PAINTED_TILE;
  use_scripted_platform();
  for (int i = 0; i < 10; i++) add_pass(paint(40 + i, 20));
  add_passes(5, quit_signal());
  std::thread keeper = keeper_after(1);
  ::testing::internal::CaptureStdout();
  passes_run = 1;
  exit_status = run_editor();
  out = ::testing::internal::GetCapturedStdout();
  keeper.join();
  ASSERT_EQ(copy_files().size(), 1u) << "one copy, written once";
  const int said_by_editor = out == "Unsaved changes kept in " + copy_files()[0] + ".\n";
  const int said_by_keeper = kept.kept_in != nullptr;
  EXPECT_EQ(said_by_editor + said_by_keeper, 1) << out;
  EXPECT_TRUE(out.empty() || said_by_editor) << out;
  EXPECT_EQ(exit_status, 0);
  EXPECT_EQ(read_bytes(copy_files()[0])[PAINTED_CELL], PAINTED_TILE);
}

// Every fatal signal writes the crash line and ends the program by that
// signal, with no handler of Allegro's run.
TEST(CrashLine, EveryFatalSignalWritesTheLineAndEndsByTheSignal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const int s : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGQUIT}) {
    EXPECT_EXIT(
        {
          start_headless_allegro();
          install_crash_line();
          raise(s);
        },
        ::testing::KilledBySignal(s), "grimlot-editor: crashed; this run kept no recovery copy.")
        << s;
  }
}

// F3's list: what each pick does with the copies of earlier runs, and
// what is on disk afterwards.
TEST_F(RecoveryMapTest, TheRestoreListRestoresDiscardsAndRefusesAsEachCopyAllows) {
  const PassInput enter = held({KEY_ENTER});
  const PassInput del = held({KEY_DEL});
  const PassInput yes = held({KEY_Y});
  const RunId live_run = start_idle_run();
  ASSERT_GT(live_run.pid, 0);
  const pid_t live = static_cast<pid_t>(live_run.pid);
  struct Case {
    const char* what;
    std::function<std::string()> copy;  // the copy as an earlier run left it
    std::vector<PassInput> keys;
    const char* status;
    int copy_left;  // the copy still on disk, as it was
    int restored;   // the level is the copy, under its map's name, unsaved
  };
  const std::string map = dir.path + "/DEMO1.MAP";
  const Case cases[] = {
      {"restore", [&] { return leave_copy(encode_map(level), map, dead_run(), 1); }, {enter}, nullptr, 0, 1},
      {"discard",
       [&] { return leave_copy(encode_map(level), map, dead_run(), 1); },
       {del, yes, yes},
       "COPY DISCARDED.",
       0,
       0},
      {"a discard answered no",
       [&] { return leave_copy(encode_map(level), map, dead_run(), 1); },
       {del, held({KEY_N}), held({KEY_ESC})},
       "RESTORE CANCELLED.",
       1,
       0},
      {"a live run's copy",
       [&] { return leave_copy(encode_map(level), map, live_run, 1); },
       {enter, del, held({KEY_ESC})},
       "RESTORE CANCELLED.",
       1,
       0},
      {"a damaged copy",
       [&] { return leave_copy(Bytes{9}, map, dead_run(), 1); },
       {enter, held({KEY_ESC})},
       "RESTORE CANCELLED.",
       1,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : names_in(recovery_dir())) std::remove((recovery_dir() + "/" + name).c_str());
    std::remove("DEMO1.MAP");
    reset_world();
    level.tiles[1 * level.length + 2] = PAINTED_TILE;
    const std::string path = c.copy();
    const Bytes copy = read_bytes(path);
    reset_world();
    ::testing::internal::CaptureStdout();
    start_keeping_unsaved_work();
    ::testing::internal::GetCapturedStdout();
    use_scripted_platform();
    add_pass(held({}));
    for (const PassInput& p : c.keys) {
      add_pass(p);
      add_pass(held({}));
    }
    add_passes(4, held({}));
    restore_unsaved_work();
    if (c.status) {
      EXPECT_EQ(std::string(status_message), c.status);
    }
    EXPECT_EQ(exists(path.c_str()), c.copy_left);
    if (c.copy_left) {
      EXPECT_EQ(read_bytes(path), copy) << "a copy that stays is untouched";
    }
    EXPECT_EQ(level.tiles[1 * level.length + 2] == PAINTED_TILE, c.restored);
    EXPECT_EQ(level_modified(), c.restored);
    EXPECT_EQ(names_in("."), std::vector<std::string>{});
    if (!c.restored) continue;
    EXPECT_STREQ(map_name, "DEMO1.MAP");
    EXPECT_EQ(copy_files().size(), 1u) << "taken under this run's name";
    save_map(UNDER_MAP_NAME);
    EXPECT_EQ(read_bytes("DEMO1.MAP")[PAINTED_CELL], PAINTED_TILE);
    EXPECT_EQ(names_in(recovery_dir(), ".map"), std::vector<std::string>{}) << "the save removes the copy";
    EXPECT_EQ(names_in(recovery_dir(), ".txt"), std::vector<std::string>{});
  }
  kill(live, SIGKILL);
  waitpid(live, nullptr, 0);
}

// What the list says of each copy: the date when it is not today, and what
// it changes against its map on disk; a copy the map holds already is
// neither announced nor restored.
TEST_F(RecoveryMapTest, TheListSaysWhatEachCopyChangesAgainstItsMap) {
  write_bytes("DEMO1.MAP", encode_map(level));
  static Level changed;
  changed = level;
  changed.tiles[0] = 5;
  changed.tiles[1] = 5;
  changed.trigger_points[0].x = 160;
  changed.music = 3;
  changed.thing_count = 1;
  changed.things[0] = Thing{100, 0, 150, 1, 0, 0};
  leave_copy(encode_map(changed), dir.path + "/DEMO1.MAP", dead_run(), std::time(nullptr) - 3 * 86400);
  RunId other = dead_run();
  other.start++;
  leave_copy(encode_map(level), dir.path + "/DEMO1.MAP", other, std::time(nullptr));
  const std::vector<RecoveryCopy> copies = list_unsaved_work();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].state, CopyState::SAVED) << "newest first";
  EXPECT_EQ(copies[1].state, CopyState::HOLDS_WORK);
  EXPECT_EQ(copies[1].changes.cells, 2);
  EXPECT_EQ(copies[1].changes.trigger_points, 1);
  EXPECT_EQ(copies[1].changes.things, 1);
  EXPECT_EQ(copies[1].changes.attributes, 1);
  EXPECT_EQ(written_at(copies[1].note.written).size(), std::string("12-16 18:33").size())
      << written_at(copies[1].note.written);
  EXPECT_EQ(written_at(-5), "?");
  EXPECT_EQ(written_at(0x7fffffffffffffffLL), "?");
}

}  // namespace
}  // namespace grimlot::testing
