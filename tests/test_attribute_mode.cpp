// The attribute editing mode: steps and typed values within each row's
// limits, the messages, and the values written back at their widths.
#include "modes/attribute_mode.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/level.h"
#include "level/map_file.h"
#include "shell/editor_state.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

PassInput keys(std::initializer_list<int> held) { return PassInput{held, 0, 0, 0}; }

// The fields are plain ints whatever the row's width, so the variable itself does not keep a value
// in range; the limits are the mode's work.
int& field(int row) { return level.*attribute_fields[row].field; }

class AttributeModeTest : public EditorTest {
 protected:
  // The empty pass lets go of the key, so that the same key pressed again counts as a new press.
  void press(int key) {
    add_pass(keys({key}));
    add_pass(keys({}));
  }
  // Lands on the given row only from row 0, where the mode starts; later in a script it moves down
  // from the row reached.
  void go_to_row(int row) {
    for (int i = 0; i < row; i++) press(KEY_DOWN);
  }
  // Enter, the typed answer and Enter; the question frame, the prompt's
  // frames and the rest of the pass have room.
  void type_value(const char* text) {
    add_pass(keys({KEY_ENTER}));
    queue_text(text);
    queue_typed({13});
    add_passes(10, keys({}));
  }
  // Must come last: the mode works through the script in this one call, and without the closing
  // key it would run past the end and throw.
  void run(int closing_key = KEY_A) {
    add_pass(keys({closing_key}));
    attribute_editing_mode();
  }
};

TEST_F(AttributeModeTest, TypedValuesAreHeldWithinTheRowsLimits) {
  struct Case {
    const char* label;
    int row;
    const char* typed;
    int expected;
    const char* message;
  } cases[] = {
      {"TRANSPARENCY", 0, "5", 1, "VALUE CANNOT EXCEED 1."},
      {"TRANSPARENCY", 0, "-3", 0, "VALUE CANNOT BE LESS THAN 0."},
      {"TRANSPARENCY", 0, "1", 1, "VALUE SET TO 1."},
      {"START SPOT X", 3, "40000", 32767, "VALUE CANNOT EXCEED 32767."},
      {"START SPOT X", 3, "-40000", -32768, "VALUE CANNOT BE LESS THAN -32768."},
      {"RISE RATE", 2, "-128", -128, "VALUE SET TO -128."},
      {"RISE RATE", 2, "128", 127, "VALUE CANNOT EXCEED 127."},
      {"TOP END TYPE", 17, "-5", -5, "VALUE SET TO -5."},
      {"LEFT END TYPE", 11, "-5", 0, "VALUE CANNOT BE LESS THAN 0."},
      {"BOTTOM END Z", 20, "256", 255, "VALUE CANNOT EXCEED 255."},
      {"START SPOT Z", 5, "", 0, "VALUE SET TO 0."},
  };
  for (const Case& c : cases) {
    reset_world();
    ASSERT_STREQ(attribute_fields[c.row].label, c.label);
    go_to_row(c.row);
    type_value(c.typed);
    run();
    EXPECT_EQ(field(c.row), c.expected) << c.label << " " << c.typed;
    // The message about the value stays in status_buffer while status_message already shows the
    // exit text, so the two are checked separately.
    EXPECT_STREQ(status_buffer, c.message) << c.label << " " << c.typed;
    EXPECT_STREQ(status_message, "ATTRIBUTE EDITING MODE EXITED.");
    EXPECT_EQ(typed_left(), 0u);
  }
}

