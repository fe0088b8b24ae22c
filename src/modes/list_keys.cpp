/*
 * Turns one pass of key presses into a list position; opposite keys cancel out, and End wins over
 * Home.
 */
#include "modes/list_keys.h"

#include <allegro.h>

#include <algorithm>

#include "shell/editor_state.h"

namespace grimlot {

int move_in_list(int selected, int count, int page) {
  const int up = key_pressed_once(KEY_UP);
  const int down = key_pressed_once(KEY_DOWN);
  const int page_up = key_pressed_once(KEY_PGUP);
  const int page_down = key_pressed_once(KEY_PGDN);
  const int home = key_pressed_once(KEY_HOME);
  const int end = key_pressed_once(KEY_END);
  // An empty list would give std::clamp an upper bound of -1, below its lower one.
  if (count <= 0) return 0;
  selected += down - up + page * (page_down - page_up);
  if (home) selected = 0;
  if (end) selected = count - 1;
  return std::clamp(selected, 0, count - 1);
}

}  // namespace grimlot
