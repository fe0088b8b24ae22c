#include "modes/attribute_mode.h"

#include <allegro.h>

#include <cstdint>

#include "draw/actors.h"
#include "draw/font.h"
#include "draw/level_view.h"
#include "level/level.h"
#include "modes/thing_mode.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "shell/prompt.h"
#include "shell/quit.h"

namespace grimlot {
namespace {

constexpr int LABEL_X = 8;
constexpr int VALUE_X = 176;
constexpr int MARKER_X = 0;
constexpr const char* NEW_VALUE_QUESTION = "NEW VALUE:";

struct AttributeRow {
  AttributeField attribute;  // label, field, width and sign
  int minimum;
  int maximum;
};

// Every row may take the full range of its field but TRANSPARENCY, which
// is on or off. The top and bottom end types are signed, the left and right
// ones are not.
constexpr AttributeRow attribute_rows[ATTRIBUTE_COUNT] = {
    {attribute_fields[0], 0, 1},
    {attribute_fields[1], INT8_MIN, INT8_MAX},
    {attribute_fields[2], INT8_MIN, INT8_MAX},
    {attribute_fields[3], INT16_MIN, INT16_MAX},
    {attribute_fields[4], INT16_MIN, INT16_MAX},
    {attribute_fields[5], INT16_MIN, INT16_MAX},
    {attribute_fields[6], 0, UINT8_MAX},
    {attribute_fields[7], INT16_MIN, INT16_MAX},
    {attribute_fields[8], INT16_MIN, INT16_MAX},
    {attribute_fields[9], INT16_MIN, INT16_MAX},
    {attribute_fields[10], 0, UINT8_MAX},
    {attribute_fields[11], 0, UINT8_MAX},
    {attribute_fields[12], INT8_MIN, INT8_MAX},
    {attribute_fields[13], INT16_MIN, INT16_MAX},
    {attribute_fields[14], 0, UINT8_MAX},
    {attribute_fields[15], INT8_MIN, INT8_MAX},
    {attribute_fields[16], INT16_MIN, INT16_MAX},
    {attribute_fields[17], INT8_MIN, INT8_MAX},
    {attribute_fields[18], 0, UINT8_MAX},
    {attribute_fields[19], INT8_MIN, INT8_MAX},
    {attribute_fields[20], 0, UINT8_MAX},
    {attribute_fields[21], 0, UINT8_MAX},
    {attribute_fields[22], 0, UINT8_MAX},
    {attribute_fields[23], 0, UINT8_MAX},
};

// A value as its field stores it: cut to the field's width and widened
// again with the field's sign.
constexpr int at_width(int value, AttributeWidth width) {
  switch (width) {
    case AttributeWidth::U8: return static_cast<uint8_t>(value);
    case AttributeWidth::S8: return static_cast<int8_t>(value);
    case AttributeWidth::S16: return static_cast<int16_t>(value);
  }
  return value;
}

// Every limit is a value its field can hold, so a value kept within its
// row's limits is saved as it is shown.
constexpr bool limits_fit_fields() {
  for (const AttributeRow& row : attribute_rows) {
    const AttributeWidth w = row.attribute.width;
    if (row.minimum > row.maximum || at_width(row.minimum, w) != row.minimum || at_width(row.maximum, w) != row.maximum)
      return false;
  }
  return true;
}
static_assert(limits_fit_fields(), "an attribute's limits lie outside its field");

// The copy being edited, and the row the keys act on; set on every entry.
int working_values[ATTRIBUTE_COUNT];
int selected_row = 0;

// Level view, things, the 24 rows and the status line; `typing` shows "?"
// for the selected value. Shown one frame per tick, so the mode does not
// keep a processor busy while the designer looks at it.
void show_attribute_list(bool typing) {
  draw_level_view_full(scroll_x);
  stage_thing_actors();
  draw_actor_pool();
  for (int i = 0; i < ATTRIBUTE_COUNT; i++) {
    draw_text(LABEL_X, GLYPH_SIZE * i, attribute_rows[i].attribute.label);
    if (typing && i == selected_row)
      draw_char(VALUE_X, GLYPH_SIZE * i, '?');
    else
      draw_number(VALUE_X, GLYPH_SIZE * i, working_values[i]);
  }
  draw_text(0, STATUS_Y, status_message);
  draw_char(MARKER_X, GLYPH_SIZE * selected_row, '*');
  platform->show_frame(double_buffer, WAIT_FOR_RETRACE);
}

// No cancel: an empty answer is 0, which every row allows.
void type_value() {
  const AttributeRow& row = attribute_rows[selected_row];
  status_message = NEW_VALUE_QUESTION;
  show_attribute_list(true);
  const int n = prompt_number(entry_x(NEW_VALUE_QUESTION), STATUS_Y);
  if (n > row.maximum) {
    set_status("VALUE CANNOT EXCEED %d.", row.maximum);
    working_values[selected_row] = row.maximum;
  } else if (n < row.minimum) {
    set_status("VALUE CANNOT BE LESS THAN %d.", row.minimum);
    working_values[selected_row] = row.minimum;
  } else {
    set_status("VALUE SET TO %d.", n);
    working_values[selected_row] = n;
  }
}

// A value read from a map outside its row's limits stays as it is until
// the designer changes it: Right leaves it, Left lowers it. 1 when A or Esc
// ends the visit.
int act_on_keys() {
  if (keep_work_and_check_quit()) return 1;
  if (key_pressed_once(KEY_UP) && selected_row > 0) selected_row--;
  if (key_pressed_once(KEY_DOWN) && selected_row < ATTRIBUTE_COUNT - 1) selected_row++;
  int& value = working_values[selected_row];
  const AttributeRow& row = attribute_rows[selected_row];
  if (key_pressed_once(KEY_RIGHT) && value < row.maximum) value++;
  if (key_pressed_once(KEY_LEFT) && value > row.minimum) value--;
  if (key_pressed_once(KEY_ENTER)) type_value();
  if (key_pressed_once(KEY_F1)) show_key_table(ATTRIBUTE_MODE_KEY_HELP);
  return key_pressed_once(KEY_A) | key_pressed_once(KEY_ESC);
}

}  // namespace

void attribute_editing_mode() {
  for (int i = 0; i < ATTRIBUTE_COUNT; i++) {
    const AttributeField& a = attribute_rows[i].attribute;
    working_values[i] = at_width(level.*a.field, a.width);
  }
  selected_row = 0;
  status_message = "ATTRIBUTE EDITING MODE";
  for (int end = 0; !end;) {
    end = act_on_keys();
    show_attribute_list(false);
  }
  status_message = "ATTRIBUTE EDITING MODE EXITED.";
  for (int i = 0; i < ATTRIBUTE_COUNT; i++) {
    const AttributeField& a = attribute_rows[i].attribute;
    level.*a.field = at_width(working_values[i], a.width);
  }
}

}  // namespace grimlot
