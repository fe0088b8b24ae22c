#include "modes/restore_chooser.h"

#include <allegro.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "draw/font.h"
#include "level/file_names.h"
#include "level/level.h"
#include "modes/map_commands.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "shell/prompt.h"
#include "shell/quit.h"
#include "shell/unsaved_work.h"

namespace grimlot {
namespace {

constexpr int TITLE_Y = 8;
constexpr int FIRST_ROW_Y = 24;
constexpr int ROW_HEIGHT = 12;
constexpr int ROWS_SHOWN = 10;
constexpr int FOLDER_Y = 148;
constexpr int CHANGES_Y = 160;
constexpr int FOOTER_Y = 176;
constexpr int ROW_BYTES = 64;
constexpr size_t NAME_SHOWN = 12;
constexpr const char* TITLE = "UNSAVED WORK OF EARLIER RUNS";
constexpr const char* FOOTER = "ENTER RESTORES  DEL DISCARDS  ESC LEAVES";

// What a row says of a copy's state, in the order of CopyState.
constexpr const char* STATE_WORDS[] = {"", "SAVED", "IN USE", "UNREADABLE", "DAMAGED"};
const char* state_word(CopyState s) { return STATE_WORDS[static_cast<int>(s)]; }

// A text cut to `width` columns: its start, or "..." and its end for a path.
std::string fit(const std::string& text, size_t width, int keep_end) {
  if (text.size() <= width) return text;
  return keep_end ? "..." + text.substr(text.size() - (width - 3)) : text.substr(0, width);
}

// ">DEMO1.MAP     12-16 18:33 IN USE": the copy's map, when it was written
// and its state; under the list, the selected copy's folder and what it
// changes against its map on disk.
void draw_copies(const std::vector<RecoveryCopy>& copies, int selected, int first) {
  clear_to_color(double_buffer, 0);
  draw_text(0, TITLE_Y, TITLE);
  const int last = std::min(static_cast<int>(copies.size()), first + ROWS_SHOWN);
  for (int i = first; i < last; i++) {
    const RecoveryCopy& c = copies[i];
    char row[ROW_BYTES];
    std::snprintf(row, sizeof row, "%c%-12s %-11s %s", i == selected ? '>' : ' ',
                  fit(shown_map_name(c.note), NAME_SHOWN, 0).c_str(), written_at(c.note.written).c_str(),
                  state_word(c.state));
    draw_text(0, FIRST_ROW_Y + ROW_HEIGHT * (i - first), row);
  }
  const RecoveryCopy& c = copies[selected];
  draw_text(0, FOLDER_Y, fit(c.note.folder, STATUS_COLUMNS, 1).c_str());
  char changes[ROW_BYTES];
  if (c.state == CopyState::UNREADABLE || c.state == CopyState::DAMAGED || c.state == CopyState::IN_USE)
    std::snprintf(changes, sizeof changes, "%s", c.earlier_version ? "KEPT BESIDE THE MAPS" : "");
  else if (!c.map_on_disk)
    std::snprintf(changes, sizeof changes, "NO MAP ON DISK TO COMPARE WITH");
  else
    std::snprintf(changes, sizeof changes, "CHANGES %d CELLS %d TRIG %d THINGS %d ATTR", c.changes.cells,
                  c.changes.trigger_points, c.changes.things, c.changes.attributes);
  draw_text(0, CHANGES_Y, changes);
  draw_text(0, FOOTER_Y, FOOTER);
  draw_text(0, STATUS_Y, status_message);
  platform->show_frame(double_buffer, WAIT_FOR_RETRACE);
}

// A copy of a map in another folder is restored there: the game's assets
// and the map it is saved back to lie in that folder.
int enter_folder_of(const RecoveryCopy& c) {
  return c.note.folder.empty() || c.note.folder == working_folder() || chdir(c.note.folder.c_str()) == 0;
}

// The copy as the level, under the map name it came from.
void restore(const RecoveryCopy& c) {
  if (const long long saved = map_saved_after_copy(c)) {
    char question[QUESTION_BYTES];
    std::snprintf(question, sizeof question, "%s WAS SAVED %s, AFTER THIS COPY OF %s. RESTORE IT? (Y/N)",
                  shown_map_name(c.note).c_str(), written_at(saved).c_str(), written_at(c.note.written).c_str());
    if (ask_yes_no(question, OVER_FRAME) != ANSWER_YES) {
      status_message = "RESTORE CANCELLED.";
      return;
    }
  }
  if (const long long pid = c.note.map_path.empty() ? 0 : map_open_elsewhere(c.note.map_path.c_str())) {
    char question[QUESTION_BYTES];
    std::snprintf(question, sizeof question, "%s IS OPEN IN ANOTHER EDITOR (PID %lld). RESTORE IT HERE TOO? (Y/N)",
                  shown_map_name(c.note).c_str(), pid);
    if (ask_yes_no(question, OVER_FRAME) != ANSWER_YES) {
      status_message = "RESTORE CANCELLED.";
      return;
    }
  }
  static Level restored;
  switch (take_unsaved_copy(c, restored)) {
    case Restored::REFUSED: return;  // the status line says why
    case Restored::TAKEN_ELSEWHERE: status_message = "THAT COPY WAS RESTORED ELSEWHERE."; return;
    case Restored::FAILED: status_message = "CAN'T READ THAT COPY."; return;
    case Restored::YES: break;
  }
  // Where its folder is gone, the work comes back untitled, to be saved
  // under a new name.
  const std::string name = shown_map_name(c.note);
  const std::string folder_before = working_folder();
  const int named =
      enter_folder_of(c) && !c.note.map_path.empty() && name.size() < MAP_NAME_BYTES && is_bare_name(name.c_str());
  put_level_in_place(restored);
  std::snprintf(map_name, MAP_NAME_BYTES, "%s", named ? name.c_str() : "");
  RecoveryCopy as_restored = c;
  if (!named) as_restored.note.map_path.clear();
  note_level_restored(as_restored);
  scroll_x = 0;
  const std::string folder = working_folder();
  // A save goes to the copy's folder now, so the status line names it.
  if (folder != folder_before)
    set_status("RESTORED IN FOLDER %s.", folder.substr(folder.rfind('/') + 1).c_str());
  else
    set_status("RESTORED %s OF %s.", named ? map_name : "UNTITLED", written_at(c.note.written).c_str());
}

void discard(const RecoveryCopy& c) {
  char question[QUESTION_BYTES];
  std::snprintf(question, sizeof question, "DISCARD THIS COPY OF %s? (Y/N)", shown_map_name(c.note).c_str());
  if (ask_yes_no(question, OVER_FRAME) != ANSWER_YES) {
    status_message = "DISCARD CANCELLED.";
    return;
  }
  status_message = discard_unsaved_work(c) ? "COPY DISCARDED." : "CAN'T DISCARD THAT COPY.";
}

}  // namespace

void restore_unsaved_work() {
  std::vector<RecoveryCopy> copies = list_unsaved_work();
  if (copies.empty()) {
    status_message = "NO UNSAVED WORK TO RESTORE.";
    return;
  }
  status_message = "";
  for (int selected = 0, first = 0;;) {
    draw_copies(copies, selected, first);
    if (keep_work_and_check_quit()) return;
    if (key_pressed_once(KEY_ESC)) {
      status_message = "RESTORE CANCELLED.";
      return;
    }
    const int last = static_cast<int>(copies.size()) - 1;
    if (key_pressed_once(KEY_UP) && selected > 0) selected--;
    if (key_pressed_once(KEY_DOWN) && selected < last) selected++;
    first = std::clamp(first, selected - ROWS_SHOWN + 1, selected);
    const RecoveryCopy& c = copies[selected];
    const int enter = key_pressed_once(KEY_ENTER) | key_pressed_once(KEY_ENTER_PAD);
    const int del = key_pressed_once(KEY_DEL);
    if ((enter || del) && c.state == CopyState::IN_USE) {
      status_message = "THAT COPY IS IN USE BY A RUNNING EDITOR.";
    } else if (enter && c.state == CopyState::DAMAGED) {
      status_message = "THAT COPY IS DAMAGED: DEL DISCARDS IT.";
    } else if (enter && c.state == CopyState::SAVED) {
      status_message = "ITS MAP HOLDS THAT WORK ALREADY.";
    } else if (enter) {
      // An unreadable copy is tried again: its mode may have been mended.
      restore(c);
      return;
    } else if (del) {
      discard(c);
      copies = list_unsaved_work();
      if (copies.empty()) return;
      selected = std::min(selected, static_cast<int>(copies.size()) - 1);
      first = std::min(first, selected);
    }
  }
}

}  // namespace grimlot
