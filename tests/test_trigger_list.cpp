// The trigger point list: add, step, go to, here, delete and reset, and
// the sort that keeps the slots in order of x.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/editing_pass.h"
#include "level/level.h"
#include "modes/trigger_list.h"
#include "shell/editor_state.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

std::string status() { return status_message; }

class TriggerListTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    current_trigger = 0;
    level.length = 100;  // scrolls to 1600 - 320 = 1280 for the game
  }
  void add_at(int x) {
    scroll_x = x;
    add_trigger_point();
  }
  std::vector<int> xs_in_use() {
    std::vector<int> xs;
    for (const TriggerPoint& tp : level.trigger_points)
      if (tp.x != FREE_TRIGGER_X) xs.push_back(tp.x);
    return xs;
  }
  // A number typed into the go-to prompt: the question, the prompt's
  // frames and the pass that swallows the Enter.
  void type_number(const char* text) {
    queue_text(text);
    queue_typed({13});
    add_passes(static_cast<int>(std::strlen(text)) + 3, PassInput{});
  }
};

bool same_trigger_points(const Level& a, const Level& b) {
  return std::memcmp(a.trigger_points, b.trigger_points, sizeof a.trigger_points) == 0;
}

TEST_F(TriggerListTest, AddPutsTheTriggerPointInXOrder) {
  add_at(300);
  add_at(100);
  EXPECT_EQ(status(), "TRIGGER POINT ADDED AT X=100.");
  add_at(200);
  EXPECT_EQ(xs_in_use(), (std::vector<int>{100, 200, 300}));
  EXPECT_EQ(level.trigger_points[0].x, 100);
  EXPECT_EQ(level.trigger_points[2].x, 300);
  EXPECT_EQ(level.trigger_points[0].max_at_once, 0);  // the game's business: 0 until edited
}

TEST_F(TriggerListTest, AddRefusesInItsOrderAndChangesNothing) {
  struct Case {
    const char* what;
    int length;
    int fill_all;  // every slot in use, at x 0, 1, 2, ...
    int existing;  // -1: none
    int at;
    const char* message;
  } cases[] = {
      {"all in use, even where one stands", 100, 1, -1, 5, "ALL TRIGGER POINTS ARE IN USE."},
      {"all in use, too far right as well", 100, 1, -1, 5000, "ALL TRIGGER POINTS ARE IN USE."},
      {"one stands here", 100, 0, 640, 640, "ALREADY A TRIGGER POINT HERE."},
      {"all in use at the free marker", 1000, 1, -1, FREE_TRIGGER_X, "ALL TRIGGER POINTS ARE IN USE."},
      {"the free marker cannot be told from a free slot", 1000, 0, -1, FREE_TRIGGER_X,
       "CAN'T ADD A TRIGGER POINT AT X=9999."},
      {"the free marker with others in use", 1000, 0, 640, FREE_TRIGGER_X, "CAN'T ADD A TRIGGER POINT AT X=9999."},
      {"one pixel beyond the game's last view", 100, 0, -1, 1281, "TOO FAR TO RIGHT- UNREACHABLE."},
      {"beyond what the map's 16 bits hold", 5041, 0, -1, 65536, "TOO FAR TO RIGHT- MAX X IS 65535."},
      {"at the end of the longest level", 5041, 0, -1, 80016, "TOO FAR TO RIGHT- MAX X IS 65535."},
  };
  for (const Case& c : cases) {
    reset_trigger_points();
    level.length = c.length;
    if (c.fill_all)
      for (int i = 0; i < TRIGGER_POINT_SLOTS; i++) level.trigger_points[i].x = i;
    if (c.existing >= 0) add_at(c.existing);
    const Level before = level;
    add_at(c.at);
    EXPECT_EQ(status(), c.message) << c.what;
    EXPECT_TRUE(same_trigger_points(level, before)) << c.what;
  }
}

