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
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/editing_pass.h"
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
      written.push_back(exists("RECOVER.MAP"));
      if (i + 1 < times.size()) platform->idle();
    }
    return written;
  }
};

TEST_F(RecoveryMapTest, TheCopyIsWrittenByTheClockNoLaterThanTheDelayAfterAChange) {
  const std::vector<int> written = poll_at({1000, 5000, 10999, 11000}, {0});
  EXPECT_EQ(written, (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(read_bytes("RECOVER.MAP"), encode_map(level));
}

// Polls a frame apart compare the level only now and then; a change found
// late still counts from the first poll that could have seen it.
TEST_F(RecoveryMapTest, AChangeBetweenFramePollsIsCopiedNoLaterThanTheDelayAfterIt) {
  const std::vector<int> written = poll_at({0, 14, 28, 10013, 10014}, {1});
  EXPECT_EQ(written, (std::vector<int>{0, 0, 0, 0, 1}));
  EXPECT_EQ(read_bytes("RECOVER.MAP"), encode_map(level));
}

// Written once per change: a copy the designer's work has not changed since
// is not written again, and a new change is written the delay after it.
TEST_F(RecoveryMapTest, TheCopyIsNotWrittenAgainUntilSomethingChanges) {
  poll_at({0, RECOVERY_DELAY_MS}, {0});
  ASSERT_TRUE(exists("RECOVER.MAP"));
  write_bytes("RECOVER.MAP", Bytes{1});  // a marker a new write would replace
  poll_at({30000, 60000}, {});
  EXPECT_EQ(read_bytes("RECOVER.MAP"), Bytes{1});
  poll_at({70000, 79999, 80000}, {0});
  EXPECT_EQ(read_bytes("RECOVER.MAP"), encode_map(level));
}

TEST_F(RecoveryMapTest, NothingChangedNothingWritten) {
  EXPECT_EQ(poll_at({0, 20000, 40000, 600000}, {}), (std::vector<int>{0, 0, 0, 0}));
  for (const char* name : recovery_map_names) EXPECT_FALSE(exists(name)) << name;
}

// Other runs' copies are named at start-up, this run writes under the
// first free name, and theirs stay as they were.
TEST_F(RecoveryMapTest, ARunWritesUnderTheFirstFreeNameAndLeavesOtherRunsCopiesAlone) {
  write_bytes("RECOVER.MAP", Bytes{1});
  write_bytes("RECOVER2.MAP", Bytes{2});
  write_bytes("RECOVER5.MAP", Bytes{5});
  current_tile = PAINTED_TILE;
  run({held({}), paint(40, 20), held({}), held({KEY_ESC})});
  EXPECT_EQ(out,
            "RECOVER.MAP is damaged; F3 lists it to discard.\n"
            "RECOVER2.MAP is damaged; F3 lists it to discard.\n"
            "RECOVER5.MAP is damaged; F3 lists it to discard.\n"
            "Unsaved changes kept in RECOVER3.MAP.\n");
  EXPECT_EQ(read_bytes("RECOVER3.MAP")[PAINTED_CELL], PAINTED_TILE);
  EXPECT_EQ(read_bytes("RECOVER.MAP"), Bytes{1});
  EXPECT_EQ(read_bytes("RECOVER2.MAP"), Bytes{2});
  EXPECT_EQ(read_bytes("RECOVER5.MAP"), Bytes{5});
  EXPECT_EQ(exit_status, 0);
}

// A copy of a dead run, with its note: the map it came from, written now.
void write_copy(const char* name, const char* origin, int pid = 0) {
  write_bytes(name, encode_map(level));
  std::string note_name = name;
  note_name.replace(note_name.size() - 3, 3, "TXT");
  const std::string note = std::string("map ") + origin + "\nwritten " + std::to_string(std::time(nullptr)) + "\npid " +
                           std::to_string(pid) + "\n";
  write_bytes(note_name, Bytes(note.begin(), note.end()));
}

TEST_F(RecoveryMapTest, StartUpNamesEachCopyWithItsMapAndTimeAndTheKeyThatRestores) {
  const std::string now = written_at(std::time(nullptr));
  struct Case {
    std::vector<const char*> present;
    std::string status;
    std::string said;
  };
  const Case cases[] = {
      {{"RECOVER4.MAP"},
       "F3 RESTORES DEMO1.MAP OF " + now + ".",
       "RECOVER4.MAP holds unsaved work on DEMO1.MAP, written " + now + "; F3 restores it.\n"},
      {{"RECOVER.MAP", "RECOVER2.MAP"}, "2 COPIES OF UNSAVED WORK: F3 RESTORES.", ""},
      {{recovery_map_names + 1, recovery_map_names + RECOVERY_MAP_NAMES}, "8 COPIES OF UNSAVED WORK: F3 RESTORES.", ""},
      {{recovery_map_names, recovery_map_names + RECOVERY_MAP_NAMES}, NO_NAME_FREE, ""},
  };
  for (const Case& c : cases) {
    for (const char* name : recovery_map_names) std::remove(name);
    reset_world();
    for (const char* name : c.present) write_copy(name, "DEMO1.MAP");
    run({held({}), held({KEY_ESC})});
    EXPECT_EQ(std::string(status_message), c.status);
    EXPECT_LE(c.status.size(), static_cast<size_t>(FRAME_W / 8)) << "fits the status line";
    if (!c.said.empty()) {
      EXPECT_EQ(out, c.said);
    }
  }
}

// With every name taken the run keeps no copy: Esc with unsaved work stays
// open once, and no other run's copy is touched.
TEST_F(RecoveryMapTest, WithEveryNameTakenNoCopyIsWrittenAndEscAsksTwice) {
  for (const char* name : recovery_map_names) write_bytes(name, Bytes{9});
  current_tile = PAINTED_TILE;
  ::testing::internal::CaptureStderr();
  run({paint(40, 20), held({KEY_ESC}), held({}), held({KEY_ESC})});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Error: No recovery map name is free; the unsaved changes are lost.\n");
  EXPECT_EQ(exit_status, 1);
  EXPECT_EQ(std::string(status_message), "CAN'T KEEP CHANGES. ESC AGAIN QUITS.");
  for (const char* name : recovery_map_names) EXPECT_EQ(read_bytes(name), Bytes{9});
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
    std::remove("RECOVER2.MAP");
    write_bytes("RECOVER.MAP", Bytes{1});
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
    EXPECT_EQ(out, "RECOVER.MAP is damaged; F3 lists it to discard.\n") << c.what;
    EXPECT_FALSE(exists("RECOVER2.MAP")) << c.what;
    EXPECT_EQ(read_bytes("RECOVER.MAP"), Bytes{1}) << c.what;
    EXPECT_EQ(exit_status, 0) << c.what;
  }
  const Bytes saved = read_bytes("SAVED.MAP");
  ASSERT_GT(saved.size(), PAINTED_CELL);
  EXPECT_EQ(saved[PAINTED_CELL], PAINTED_TILE);
}

TEST_F(RecoveryMapTest, AQuitSignalKeepsTheLevelAsItStands) {
  current_tile = PAINTED_TILE;
  run({paint(40, 20, 0), held({}), held({}, RECOVERY_DELAY_MS), held({}), held({}), held({}, 20000), quit_signal()});
  EXPECT_EQ(out, "Unsaved changes kept in RECOVER.MAP.\n");
  EXPECT_EQ(read_bytes("RECOVER.MAP")[PAINTED_CELL], PAINTED_TILE);
  EXPECT_EQ(exit_status, 0);
}

// A folder the editor may not write in: the failure is said once on the
// status line, and the editor goes on.
TEST_F(RecoveryMapTest, AFailingWriteIsSaidOnceOnTheStatusLineAndTheEditorGoesOn) {
  ASSERT_EQ(chmod(".", 0555), 0);
  poll_at({0, RECOVERY_DELAY_MS, RECOVERY_DELAY_MS + 1}, {0});
  EXPECT_EQ(std::string(status_message), "CAN'T WRITE RECOVER.MAP.");
  status_message = "MAP SAVED AS A.MAP.";
  poll_at({20000, 20000 + RECOVERY_DELAY_MS, 40000}, {0});
  EXPECT_EQ(std::string(status_message), "MAP SAVED AS A.MAP.") << "said once";
  EXPECT_FALSE(exists("RECOVER.MAP"));
  chmod(".", 0755);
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
    chmod(".", 0555);
    current_tile = PAINTED_TILE;
    ::testing::internal::CaptureStderr();
    PassInput again = c.way_out;
    run({paint(40, 20), c.way_out, held({}), again});
    const std::string err = ::testing::internal::GetCapturedStderr();
    chmod(".", 0755);
    EXPECT_EQ(err, "Error: Could not write RECOVER.MAP; the unsaved changes are lost.\n") << c.what;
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
// file saved or loaded is never removed, and a quit inside a name prompt
// leaves nothing unsaved.
class WorkOnDiskTest : public RecoveryMapTest {
 protected:
  void SetUp() override {
    RecoveryMapTest::SetUp();
    std::snprintf(level.next_scene_name, NAME_BYTES, "A.MAP");
    note_level_replaced();  // as loaded from A.MAP
    write_bytes("A.MAP", encode_map(level));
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
};

TEST_F(WorkOnDiskTest, EveryPathLeavesTheWorkInAFile) {
  const PassInput yes = held({KEY_Y});
  const Bytes a_map = encode_map(level);
  struct Case {
    const char* what;
    std::function<void()> steps;
    std::vector<const char*> painted;  // files that hold the painted cell
    std::vector<const char*> absent;
    const char* said;  // on the way out
  };
  const Case cases[] = {
      {"S under this run's copy name",
       [&] {
         edit();
         copy_by_clock();
         type("RECOVER.MAP", {yes, yes});
         save_map(ASK_NAME);
         EXPECT_STREQ(status_message, "MAP SAVED AS RECOVER.MAP.");
       },
       {"RECOVER.MAP"},
       {"RECOVER2.MAP"},
       ""},
      {"L under this run's copy name",
       [&] {
         edit();
         copy_by_clock();
         type("RECOVER.MAP");
         load_map();
         EXPECT_STREQ(status_message, "EARLIER WORK KEPT IN RECOVER.MAP.");
       },
       {"RECOVER.MAP"},
       {"RECOVER2.MAP"},
       ""},
      {"L within the delay of an edit",
       [&] {
         edit();
         type("A.MAP");
         load_map();
         EXPECT_STREQ(status_message, "EARLIER WORK KEPT IN RECOVER.MAP.");
       },
       {"RECOVER.MAP"},
       {"RECOVER2.MAP"},
       ""},
      {"N within the delay of an edit",
       [&] {
         edit();
         type("30");
         new_level();
       },
       {"RECOVER.MAP"},
       {"RECOVER2.MAP"},
       ""},
      {"N after the copy was written",
       [&] {
         edit();
         copy_by_clock();
         type("30");
         new_level();
       },
       {"RECOVER.MAP"},
       {"RECOVER2.MAP"},
       ""},
      {"G within the delay of an edit",
       [&] {
         edit();
         use_scripted_platform();
         add_passes(2, yes);
         go_to_next_scene();
         EXPECT_STREQ(status_message, "EARLIER WORK KEPT IN RECOVER.MAP.");
       },
       {"RECOVER.MAP"},
       {"RECOVER2.MAP"},
       ""},
      {"L, then an edit of the map loaded",
       [&] {
         edit();
         type("A.MAP");
         load_map();
         edit();
       },
       {"RECOVER.MAP", "RECOVER2.MAP"},
       {"RECOVER3.MAP"},
       "Unsaved changes kept in RECOVER2.MAP.\n"},
      {"a save after the copy",
       [&] {
         edit();
         copy_by_clock();
         type("B.MAP");
         save_map(ASK_NAME);
       },
       {"B.MAP"},
       {"RECOVER.MAP"},
       ""},
      {"a quit in the C prompt",
       [] {
         quit_in_prompt();
         change_tile_set();
       },
       {},
       {"RECOVER.MAP"},
       ""},
      {"a quit in the B prompt",
       [] {
         quit_in_prompt();
         change_background();
       },
       {},
       {"RECOVER.MAP"},
       ""},
      {"a quit in the X prompt",
       [] {
         quit_in_prompt();
         set_next_scene();
       },
       {},
       {"RECOVER.MAP"},
       ""},
      {"a quit in the L prompt",
       [] {
         quit_in_prompt();
         load_map();
       },
       {},
       {"RECOVER.MAP"},
       ""},
      {"a quit in the S prompt",
       [] {
         quit_in_prompt();
         save_map(ASK_NAME);
       },
       {},
       {"RECOVER.MAP"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"RECOVER.MAP", "RECOVER2.MAP", "RECOVER3.MAP", "B.MAP"}) std::remove(name);
    SetUp();
    const Level before = level;
    current_tile = PAINTED_TILE;
    c.steps();
    ::testing::internal::CaptureStdout();
    EXPECT_NE(keep_unsaved_work(), KeptAtEnd::NOT_KEPT);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.said);
    for (const char* name : c.painted) {
      const Bytes bytes = read_bytes(name);
      ASSERT_GT(bytes.size(), PAINTED_CELL) << name;
      EXPECT_EQ(bytes[PAINTED_CELL], PAINTED_TILE) << name;
    }
    for (const char* name : c.absent) EXPECT_FALSE(exists(name)) << name;
    EXPECT_EQ(read_bytes("A.MAP"), a_map) << "the map loaded is untouched";
    if (c.painted.empty()) {
      EXPECT_TRUE(same_level(level, before)) << "a prompt left on a quit changes nothing";
    }
  }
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
  EXPECT_STREQ(kept.kept_in, "RECOVER.MAP");
  EXPECT_FALSE(kept.ended_already);
  EXPECT_EQ(read_bytes("RECOVER.MAP")[PAINTED_CELL], PAINTED_TILE);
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
  const int said_by_editor = out == "Unsaved changes kept in RECOVER.MAP.\n";
  const int said_by_keeper = kept.kept_in != nullptr;
  EXPECT_EQ(said_by_editor + said_by_keeper, 1) << out;
  EXPECT_TRUE(out.empty() || said_by_editor) << out;
  EXPECT_EQ(exit_status, 0);
  EXPECT_EQ(read_bytes("RECOVER.MAP")[PAINTED_CELL], PAINTED_TILE);
  EXPECT_FALSE(exists("RECOVER2.MAP"));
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
        ::testing::KilledBySignal(s), "grimlot-editor: crashed; this run kept no recovery map.")
        << s;
  }
}

