/*
 * Holds the state that the passes, prompts and modes share, with the small rules for changing it.
 * Key presses go through one latch table and wheel turns through one remembered position, so the
 * caller that asks first uses up the press or the turn. The scroll range follows from the level's
 * length and the view width, which itself follows from panel_hidden. The order list holds null
 * pointers until reset_editor_state has filled it.
 */
#include "shell/editor_state.h"

#include <algorithm>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "level/level.h"
#include "platform/platform.h"

namespace grimlot {

int scroll_x = 0;
int current_tile = 0;
uint8_t panel_hidden = 0;
uint8_t trigger_marks_shown = 0;
uint8_t pointer_readout_shown = 0;
int key_repeat_count = 0;
uint8_t key_latch[KEY_SLOTS];
const char* status_message = BANNER;
char status_buffer[STATUS_BUFFER_BYTES];
char map_name[MAP_NAME_BYTES];
char mode_line[MODE_LINE_BYTES];
int pointer_colour = 2;
Actor cursor_actor;
Actor actor_pool[ACTOR_POOL_SIZE];
Actor* actor_order[ACTOR_POOL_SIZE];
BITMAP* double_buffer = nullptr;
BITMAP* saved_screen = nullptr;
DATAFILE* game_datafile = nullptr;
PALETTE level_palette;

namespace {
int wheel_seen = 0;  // the wheel position wheel_turned last reported
}  // namespace

// The latch clears only when a call finds the key up, so a key let go and pressed again between
// two calls still counts as held. A key held over three calls gives 1, 0, 0.
int key_pressed_once(int scancode) {
  if (scancode <= 0 || scancode >= KEY_SLOTS) return 0;
  if (!key_down(scancode)) {
    key_latch[scancode] = 0;
    return 0;
  }
  if (key_latch[scancode]) return 0;
  key_latch[scancode] = 1;
  return 1;
}

int key_acts(int scancode, bool held) { return held ? key_down(scancode) : key_pressed_once(scancode); }

int wheel_turned() {
  const int position = platform->mouse_wheel();
  const int turned = position - wheel_seen;
  wheel_seen = position;
  return turned;
}

// The arguments must not point into status_buffer, which is overwritten while they are read.
void set_status(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(status_buffer, sizeof status_buffer, format, args);
  va_end(args);
  status_message = status_buffer;
}

void set_mode_line(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(mode_line, sizeof mode_line, format, args);
  va_end(args);
}

int view_width() { return panel_hidden ? FRAME_W : VIEW_WIDTH_WITH_PANEL; }

// A level shorter than the view (only a map file can bring one) does not
// scroll: the view stays at its left end.
int max_scroll() {
  const int m = last_scroll_x(level.length, view_width());
  return m > 0 ? m : 0;
}

void scroll_by_arrow_key(int direction) {
  const int limit = max_scroll();
  if (direction < 0) {
    // From 4, Shift+Left gives max(4 - 10, 0) = 0, so the last jump is cut short at the level's
    // start.
    if (shift_held())
      scroll_x = std::max(scroll_x - SHIFT_SCROLL_STEP, 0);
    else if (scroll_x > 0)
      scroll_x--;
  } else {
    if (shift_held())
      scroll_x = std::min(scroll_x + SHIFT_SCROLL_STEP, limit);
    else if (scroll_x < limit)
      scroll_x++;
  }
}

void reset_editor_state() {
  scroll_x = 0;
  current_tile = 0;
  panel_hidden = 0;
  trigger_marks_shown = 0;
  pointer_readout_shown = 0;
  key_repeat_count = 0;
  std::memset(key_latch, 0, sizeof key_latch);
  wheel_seen = 0;
  status_message = BANNER;
  std::memset(status_buffer, 0, sizeof status_buffer);
  std::memset(map_name, 0, sizeof map_name);
  std::memset(mode_line, 0, sizeof mode_line);
  pointer_colour = 2;
  cursor_actor = Actor{};
  init_actor(&cursor_actor);
  cursor_actor.frame = CURSOR_FRAME;
  cursor_actor.z = 0;
  for (int i = 0; i < ACTOR_POOL_SIZE; i++) {
    actor_pool[i] = Actor{};
    init_actor(&actor_pool[i]);
    // The list starts in pool order, with each actor in it exactly once.
    actor_order[i] = &actor_pool[i];
  }
}

}  // namespace grimlot