TEST_F(TriggerListTest, AddAcceptsBothEndsOfTheRange) {
  struct Case {
    int length;
    int at;
  } cases[] = {{100, 0}, {100, 1280}, {5041, 65535}};
  for (const Case& c : cases) {
    reset_trigger_points();
    level.length = c.length;
    add_at(c.at);
    EXPECT_EQ(status(), "TRIGGER POINT ADDED AT X=" + std::to_string(c.at) + ".");
    EXPECT_EQ(xs_in_use(), std::vector<int>{c.at});
  }
}

// Equal keys (free slots) end where the exact quicksort puts them: here
// not in their first order, as a stable sort would leave them.
TEST_F(TriggerListTest, TheSortPlacesEqualKeysAsItsStepsDo) {
  TriggerPoint slots[5] = {};
  const int xs[5] = {FREE_TRIGGER_X, FREE_TRIGGER_X, FREE_TRIGGER_X, 5, FREE_TRIGGER_X};
  for (int i = 0; i < 5; i++) {
    slots[i].x = xs[i];
    slots[i].max_at_once = static_cast<uint8_t>('a' + i);
  }
  sort_trigger_points(slots, 0, 4);
  std::string order;
  for (const TriggerPoint& tp : slots) order += static_cast<char>(tp.max_at_once);
  EXPECT_EQ(order, "dcbae");
}

// A swap moves whole records; the cleared slot of a delete keeps its
// nowhere positions and a later add reuses the slot the sort left lowest.
TEST_F(TriggerListTest, ASwapMovesTheWholeRecord) {
  add_at(200);
  level.trigger_points[0].stop_scroll = 1;
  level.trigger_points[0].enemy_count = 2;
  level.trigger_points[0].enemies[1] = EnemySlot{7, 3, 2, 10, -4, 150};
  add_at(100);
  const TriggerPoint& moved = level.trigger_points[1];
  EXPECT_EQ(moved.x, 200);
  EXPECT_EQ(moved.stop_scroll, 1);
  EXPECT_EQ(moved.enemy_count, 2);
  EXPECT_EQ(moved.enemies[1].kind, 7);
  EXPECT_EQ(moved.enemies[1].z, 150);
}

TEST_F(TriggerListTest, DeleteClosesUpAndLeavesANowhereSlotBehindThem) {
  for (int x : {100, 200, 300}) add_at(x);
  scroll_x = 200;
  delete_trigger_point_here();
  EXPECT_EQ(status(), "TRIGGER POINT AT X=200 DELETED.");
  EXPECT_EQ(level.trigger_points[0].x, 100);
  EXPECT_EQ(level.trigger_points[1].x, 300);
  int nowhere_slots = 0;
  for (int i = 2; i < TRIGGER_POINT_SLOTS; i++) {
    const TriggerPoint& tp = level.trigger_points[i];
    EXPECT_EQ(tp.x, FREE_TRIGGER_X);
    if (tp.enemies[0].x == NOWHERE) {
      nowhere_slots++;
      for (const EnemySlot& e : tp.enemies) EXPECT_EQ(e.z, NOWHERE);
    }
  }
  EXPECT_EQ(nowhere_slots, 1);
}

TEST_F(TriggerListTest, DeleteAwayFromATriggerPointSaysSoAndChangesNothing) {
  add_at(100);
  status_message = "BEFORE";
  scroll_x = 101;
  const Level before = level;
  delete_trigger_point_here();
  EXPECT_EQ(status(), "NOT ON A TRIGGER POINT.");
  EXPECT_TRUE(same_trigger_points(level, before));
}

TEST_F(TriggerListTest, HereFindsTheHighestMatchingSlotInUseNeverAFreeOne) {
  add_at(100);
  scroll_x = 100;
  EXPECT_EQ(trigger_point_here(), 0);
  scroll_x = FREE_TRIGGER_X;
  EXPECT_EQ(trigger_point_here(), -1);
  scroll_x = 50;
  EXPECT_EQ(trigger_point_here(), -1);
  // Slots in use share an x only in a map from outside: the highest wins.
  level.trigger_points[1].x = 100;
  scroll_x = 100;
  EXPECT_EQ(trigger_point_here(), 1);
}

