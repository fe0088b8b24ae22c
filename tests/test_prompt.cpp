// The prompt line, typed into through the scripted platform.
#include "shell/frame_drawing.h"
#include "shell/prompt.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "draw/font.h"
#include "level/level.h"
#include "shell/editor_state.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

// These are character codes, as the typed queue delivers them. The KEY_ constants of Allegro name
// physical keys instead and belong in PassInput, so the two kinds cannot be swapped.
constexpr int ENTER = 13;
constexpr int BACKSPACE = 8;
constexpr int ESC = 27;
constexpr int QUESTION_X = 120;  // after "LOAD FILENAME:"

// A prompt draws on two scripted sources: typed characters, which make up the entry, and passes,
// which supply its frames and the state of the physical keys. Both must be queued before the
// prompt is called, since the call returns only when the entry has ended.
class PromptTest : public EditorTest {
 protected:
  // Queues the keys (ending with Enter) and a script long enough for the
  // prompt: one frame before the first key and one after each other key.
  void type(const std::vector<int>& keys, int enter_held = 0) {
    for (int k : keys) queue_typed({k});
    // Ignored characters count too, as the prompt redraws after them as well. Enter ends it
    // without another frame, so "ab" and Enter need 2 + 1 = 3 frame passes.
    const int redraws = static_cast<int>(std::count_if(keys.begin(), keys.end(), [](int k) { return k != ENTER; }));
    add_passes(redraws + 1, PassInput{});
    // One pass more than the frames need: it sets whether the physical Enter key is still down as
    // the prompt returns.
    add_pass(PassInput{enter_held ? std::vector<int>{KEY_ENTER} : std::vector<int>{}});
  }
};

std::vector<int> text_keys(const std::string& text) {
  std::vector<int> keys(text.begin(), text.end());
  keys.push_back(ENTER);
  return keys;
}

// Characters are 8 pixels wide: 14 of them end at 112, and one empty cell puts the entry at 120.
// For the 10 of "NEW VALUE:" it is 80 + 8 = 88.
TEST_F(PromptTest, QuestionsTakeTheirEntryOneCellAfterThem) {
  EXPECT_EQ(entry_x("LOAD FILENAME:"), 120);
  EXPECT_EQ(entry_x("NEW VALUE:"), 88);
}