// F3's list: what each pick does with the copies of earlier runs, and
// what is on disk afterwards.
TEST_F(RecoveryMapTest, TheRestoreListRestoresDiscardsAndRefusesAsEachCopyAllows) {
  const std::string editor_copy = dir.path + "/grimlot-editor";
  ASSERT_EQ(std::system(("cp /bin/sleep '" + editor_copy + "'").c_str()), 0);
  const PassInput enter = held({KEY_ENTER});
  const PassInput del = held({KEY_DEL});
  const PassInput yes = held({KEY_Y});
  struct Case {
    const char* what;
    std::function<void()> copy;  // RECOVER2.MAP as an earlier run left it
    std::vector<PassInput> keys;
    const char* status;
    int copy_left;  // RECOVER2.MAP still on disk
    int restored;   // the level is the copy, under its map's name, unsaved
  };
  int live_pid = 0;
  const Case cases[] = {
      {"restore",
       [] { write_copy("RECOVER2.MAP", "DEMO1.MAP"); },
       {enter},
       "RESTORED DEMO1.MAP FROM RECOVER2.MAP.",
       1,
       1},
      {"discard", [] { write_copy("RECOVER2.MAP", "DEMO1.MAP"); }, {del, yes, yes}, "RECOVER2.MAP DISCARDED.", 0, 0},
      {"a discard answered no",
       [] { write_copy("RECOVER2.MAP", "DEMO1.MAP"); },
       {del, held({KEY_N}), held({KEY_ESC})},
       "RESTORE CANCELLED.",
       1,
       0},
      {"a live run's copy",
       [&] { write_copy("RECOVER2.MAP", "DEMO1.MAP", live_pid); },
       {enter, del, held({KEY_ESC})},
       "RESTORE CANCELLED.",
       1,
       0},
      {"an empty copy", [] { write_bytes("RECOVER2.MAP", {}); }, {enter, held({KEY_ESC})}, "RESTORE CANCELLED.", 1, 0},
      {"an empty copy discarded",
       [] { write_bytes("RECOVER2.MAP", {}); },
       {del, yes, yes},
       "RECOVER2.MAP DISCARDED.",
       0,
       0},
      {"a damaged copy",
       [] { write_bytes("RECOVER2.MAP", {9}); },
       {enter, held({KEY_ESC})},
       "RESTORE CANCELLED.",
       1,
       0},
  };
  // A process the system names grimlot-editor, alive for the test.
  live_pid = fork();
  if (live_pid == 0) {
    execl(editor_copy.c_str(), "grimlot-editor", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(live_pid, 0);
  const std::string comm = "/proc/" + std::to_string(live_pid) + "/comm";
  for (int tries = 0; tries < 200 && read_bytes(comm) != Bytes{'g', 'r', 'i', 'm', 'l', 'o', 't', '-', 'e', 'd', 'i',
                                                               't', 'o', 'r', '\n'};
       tries++)
    usleep(5000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"RECOVER2.MAP", "RECOVER2.TXT", "DEMO1.MAP"}) std::remove(name);
    reset_world();
    level.tiles[1 * level.length + 2] = PAINTED_TILE;
    c.copy();
    const Bytes copy = read_bytes("RECOVER2.MAP");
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
    EXPECT_EQ(std::string(status_message), c.status);
    EXPECT_EQ(exists("RECOVER2.MAP"), c.copy_left);
    if (c.copy_left) {
      EXPECT_EQ(read_bytes("RECOVER2.MAP"), copy) << "a copy that stays is untouched";
    }
    EXPECT_EQ(level.tiles[1 * level.length + 2] == PAINTED_TILE, c.restored);
    EXPECT_EQ(level_modified(), c.restored);
    if (!c.restored) continue;
    EXPECT_STREQ(map_name, "DEMO1.MAP");
    save_map(UNDER_MAP_NAME);
    EXPECT_EQ(read_bytes("DEMO1.MAP")[PAINTED_CELL], PAINTED_TILE);
    EXPECT_FALSE(exists("RECOVER2.MAP")) << "the restored copy is this run's, and the save removes it";
    EXPECT_FALSE(exists("RECOVER2.TXT"));
  }
  kill(live_pid, SIGTERM);
  waitpid(live_pid, nullptr, 0);
}