// On a level long enough to scroll to x 9999, the view there stands on no
// trigger point: O, Del, E and T each say so and change nothing, and what E
// would have typed into a free slot's wave cannot turn up in a trigger
// point added later, which starts with an empty wave.
TEST_F(TriggerListTest, AtTheFreeMarkerNoKeyTakesAFreeSlotForATriggerPoint) {
  level.length = 700;
  add_at(640);
  struct Case {
    int key;
    const char* message;
  } cases[] = {
      {KEY_O, "NOT ON A TRIGGER POINT."},
      {KEY_DEL, "NOT ON A TRIGGER POINT."},
      {KEY_E, "NOT ON A TRIGGER POINT."},
      {KEY_T, "CAN'T ADD A TRIGGER POINT AT X=9999."},
  };
  for (const Case& c : cases) {
    scroll_x = FREE_TRIGGER_X;
    current_trigger = 0;
    const Level before = level;
    add_pass(PassInput{{c.key}});
    // Were the editing mode opened, these would raise the wave to 3.
    for (int key : {KEY_RIGHT, KEY_RIGHT, KEY_UP, KEY_UP, KEY_UP, KEY_E}) {
      add_pass(PassInput{});
      add_pass(PassInput{{key}});
    }
    editing_pass();
    EXPECT_EQ(status(), c.message) << c.key;
    EXPECT_TRUE(same_trigger_points(level, before)) << c.key;
    EXPECT_EQ(current_trigger, 0) << c.key;
    EXPECT_EQ(shown_frames().size(), 1u) << c.key << ": only the pass's own frame";
    use_scripted_platform();
  }
  for (int x = 0; x < 864; x += 16)
    if (x != 640) add_at(x);
  add_at(864);
  EXPECT_EQ(status(), "TRIGGER POINT ADDED AT X=864.");
  for (const TriggerPoint& tp : level.trigger_points) EXPECT_EQ(tp.enemy_count, 0) << tp.x;
}

TEST_F(TriggerListTest, StepVisitsEveryTriggerPointAndStartsAgain) {
  for (int x : {0, 100, 200}) add_at(x);
  std::vector<std::string> seen;
  for (int i = 0; i < 4; i++) {
    step_trigger_point();
    seen.push_back(status());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"TRIGGER POINT 0, AT X=0.", "TRIGGER POINT 1, AT X=100.",
                                            "TRIGGER POINT 2, AT X=200.", "TRIGGER POINT 0, AT X=0."}));
  EXPECT_EQ(scroll_x, 0);
  EXPECT_EQ(current_trigger, 1);
}

TEST_F(TriggerListTest, StepWithoutTriggerPointsLeavesTheView) {
  scroll_x = 77;
  current_trigger = 5;
  step_trigger_point();
  EXPECT_EQ(status(), "NO TRIGGER POINTS IN THIS MAP.");
  EXPECT_EQ(scroll_x, 77);
}

TEST_F(TriggerListTest, StepAfterTheLastOfAHundredShowsTheFirst) {
  for (int i = 0; i < TRIGGER_POINT_SLOTS; i++) level.trigger_points[i].x = 10 * i;
  current_trigger = 99;
  step_trigger_point();
  EXPECT_EQ(status(), "TRIGGER POINT 99, AT X=990.");
  step_trigger_point();
  EXPECT_EQ(status(), "TRIGGER POINT 0, AT X=0.");
}