// A thirteenth letter is dropped, not stored: after A to M, Backspace removes L, and n takes the
// twelfth place. Backspace on an empty entry does nothing, and Esc neither cancels nor clears. '/'
// and '{' lie just outside the range from '0' to 'z' and are refused.
TEST_F(PromptTest, TextIsUpCasedAndLimitedTo12Characters) {
  const struct {
    std::vector<int> keys;
    const char* expected;
  } cases[] = {
      {text_keys("level1.map"), "LEVEL1.MAP"},
      {text_keys("ABCDEFGHIJKLM"), "ABCDEFGHIJKL"},
      {{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', BACKSPACE, 'n', ENTER}, "ABCDEFGHIJKN"},
      {{'a', '/', ' ', '-', ESC, 'b', '{', '~', 9, ENTER}, "AB"},
      {text_keys("0@[`z_:"), "0@[`Z_:"},
      {{ENTER}, ""},
      {{BACKSPACE, 'a', 'b', BACKSPACE, BACKSPACE, BACKSPACE, 'c', ENTER}, "C"},
  };
  for (const auto& c : cases) {
    reset_world();
    // The old content shows that the prompt starts from an empty entry: Enter alone must leave "",
    // not the old name.
    char buffer[NAME_BYTES] = "OLD NAME";
    type(c.keys);
    EXPECT_EQ(prompt_text(QUESTION_X, STATUS_Y, buffer), buffer);
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(typed_left(), 0u) << c.expected;
    EXPECT_EQ(shown_frames().size(), c.keys.size()) << "a frame first and after each key but Enter";
  }
}

// Typed keys come as whole Unicode values. Each of these lies beyond ASCII
// but has the low byte of a key the prompts take: U+0141 (Ł) of A, U+0142
// of B, U+5B57 of W, U+5430 of the digit 0, U+010D of Enter, U+0108 of
// Backspace, U+012D of the minus, U+012E of the full stop; then Ω, 日, é,
// ü and ß.
constexpr int BEYOND_ASCII[] = {0x141, 0x142, 0x5B57, 0x5430, 0x10D, 0x108, 0x12D,
                                0x12E, 0x3A9, 0x65E5, 0xE9,   0xFC,  0xDF};

// The ignored characters stand in the middle of the entry, so one taken by its low byte would show
// up as an extra character, an erased one or an early end.
TEST_F(PromptTest, CharactersBeyondAsciiAreIgnored) {
  std::vector<int> keys = {'x'};
  keys.insert(keys.end(), std::begin(BEYOND_ASCII), std::end(BEYOND_ASCII));
  for (int k : text_keys(".map")) keys.push_back(k);
  char buffer[NAME_BYTES] = "OLD NAME";
  type(keys);
  prompt_text(QUESTION_X, STATUS_Y, buffer);
  EXPECT_STREQ(buffer, "X.MAP");
  EXPECT_EQ(typed_left(), 0u);

  reset_world();
  // Cut to its low byte, U+5430 would turn 4 into 40, and U+010D would then end the prompt before
  // the 2 arrives.
  keys = {'4'};
  keys.insert(keys.end(), std::begin(BEYOND_ASCII), std::end(BEYOND_ASCII));
  keys.push_back('2');
  keys.push_back(ENTER);
  type(keys);
  EXPECT_EQ(prompt_number(88, STATUS_Y), 42);
  EXPECT_STREQ(number_entry, "42");
  EXPECT_EQ(typed_left(), 0u);
}

// The minus is taken only as the first character and does not count towards the five digits, so
// "-123456" gives -12345. In "-12\b\b\b-5" the three Backspaces empty the entry, which lets a
// minus in again. number_entry keeps the text as typed, "00042" for 42, and a lone minus counts as
// 0.
TEST_F(PromptTest, NumbersTakeAMinusAndFiveDigits) {
  const struct {
    const char* keys;
    int expected;
    const char* entry;
  } cases[] = {
      {"-123456", -12345, "-12345"},
      {"123456", 12345, "12345"},
      {"1-2", 12, "12"},
      {"-", 0, "-"},
      {"", 0, ""},
      {"00042", 42, "00042"},
      {"--5", -5, "-5"},
      {"12a3 .", 123, "123"},
      {"-\b123456", 12345, "12345"},
      {"-12\b\b\b-5", -5, "-5"},
      {"99999", 99999, "99999"},
      {"-99999", -99999, "-99999"},
  };
  for (const auto& c : cases) {
    reset_world();
    type(text_keys(c.keys));
    EXPECT_EQ(prompt_number(88, STATUS_Y), c.expected) << c.keys;
    EXPECT_STREQ(number_entry, c.entry) << c.keys;
  }
}

TEST_F(PromptTest, TheEnterThatEndsAPromptDoesNotActAgain) {
  for (int held : {1, 0}) {
    reset_world();
    char buffer[NAME_BYTES];
    type(text_keys("A"), held);
    prompt_text(QUESTION_X, STATUS_Y, buffer);
    // With Enter still down the latch stays set, which keeps key_pressed_once from reporting the
    // same press again. With Enter up the latch is clear, and there is no press to report.
    EXPECT_EQ(key_latch[KEY_ENTER], held);
    EXPECT_EQ(key_pressed_once(KEY_ENTER), 0);

    reset_world();
    type(text_keys("1"), held);
    prompt_number(88, STATUS_Y);
    EXPECT_EQ(key_latch[KEY_ENTER], held);
  }
}

TEST_F(PromptTest, KeysTypedBeforeThePromptAreDropped) {
  char buffer[NAME_BYTES];
  type(text_keys("X"));
  prompt_text(QUESTION_X, STATUS_Y, buffer);
  // The script queues its keys before the prompt starts and they still arrive, so the test counts
  // the calls that clear the buffer. The count runs on to 2 because the world is not reset in
  // between.
  EXPECT_EQ(clear_key_buffer_calls(), 1);
  type(text_keys("1"));
  prompt_number(88, STATUS_Y);
  EXPECT_EQ(clear_key_buffer_calls(), 2);
}

// The pixels draw_text puts at (x, STATUS_Y) for `text`, as (offset, colour).
std::vector<std::pair<int, uint8_t>> text_pixels(int x, const char* text) {
  // This overwrites double_buffer, so call it only after the frames under test have been shown.
  // Colour 0 counts as background and is left out of the result.
  clear_to_color(double_buffer, 0);
  draw_text(x, STATUS_Y, text);
  std::vector<std::pair<int, uint8_t>> out;
  for (int y = STATUS_Y; y < FRAME_H; y++)
    for (int px = 0; px < FRAME_W; px++)
      if (double_buffer->line[y][px]) out.push_back({y * FRAME_W + px, double_buffer->line[y][px]});
  return out;
}

TEST_F(PromptTest, EachFrameShowsTheViewTheQuestionAndTheEntry) {
  status_message = "LOAD FILENAME:";
  // Column 300 lies in the panel, so this mark survives only if the prompt redraws nothing but the
  // level view and its text.
  for (int y = 0; y < FRAME_H; y++) double_buffer->line[y][300] = 99;  // the panel of the last pass
  char buffer[NAME_BYTES];
  type(text_keys("ab"));
  prompt_text(QUESTION_X, STATUS_Y, buffer);
  const std::vector<ShownFrame>& frames = shown_frames();
  ASSERT_EQ(frames.size(), 3u);
  for (const ShownFrame& f : frames) {
    EXPECT_EQ(f.waited_for_retrace, 0);
    EXPECT_EQ(f.at(300, 10), 99) << "the panel columns are not redrawn";
    EXPECT_EQ(f.at(10, 10), 1) << "the level view (tile 0) is drawn";
  }
  const auto question = text_pixels(0, "LOAD FILENAME:");
  const auto entry = text_pixels(QUESTION_X, "AB");
  ASSERT_FALSE(entry.empty());
  for (const auto& [at, colour] : question) EXPECT_EQ(frames[2].pixels[at], colour);
  for (const auto& [at, colour] : entry) {
    EXPECT_EQ(frames[2].pixels[at], colour);
    EXPECT_NE(frames[0].pixels[at], colour) << "nothing typed yet in the first frame";
  }
}

TEST_F(PromptTest, TheRedrawShowsThePoolsActors) {
  actor_pool[3].frame = 150;  // an 8 x 8 frame of colour 7
  actor_pool[3].x = 100;
  actor_pool[3].y = 0;
  actor_pool[3].z = 150;
  add_pass(PassInput{});
  prompt_redraw(0, 0, nullptr);
  const std::vector<uint8_t>& pixels = shown_frames().back().pixels;
  // 8 x 8 = 64: fewer would mean the actor was cut off or covered, more that the colour appears
  // elsewhere too.
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 7), 64);
}