// A run killed a moment ago stays a zombie until its parent reaps it: its
// copy is work to restore, not a copy in use.
TEST_F(RecoveryMapTest, ACopyOfAKilledRunNotYetReapedHoldsWork) {
  const std::string editor_copy = dir.path + "/grimlot-editor";
  ASSERT_EQ(std::system(("cp /bin/sleep '" + editor_copy + "'").c_str()), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    execl(editor_copy.c_str(), "grimlot-editor", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  const std::string comm = "/proc/" + std::to_string(pid) + "/comm";
  for (int tries = 0; tries < 200 && read_bytes(comm).size() != std::strlen("grimlot-editor\n"); tries++) usleep(5000);
  write_copy("RECOVER2.MAP", "DEMO1.MAP", pid);
  ASSERT_EQ(list_recovery_copies().at(0).state, CopyState::IN_USE) << "alive, it is in use";
  kill(pid, SIGKILL);
  siginfo_t info;
  ASSERT_EQ(waitid(P_PID, pid, &info, WEXITED | WNOWAIT), 0);  // ended, left unreaped
  EXPECT_EQ(list_recovery_copies().at(0).state, CopyState::HOLDS_WORK);
  waitpid(pid, nullptr, 0);
}

}  // namespace
}  // namespace grimlot::testing