// Trigger points beyond the free marker sort behind the free slots; step
// passes over the free slots to reach them.
TEST_F(TriggerListTest, StepReachesTriggerPointsBeyondTheFreeMarker) {
  level.length = 1000;
  for (int x : {12000, 300, 10500}) add_at(x);
  EXPECT_EQ(level.trigger_points[0].x, 300);
  EXPECT_EQ(level.trigger_points[98].x, 10500);
  EXPECT_EQ(level.trigger_points[99].x, 12000);
  std::vector<std::string> seen;
  for (int i = 0; i < 4; i++) {
    step_trigger_point();
    seen.push_back(status());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"TRIGGER POINT 0, AT X=300.", "TRIGGER POINT 98, AT X=10500.",
                                            "TRIGGER POINT 99, AT X=12000.", "TRIGGER POINT 0, AT X=300."}));
  // With slot 0 free as well, step still finds them.
  reset_trigger_points();
  add_at(12000);
  current_trigger = 0;
  step_trigger_point();
  EXPECT_EQ(status(), "TRIGGER POINT 99, AT X=12000.");
}

TEST_F(TriggerListTest, KeyOThenStepShowsTheSameTriggerPointAgain) {
  for (int x : {0, 100, 200}) add_at(x);
  scroll_x = 100;
  report_trigger_point_here();
  EXPECT_EQ(status(), "ON TRIGGER POINT 1, X=100.");
  step_trigger_point();
  EXPECT_EQ(status(), "TRIGGER POINT 1, AT X=100.");
  scroll_x = 150;
  report_trigger_point_here();
  EXPECT_EQ(status(), "NOT ON A TRIGGER POINT.");
  EXPECT_EQ(current_trigger, 2);
}

TEST_F(TriggerListTest, GoToAnswersEachNumber) {
  for (int x : {40, 100}) add_at(x);
  struct Case {
    const char* typed;
    const char* message;
    int scroll;
  } cases[] = {
      {"1", "TRIGGER POINT 1, AT X=100.", 100},
      {"", "TRIGGER POINT 0, AT X=40.", 40},
      {"5", "NO TRIGGER POINT WITH THAT NUMBER.", 7},
      {"100", "OUT OF RANGE 0-99.", 7},
      {"-1", "OUT OF RANGE 0-99.", 7},
  };
  for (const Case& c : cases) {
    scroll_x = 7;
    type_number(c.typed);
    goto_trigger_point();
    EXPECT_EQ(status(), c.message) << c.typed;
    EXPECT_EQ(scroll_x, c.scroll) << c.typed;
  }
  EXPECT_EQ(current_trigger, 0);
}

TEST_F(TriggerListTest, ResetAsksFirst) {
  add_at(100);
  add_pass(PassInput{{KEY_N}});
  reset_trigger_points_asking();
  EXPECT_EQ(status(), "RESET TRIG POINTS CANCELLED.");
  EXPECT_EQ(xs_in_use(), std::vector<int>{100});

  add_pass(PassInput{{KEY_Y}});
  reset_trigger_points_asking();
  EXPECT_EQ(status(), "TRIGGER POINTS RESET.");
  EXPECT_TRUE(xs_in_use().empty());
  for (const EnemySlot& e : level.trigger_points[0].enemies) EXPECT_EQ(e.z, FRESH_ENEMY_Z);
}

TEST_F(TriggerListTest, TheKeysReachTheirCommands) {
  struct Case {
    std::vector<int> held;
    const char* message;
  } cases[] = {
      {{KEY_T}, "TRIGGER POINT ADDED AT X=0."},
      {{KEY_LSHIFT, KEY_T}, "TRIGGER POINT 0, AT X=0."},
      {{KEY_LSHIFT, KEY_LCONTROL, KEY_T}, "TRIGGER POINT 0, AT X=0."},
      {{KEY_O}, "ON TRIGGER POINT 0, X=0."},
      {{KEY_DEL}, "TRIGGER POINT AT X=0 DELETED."},
  };
  for (const Case& c : cases) {
    current_trigger = 0;
    add_pass(PassInput{c.held});
    editing_pass();
    add_pass(PassInput{});
    editing_pass();
    EXPECT_EQ(status(), c.message);
  }
  // Ctrl+T asks for a number.
  add_trigger_point();
  add_pass(PassInput{{KEY_RCONTROL, KEY_T}});
  type_number("0");
  editing_pass();
  EXPECT_EQ(status(), "TRIGGER POINT 0, AT X=0.");
}

}  // namespace
}  // namespace grimlot::testing