TEST_F(AttributeModeTest, StepsStopAtEveryRowsLimits) {
  struct Limits {
    int minimum, maximum;
  };
  // Written out by hand, not derived from attribute_fields, so a wrong limit or width in that
  // table is caught.
  const Limits limits[ATTRIBUTE_COUNT] = {
      {0, 1},      {-128, 127},     {-128, 127},     {-32768, 32767}, {-32768, 32767}, {-32768, 32767},
      {0, 255},    {-32768, 32767}, {-32768, 32767}, {-32768, 32767}, {0, 255},        {0, 255},
      {-128, 127}, {-32768, 32767}, {0, 255},        {-128, 127},     {-32768, 32767}, {-128, 127},
      {0, 255},    {-128, 127},     {0, 255},        {0, 255},        {0, 255},        {0, 255},
  };
  for (int row = 0; row < ATTRIBUTE_COUNT; row++) {
    const Limits& l = limits[row];
    reset_world();
    // One step short of the limit: the first press reaches it and the second must do nothing. Row
    // 0 goes from 0 to 1 and stays there.
    field(row) = l.maximum - 1;
    go_to_row(row);
    press(KEY_RIGHT);
    press(KEY_RIGHT);  // at the maximum: nothing
    run();
    EXPECT_EQ(field(row), l.maximum) << attribute_fields[row].label;

    reset_world();
    field(row) = l.minimum + 1;
    go_to_row(row);
    press(KEY_LEFT);
    press(KEY_LEFT);
    run(KEY_ESC);
    EXPECT_EQ(field(row), l.minimum) << attribute_fields[row].label;
    EXPECT_STREQ(status_message, "ATTRIBUTE EDITING MODE EXITED.");
  }
}

// Each row's limits typed in: the level holds them with the field's sign,
// and the map file with the field's width, high byte first.
TEST_F(AttributeModeTest, TypedLimitsAreWrittenBackAtTheFieldsWidthAndSign) {
  int offset = 0;  // of the row's bytes in the attribute section
  for (int row = 0; row < ATTRIBUTE_COUNT; row++) {
    const bool wide = attribute_fields[row].width == AttributeWidth::S16;
    const bool is_signed = attribute_fields[row].width != AttributeWidth::U8;
    // Row 0 takes up a whole byte but accepts only 0 and 1; the others use the full range of their
    // width.
    const int maximum = row == 0 ? 1 : wide ? 32767 : is_signed ? 127 : 255;
    const int minimum = is_signed ? (wide ? -32768 : -128) : 0;
    for (int value : {maximum, minimum}) {
      reset_world();
      go_to_row(row);
      type_value(std::to_string(value).c_str());
      run();
      EXPECT_EQ(field(row), value) << attribute_fields[row].label;
      const std::vector<uint8_t> file = encode_map(level);
      // Row 3 follows three single bytes, so its offset is 3, and 32767 must stand there as the
      // bytes 127, 255 and -32768 as 128, 0.
      const size_t at = file.size() - 934 + offset;  // 32 attribute bytes, music, count, 100 things
      const std::vector<uint8_t> bytes(file.begin() + at, file.begin() + at + (wide ? 2 : 1));
      const std::vector<uint8_t> expected =
          wide ? std::vector<uint8_t>{static_cast<uint8_t>((value >> 8) & 0xFF), static_cast<uint8_t>(value & 0xFF)}
               : std::vector<uint8_t>{static_cast<uint8_t>(value & 0xFF)};
      EXPECT_EQ(bytes, expected) << attribute_fields[row].label << " " << value;
    }
    offset += wide ? 2 : 1;
  }
  // Eight rows of two bytes and sixteen of one make 8 * 2 + 16 = 32, so the rows fill the section
  // without a gap.
  EXPECT_EQ(offset, 32);
}

TEST_F(AttributeModeTest, TheSelectionStaysWithinTheList) {
  // If KEY_UP wrapped from the top to the last row, the next step would change cycle_speed and
  // transparency would stay 0.
  press(KEY_UP);
  press(KEY_RIGHT);  // row 0, TRANSPARENCY
  go_to_row(30);
  press(KEY_RIGHT);  // row 23, COLOR CYCLE SPEED
  run();
  EXPECT_EQ(level.transparency, 1);
  EXPECT_EQ(level.cycle_speed, 1);
  EXPECT_EQ(level.cycle_high, 0);
}

