#include "modes/restore_chooser.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "draw/font.h"
#include "level/level.h"
#include "modes/map_commands.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "shell/prompt.h"
#include "shell/quit.h"
#include "shell/recovery_map.h"
#include "shell/unsaved_work.h"

namespace grimlot {
namespace {

constexpr int TITLE_Y = 8;
constexpr int FIRST_ROW_Y = 24;
constexpr int ROW_HEIGHT = 12;
constexpr int FOOTER_Y = 176;
constexpr int ROW_BYTES = 48;
constexpr const char* TITLE = "UNSAVED WORK OF EARLIER RUNS";
constexpr const char* FOOTER = "ENTER RESTORES  DEL DISCARDS  ESC LEAVES";

// What a row says of a copy's state, and what Enter says of a copy that
// cannot be restored.
constexpr const char* STATE_WORDS[] = {"", "IN USE", "EMPTY", "DAMAGED"};
const char* state_word(CopyState s) { return STATE_WORDS[static_cast<int>(s)]; }

// RECOVER.MAP is copy 1, RECOVER2.MAP copy 2 and so on.
int copy_number(const RecoveryCopy& c) {
  int n = 0;
  while (n < RECOVERY_MAP_NAMES - 1 && recovery_map_names[n] != c.name) n++;
  return n + 1;
}

// ">2 DEMO1.MAP     18:33       IN USE": the copy's number, its map,
// when it was written and its state, in 40 columns.
void draw_copies(const std::vector<RecoveryCopy>& copies, int selected) {
  clear_to_color(double_buffer, 0);
  draw_text(0, TITLE_Y, TITLE);
  for (size_t i = 0; i < copies.size(); i++) {
    const RecoveryCopy& c = copies[i];
    char row[ROW_BYTES];
    std::snprintf(row, sizeof row, "%c%d %-12s %-11s %s", static_cast<int>(i) == selected ? '>' : ' ', copy_number(c),
                  c.origin[0] ? c.origin : "UNTITLED", written_at(c.written).c_str(), state_word(c.state));
    draw_text(0, FIRST_ROW_Y + ROW_HEIGHT * static_cast<int>(i), row);
  }
  draw_text(0, FOOTER_Y, FOOTER);
  draw_text(0, STATUS_Y, status_message);
  platform->show_frame(double_buffer, WAIT_FOR_RETRACE);
}

// The copy as the level, under the map name it came from.
void restore(const RecoveryCopy& c) {
  if (!read_map(c.name)) return;
  std::memcpy(map_name, c.origin, NAME_BYTES);
  note_level_restored(c.name);
  scroll_x = 0;
  set_status("RESTORED %s FROM %s.", c.origin[0] ? c.origin : "UNTITLED", c.name);
}

void discard(const RecoveryCopy& c) {
  char question[STATUS_BUFFER_BYTES];
  std::snprintf(question, sizeof question, "DISCARD %s", c.name);
  if (confirm_yes_no(question) != ANSWER_YES) {
    status_message = "DISCARD CANCELLED.";
    return;
  }
  if (discard_recovery_copy(c.name))
    set_status("%s DISCARDED.", c.name);
  else
    set_status("CAN'T DISCARD %s.", c.name);
}

}  // namespace

void restore_unsaved_work() {
  std::vector<RecoveryCopy> copies = list_recovery_copies();
  if (copies.empty()) {
    status_message = "NO UNSAVED WORK TO RESTORE.";
    return;
  }
  status_message = "";
  for (int selected = 0;;) {
    draw_copies(copies, selected);
    if (keep_work_and_check_quit()) return;
    if (key_pressed_once(KEY_ESC)) {
      status_message = "RESTORE CANCELLED.";
      return;
    }
    const int last = static_cast<int>(copies.size()) - 1;
    if (key_pressed_once(KEY_UP) && selected > 0) selected--;
    if (key_pressed_once(KEY_DOWN) && selected < last) selected++;
    const RecoveryCopy& c = copies[selected];
    const int enter = key_pressed_once(KEY_ENTER) | key_pressed_once(KEY_ENTER_PAD);
    const int del = key_pressed_once(KEY_DEL);
    if ((enter || del) && c.state == CopyState::IN_USE) {
      set_status("%s IS IN USE BY AN EDITOR.", c.name);
    } else if (enter && c.state != CopyState::HOLDS_WORK) {
      set_status("%s IS %s.", c.name, state_word(c.state));
    } else if (enter) {
      restore(c);
      return;
    } else if (del) {
      discard(c);
      copies = list_recovery_copies();
      if (copies.empty()) return;
      if (selected > static_cast<int>(copies.size()) - 1) selected = static_cast<int>(copies.size()) - 1;
    }
  }
}

}  // namespace grimlot
