// The list chooser and its entrance and music instances; the music keys.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editing_pass.h"
#include "level/level.h"
#include "modes/list_chooser.h"
#include "modes/music.h"
#include "shell/editor_state.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

std::string status() { return status_message; }

// Gives each test a patterned picture in the buffer, standing for what the caller had drawn, and
// keeps a copy to check that a chooser puts it back when it closes.
class ListChooserTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The base setup must have run, as this writes into double_buffer. Colours 1 to 7 are used,
    // none of which is a box colour checked below (162, 26, 71).
    for (int y = 0; y < FRAME_H; y++)
      for (int x = 0; x < FRAME_W; x++) double_buffer->line[y][x] = static_cast<uint8_t>((x + y) % 7 + 1);
    // One run of bytes is read from the first row on, which relies on the rows lying directly
    // behind one another in memory.
    caller_picture.assign(double_buffer->line[0], double_buffer->line[0] + FRAME_W * FRAME_H);
  }
  void expect_caller_picture() {
    for (int y = 0; y < FRAME_H; y++)
      for (int x = 0; x < FRAME_W; x++)
        ASSERT_EQ(double_buffer->line[y][x], caller_picture[y * FRAME_W + x]) << x << "," << y;
  }
  std::vector<uint8_t> caller_picture;
};

// Pointer at name i of a chooser with the panel shown.
PassInput at_name(const ListChooser& c, int i, int buttons = 0) {
  // Names are 6 lines apart, and the offsets land inside the name and not on its edge. Entrance 9
  // at the normal width gives x 82 + 3 = 85 and y 67 + 54 + 2 = 123. The layout depends on
  // panel_hidden, so that must be set before.
  const ListLayout l = list_layout(c);
  return PassInput{{}, l.list_x + 3, l.list_y + 6 * i + 2, buttons};
}

// The box is centred in the view: at width 288 the entrance box runs from 74 to 213, leaving 74
// columns on either side. Hiding the panel moves everything 16 to the right and nothing up or
// down.
TEST_F(ListChooserTest, LayoutFollowsTheViewWidth) {
  struct Case {
    const ListChooser* chooser;
    int width;
    ListLayout expected;
  } cases[] = {
      {&entrance_chooser, 288, {74, 47, 213, 152, 82, 67, 144}},
      {&music_chooser, 288, {93, 59, 194, 140, 101, 79, 132}},
      {&entrance_chooser, 320, {90, 47, 229, 152, 98, 67, 144}},
      {&music_chooser, 320, {109, 59, 210, 140, 117, 79, 132}},
  };
  for (const Case& c : cases) {
    panel_hidden = c.width == FRAME_W;
    const ListLayout l = list_layout(*c.chooser);
    EXPECT_EQ((std::vector<int>{l.box_left, l.box_top, l.box_right, l.box_bottom, l.list_x, l.list_y, l.pick_bottom}),
              (std::vector<int>{c.expected.box_left, c.expected.box_top, c.expected.box_right, c.expected.box_bottom,
                                c.expected.list_x, c.expected.list_y, c.expected.pick_bottom}))
        << c.chooser->title << " at " << c.width;
  }
}

TEST_F(ListChooserTest, PickFindsTheNameUnderThePointer) {
  struct Case {
    const ListChooser* chooser;
    int x, y, expected;
  } cases[] = {
      {&music_chooser, 101, 79, 0},   {&music_chooser, 100, 79, -1},     {&music_chooser, 101, 78, -1},
      {&music_chooser, 186, 84, 0},   {&music_chooser, 187, 84, -1},  // the second column has no names
      {&music_chooser, 101, 85, 1},   {&music_chooser, 101, 131, 8},     {&music_chooser, 101, 132, -1},
      {&music_chooser, 150, 60, -1},  // the title
      {&entrance_chooser, 82, 67, 0}, {&entrance_chooser, 205, 143, 12}, {&entrance_chooser, 82, 144, -1},
  };
  panel_hidden = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(list_pick(*c.chooser, list_layout(*c.chooser), c.x, c.y), c.expected)
        << c.chooser->title << " " << c.x << "," << c.y;
  }
}

TEST_F(ListChooserTest, EntranceIsPickedOnThePressAndTheCallerKeepsItsPicture) {
  // The first pass only hovers, so that a frame with name 9 highlighted is shown before the button
  // goes down.
  add_pass(at_name(entrance_chooser, 9));
  add_pass(at_name(entrance_chooser, 9, 1));
  EXPECT_EQ(choose_entrance(), 9);
  EXPECT_EQ(passes_left(), 1);  // returned on the press, the button still down
  EXPECT_STREQ(status_message, BANNER);
  expect_caller_picture();
}

