#include "modes/problem_list.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "draw/font.h"
#include "level/level.h"
#include "level/level_problems.h"
#include "modes/chooser_frame.h"
#include "modes/list_keys.h"
#include "modes/thing_mode.h"
#include "modes/trigger_mode.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "shell/quit.h"
#include "shell/undo.h"

namespace grimlot {
namespace {

constexpr int TEXT_CHARS = FRAME_W / GLYPH_SIZE;  // 40 characters a line
constexpr int LINE_BYTES = TEXT_CHARS + 1;
constexpr int FIRST_ROW_Y = 16;
constexpr int LIST_ROWS = 15;
constexpr int DETAIL_Y = FIRST_ROW_Y + (LIST_ROWS + 1) * GLYPH_SIZE;
constexpr int DETAIL_LINES = 4;
constexpr int FOOTER_Y = 184;
constexpr const char* FOOTER = "ENTER GOES THERE  ESC LEAVES";

// The problems as the list shows them, and the row selected.
struct ProblemView {
  const std::vector<LevelProblem>& problems;
  int selected;
  int top;  // the problem in the first row
};

// "3 PROBLEMS IN THIS LEVEL": the list's title, and the status line when
// the list is left.
const char* problems_word(int count) { return count == 1 ? "PROBLEM" : "PROBLEMS"; }

void draw_title(int count) {
  char title[LINE_BYTES];
  std::snprintf(title, sizeof title, "%d %s IN THIS LEVEL", count, problems_word(count));
  draw_text(0, 0, title);
}

// A row: the marker of the selected one, then the start of its text.
void draw_row(int y, const LevelProblem& p, bool selected) {
  char line[LINE_BYTES];
  line[0] = selected ? '>' : ' ';
  next_text_line(p.text.c_str(), TEXT_CHARS - 1, line + 1);
  draw_text(0, y, line);
}

// The whole text of the selected problem, below the list.
void draw_detail(const LevelProblem& p) {
  const char* rest = p.text.c_str();
  for (int i = 0; i < DETAIL_LINES && *rest; i++) {
    char line[LINE_BYTES];
    rest = next_text_line(rest, TEXT_CHARS, line);
    draw_text(0, DETAIL_Y + GLYPH_SIZE * i, line);
  }
}

void draw_problems(const ProblemView& v) {
  clear_to_color(double_buffer, 0);
  const int count = static_cast<int>(v.problems.size());
  draw_title(count);
  for (int r = 0; r < LIST_ROWS && v.top + r < count; r++)
    draw_row(FIRST_ROW_Y + GLYPH_SIZE * r, v.problems[v.top + r], v.top + r == v.selected);
  draw_detail(v.problems[v.selected]);
  draw_text(0, FOOTER_Y, FOOTER);
  draw_text(0, STATUS_Y, status_message);
  platform->show_frame(double_buffer, WAIT_FOR_RETRACE);
}

// Passes until Esc, a quit request or Enter on a problem that lies at a
// trigger point or thing: that problem's index, else -1. The list has
// nothing to click: a click on it is taken up whole, so none reaches the
// level once the list is left.
int choose_problem(const std::vector<LevelProblem>& problems, int* selected) {
  const int count = static_cast<int>(problems.size());
  ProblemView v{problems, std::min(*selected, count - 1), 0};
  for (;;) {
    v.top = std::clamp(v.top, std::max(v.selected - LIST_ROWS + 1, 0), v.selected);
    draw_problems(v);
    if (buttons_waited_out(EITHER_BUTTON) || keep_work_and_check_quit() || key_pressed_once(KEY_ESC)) break;
    v.selected = move_in_list(v.selected, count, LIST_ROWS);
    if (!(key_pressed_once(KEY_ENTER) | key_pressed_once(KEY_ENTER_PAD))) continue;
    if (problems[v.selected].place != ProblemPlace::LEVEL) {
      *selected = v.selected;
      return v.selected;
    }
    status_message = "A PROBLEM OF THE WHOLE LEVEL: NO PLACE.";
  }
  *selected = v.selected;
  return -1;
}

// Each visit of a mode is a step of its own, as from its key.
void go_to(const LevelProblem& p) {
  if (p.place == ProblemPlace::TRIGGER_POINT) {
    edit_trigger_point_at(p.index, p.enemy);
    split_change(TRIGGER_POINT_EDITING_STEP);
  } else {
    edit_thing(p.index);
    split_change(THING_EDITING_STEP);
  }
}

}  // namespace

std::string problem_name_words(const char* name) {
  std::string shown;
  for (int i = 0; i < NAME_BYTES - 1 && name[i]; i++) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    shown += c >= FIRST_GLYPH_CODE && c <= LAST_GLYPH_CODE ? static_cast<char>(c) : '?';
  }
  return shown;
}

void show_level_problems() {
  status_message = "";
  int selected = 0;
  for (;;) {
    const std::vector<LevelProblem> problems = level_problems(level, problem_name_words);
    if (problems.empty()) {
      status_message = "NO PROBLEMS IN THIS LEVEL.";
      return;
    }
    const int chosen = choose_problem(problems, &selected);
    if (chosen < 0) {
      const int count = static_cast<int>(problems.size());
      set_status("%d %s IN THIS LEVEL.", count, problems_word(count));
      return;
    }
    go_to(problems[chosen]);
  }
}

}  // namespace grimlot