struct YesNoCase {
  const char* what;
  std::vector<std::vector<int>> passes;  // keys held in each pass
  // 1 stands for a Y already down before the question; it must be released and pressed again to
  // count as an answer.
  int latched_y;
  int expected;
  int frames;
};

// N wins when both keys are down. In the case of the ignored keys, three frames and the two idle
// calls between them account for the five passes, so Y is met at the third frame.
TEST_F(PromptTest, ConfirmationAnswersFromTheKeyStates) {
  const std::vector<int> none;
  const YesNoCase cases[] = {
      {"Y at once", {{KEY_Y}}, 0, 1, 1},
      {"N at once", {{KEY_N}}, 0, 2, 1},
      {"Y and N in the same pass", {{KEY_Y, KEY_N}}, 0, 2, 1},
      {"other keys ignored", {{KEY_ESC, KEY_ENTER}, none, {KEY_SPACE}, none, {KEY_Y}}, 0, 1, 3},
      {"a Y still held from before", {{KEY_Y}, {KEY_Y}, none, none, {KEY_Y}}, 1, 1, 3},
  };
  for (const YesNoCase& c : cases) {
    reset_world();
    key_latch[KEY_Y] = static_cast<uint8_t>(c.latched_y);
    for (const std::vector<int>& keys : c.passes) add_pass(PassInput{keys});
    EXPECT_EQ(confirm_yes_no("GO TO NEXT"), c.expected) << c.what;
    EXPECT_STREQ(status_message, "GO TO NEXT: ARE YOU SURE? (Y/N)");
    EXPECT_EQ(static_cast<int>(shown_frames().size()), c.frames) << c.what;
    EXPECT_EQ(idle_calls(), c.frames - 1) << c.what << ": it yields between spins";
    EXPECT_EQ(typed_left(), 0u);
    EXPECT_EQ(clear_key_buffer_calls(), 0) << "the key buffer is left alone";
  }
}

TEST_F(PromptTest, ClearingThePanelBlanksColumns288To319) {
  // A fill other than 0 makes the blanking visible, and column 287, the last one of the level
  // view, shows that it does not reach too far.
  clear_to_color(double_buffer, 5);
  clear_panel();
  for (int y : {0, 100, 199}) {
    EXPECT_EQ(double_buffer->line[y][287], 5);
    for (int x = 288; x < 320; x++) EXPECT_EQ(double_buffer->line[y][x], 0);
  }
}

TEST_F(PromptTest, StatusFramesDrawOverTheBufferOrOverANewView) {
  status_message = "";
  add_passes(2, PassInput{});
  clear_to_color(double_buffer, 42);
  show_status();
  // The buffer is filled afresh so that the second frame can be judged alone: show_question must
  // replace the 42 in the level view with tile 0's colour 1 but leave it in the panel, whereas
  // show_status keeps the buffer's picture.
  clear_to_color(double_buffer, 42);
  show_question();
  const std::vector<ShownFrame>& frames = shown_frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].at(10, 10), 42);
  EXPECT_EQ(frames[1].at(10, 10), 1);
  EXPECT_EQ(frames[1].at(300, 10), 42);
  EXPECT_EQ(frames[1].waited_for_retrace, 0);
}

}  // namespace
}  // namespace grimlot::testing