TEST_F(AttributeModeTest, TheValuesReachTheLevelAtTheirWidthsOnlyWhenTheModeEnds) {
  for (int row = 0; row < ATTRIBUTE_COUNT; row++) field(row) = 0;
  level.left_end_type = 255;
  level.top_end_type = -128;
  level.start_x = -32768;
  level.scroll_rate = 127;
  const std::vector<uint8_t> before = encode_map(level);
  add_passes(2, keys({}));
  run();
  EXPECT_EQ(encode_map(level), before);
  // The file alone cannot show a lost sign, since 255 and -1 are both written as the byte 255; the
  // fields are therefore compared too.
  EXPECT_EQ(level.left_end_type, 255);
  EXPECT_EQ(level.top_end_type, -128);
}

TEST_F(AttributeModeTest, AValueFromAMapOutsideItsLimitsIsKeptUntilChanged) {
  level.transparency = 2;
  const std::vector<uint8_t> before = encode_map(level);
  press(KEY_RIGHT);
  run();
  EXPECT_EQ(level.transparency, 2);
  EXPECT_EQ(encode_map(level), before);

  // The second run starts at row 0 again. A step down from 2 gives 1, while the step up before it
  // neither raised the value nor pulled it back to the maximum.
  press(KEY_LEFT);
  run();
  EXPECT_EQ(level.transparency, 1);
}

TEST_F(AttributeModeTest, TheAThatOpenedTheModeDoesNotCloseIt) {
  // Marks A as already down. Three passes with it held, one without it and the new press that
  // closes the mode make the five frames.
  key_latch[KEY_A] = 1;
  add_passes(3, keys({KEY_A}));
  add_pass(keys({}));
  run();
  EXPECT_EQ(shown_frames().size(), 5u);
}

TEST_F(AttributeModeTest, EveryFrameIsPacedAndMarksTheSelectedRow) {
  // Gives a first frame with row 0 still marked, for comparison with the last one.
  add_pass(keys({}));
  go_to_row(2);
  run();
  for (const ShownFrame& frame : shown_frames()) EXPECT_EQ(frame.waited_for_retrace, 1);
  // The "*" left row 0 for row 2; columns 0..7 show nothing else that changed.
  const ShownFrame& first = shown_frames().front();
  const ShownFrame& last = shown_frames().back();
  std::vector<int> changed_rows;
  for (int row = 0; row < ATTRIBUTE_COUNT; row++) {
    bool differs = false;
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++) differs |= last.at(x, 8 * row + y) != first.at(x, 8 * row + y);
    if (differs) changed_rows.push_back(row);
  }
  EXPECT_EQ(changed_rows, (std::vector<int>{0, 2}));
}

TEST_F(AttributeModeTest, TheTypedValueFrameShowsAQuestionMarkInPlaceOfTheValue) {
  level.start_x = 12345;
  go_to_row(3);
  type_value("7");
  run();
  EXPECT_EQ(level.start_x, 7);
  // The frame of the question: "NEW VALUE:" on the status line, "?" at the value.
  const ShownFrame* question = nullptr;
  // The mode's own frames wait for the retrace and the prompt's do not, so the question is the
  // first paced frame followed by an unpaced one.
  for (size_t i = 1; i < shown_frames().size(); i++)
    if (shown_frames()[i].waited_for_retrace && !shown_frames()[i + 1].waited_for_retrace) {
      question = &shown_frames()[i];
      break;
    }
  ASSERT_NE(question, nullptr);
  int value_pixels = 0;
  // Row 3 starts at y 3 * 8 = 24. The value starts at x 176; its first cell is skipped because the
  // question mark stands there, and the next four held 2345.
  for (int y = 24; y < 32; y++)
    for (int x = 176 + 8; x < 176 + 40; x++) value_pixels += question->at(x, y) != shown_frames()[0].at(x, y);
  EXPECT_GT(value_pixels, 0) << "12345 no longer shown after its first digit";
}

}  // namespace
}  // namespace grimlot::testing
