// The recovery map: the copy kept while the designer works, its name, its
// removal, and every waiting loop leaving on a quit request.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/editing_pass.h"
#include "level/level.h"
#include "level/level_delta.h"
#include "level/map_file.h"
#include "modes/attribute_mode.h"
#include "modes/item_choosers.h"
#include "modes/key_help.h"
#include "modes/list_chooser.h"
#include "modes/map_commands.h"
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
#include "shell/recovery_timer.h"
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
    restart_recovery_timer();
    note_level_saved();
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
      EXPECT_FALSE(quit_requested());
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
            "RECOVER.MAP holds unsaved work from an earlier run.\n"
            "RECOVER2.MAP holds unsaved work from an earlier run.\n"
            "RECOVER5.MAP holds unsaved work from an earlier run.\n"
            "Unsaved changes kept in RECOVER3.MAP.\n");
  EXPECT_EQ(read_bytes("RECOVER3.MAP")[PAINTED_CELL], PAINTED_TILE);
  EXPECT_EQ(read_bytes("RECOVER.MAP"), Bytes{1});
  EXPECT_EQ(read_bytes("RECOVER2.MAP"), Bytes{2});
  EXPECT_EQ(read_bytes("RECOVER5.MAP"), Bytes{5});
  EXPECT_EQ(exit_status, 0);
}

TEST_F(RecoveryMapTest, StartUpNamesTheRecoveryMapsOnTheStatusLine) {
  struct Case {
    std::vector<const char*> present;
    const char* status;
  };
  const Case cases[] = {
      {{"RECOVER4.MAP"}, "RECOVER4.MAP HOLDS UNSAVED WORK."},
      {{"RECOVER.MAP", "RECOVER2.MAP"}, "UNSAVED WORK: RECOVER.MAP 2"},
      {{"RECOVER2.MAP", "RECOVER3.MAP", "RECOVER4.MAP", "RECOVER5.MAP", "RECOVER6.MAP", "RECOVER7.MAP", "RECOVER8.MAP",
        "RECOVER9.MAP"},
       "UNSAVED WORK: RECOVER2.MAP 3 4 5 6 7 8 9"},
      {{recovery_map_names, recovery_map_names + RECOVERY_MAP_NAMES}, "RECOVER.MAP TO RECOVER9.MAP: NONE FREE."},
  };
  for (const Case& c : cases) {
    for (const char* name : recovery_map_names) std::remove(name);
    for (const char* name : c.present) write_bytes(name, Bytes{9});
    reset_world();
    run({held({}), held({KEY_ESC})});
    EXPECT_EQ(std::string(status_message), c.status);
    EXPECT_LE(std::strlen(c.status), static_cast<size_t>(FRAME_W / 8)) << "fits the status line";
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
    EXPECT_EQ(out, "RECOVER.MAP holds unsaved work from an earlier run.\n") << c.what;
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

}  // namespace
}  // namespace grimlot::testing