TEST_F(ListChooserTest, AClickIsJudgedByTheHighlightShown) {
  add_pass(at_name(entrance_chooser, 3));
  add_pass(at_name(entrance_chooser, 5, 1));  // moved while pressing
  // The press arrives over name 5, but the last frame the user saw had 3 highlighted, and that one
  // counts.
  EXPECT_EQ(choose_entrance(), 3);
}

TEST_F(ListChooserTest, TheFrameShowsBoxHighlightAndPointerAtTheTickPace) {
  add_pass(at_name(entrance_chooser, 2));
  add_pass(PassInput{{KEY_ESC}});
  EXPECT_EQ(choose_entrance(), -1);
  // Esc closes the chooser before another frame is drawn, so only the hovering pass left a
  // picture.
  ASSERT_EQ(shown_frames().size(), 1u);
  const ShownFrame& f = shown_frames()[0];
  EXPECT_TRUE(f.waited_for_retrace);
  EXPECT_EQ(f.at(74, 47), 162);
  EXPECT_EQ(f.at(213, 152), 162);
  EXPECT_EQ(f.at(76, 150), 26);
  EXPECT_EQ(f.at(205, 67 + 12 + 5), 71);  // the right end of name 2's highlight
  EXPECT_EQ(f.at(205, 67 + 18), 26);      // name 3 is not highlighted
  EXPECT_EQ(f.at(73, 100), caller_picture[100 * FRAME_W + 73]);
  expect_caller_picture();
}

TEST_F(ListChooserTest, MusicIsPickedOnTheReleaseAndWaitsWithoutSpinning) {
  level.music = 4;
  add_pass(at_name(music_chooser, 2));
  // The button stays down for five passes, and choose_music must idle in them at least five times
  // before the release settles the choice.
  add_passes(5, at_name(music_chooser, 2, 1));
  add_pass(at_name(music_chooser, 2));
  EXPECT_EQ(choose_music(), 2);
  EXPECT_EQ(passes_left(), 1);
  EXPECT_GE(idle_calls(), 5);
  EXPECT_EQ(status(), "MUSIC IS \"MUFFLE'S THEME\".");
  EXPECT_EQ(level.music, 4);  // the caller stores it
  expect_caller_picture();
}

TEST_F(ListChooserTest, AMusicClickOutsideTheListIsWaitedOutAndIgnored) {
  add_pass(PassInput{{}, 20, 20, 0});
  // The press begins outside the list, so its release picks nothing and the chooser stays open
  // until Esc.
  add_passes(2, PassInput{{}, 20, 20, 1});
  add_pass(PassInput{{}, 20, 20, 0});
  add_pass(PassInput{{KEY_ESC}, 20, 20, 0});
  EXPECT_EQ(choose_music(), -1);
  EXPECT_EQ(status(), "CHOOSE MUSIC CANCELLED.");
  EXPECT_EQ(passes_left(), 1);  // the Esc pass, and nothing after it
  expect_caller_picture();
}

TEST_F(ListChooserTest, MKeyStoresTheChoiceAndEscKeepsTheMusic) {
  level.music = 1;
  // All four passes are used by the single editing_pass below: the first starts the chooser, which
  // then reads the hover, press and release itself.
  add_pass(PassInput{{KEY_M}});
  add_pass(at_name(music_chooser, 8));
  add_pass(at_name(music_chooser, 8, 1));
  add_pass(at_name(music_chooser, 8));
  editing_pass();
  EXPECT_EQ(level.music, 8);
  EXPECT_EQ(status(), "MUSIC IS \"DINNER ROLL\".");

  add_pass(PassInput{});  // M is let go
  editing_pass();
  add_pass(PassInput{{KEY_M}});
  // The chooser closes on Esc while the level still holds 8 from the first round, so a cancel that
  // stored -1 or 0 would be seen.
  add_passes(2, PassInput{{KEY_ESC}});
  editing_pass();
  EXPECT_EQ(level.music, 8);
  EXPECT_EQ(status(), "CHOOSE MUSIC CANCELLED.");
}

TEST_F(ListChooserTest, ShiftMShowsTheMusicAndAnUnknownNumberPlainly) {
  struct Case {
    int music;
    const char* message;
  } cases[] = {
      {0, "MUSIC IS \"DIDN'T FORGET ABOUT VOSK\"."},
      {8, "MUSIC IS \"DINNER ROLL\"."},
      {9, "MUSIC IS 9? (NOT IN THE LIST)."},
      {255, "MUSIC IS 255? (NOT IN THE LIST)."},
  };
  for (const Case& c : cases) {
    level.music = static_cast<uint8_t>(c.music);
    add_pass(PassInput{{KEY_LSHIFT, KEY_M}});
    // The empty pass lets the keys go, so the next case's Shift+M counts as a new press.
    add_pass(PassInput{});
    editing_pass();
    editing_pass();
    EXPECT_EQ(status(), c.message);
    EXPECT_EQ(level.music, c.music);
  }
}

}  // namespace
}  // namespace grimlot::testing
