#include "shell/prompt.h"

#include <cstdio>
#include <cstring>

#include "draw/actors.h"
#include "draw/font.h"
#include "draw/level_view.h"
#include "level/file_names.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "shell/quit.h"
#include "shell/unsaved_work.h"

namespace grimlot {

char number_entry[NUMBER_ENTRY_BYTES];

namespace {

constexpr int CODE_ENTER = 13;
constexpr int CODE_BACKSPACE = 8;
constexpr int CODE_TAB = 9;
constexpr int CODE_QUIT = -1;  // no key: a quit request came

// A quit request ends the prompt as cancelled, and the level is held as
// it is, whatever the caller makes of the empty answer.
int read_code() {
  for (;;) {
    if (keep_work_and_check_quit()) {
      hold_level_for_quit();
      return CODE_QUIT;
    }
    if (const int k = platform->read_key()) return k;
  }
}

// The Enter that ended the prompt sets its latch, so it cannot act again
// in the caller while it is still held.
void swallow_enter() { key_pressed_once(KEY_ENTER); }

int entry_value(const char* entry) {
  int sign = 1;
  if (*entry == '-') {
    sign = -1;
    entry++;
  }
  int value = 0;
  for (; *entry >= '0' && *entry <= '9'; entry++) value = value * 10 + (*entry - '0');
  return sign * value;
}

}  // namespace

int entry_x(const char* question) { return GLYPH_SIZE * (static_cast<int>(std::strlen(question)) + 1); }

void prompt_redraw(int x, int y, const char* entry) {
  draw_level_view(scroll_x);
  draw_actor_pool();
  draw_text(0, STATUS_Y, status_message);
  if (entry) draw_text(x, y, entry);
  platform->show_frame(double_buffer, AT_ONCE);
}

char* prompt_text(int x, int y, char* buffer, NameCompletion complete) {
  platform->clear_key_buffer();
  std::memset(buffer, ' ', NAME_CHARS);
  buffer[NAME_CHARS] = 0;
  int n = 0;
  prompt_redraw(x, y, buffer);
  int c = read_code();
  for (; c != CODE_ENTER && c != CODE_QUIT; c = read_code()) {
    if (c == CODE_BACKSPACE && n > 0)
      buffer[--n] = ' ';
    else if (c == CODE_TAB && complete)
      complete(buffer, &n);
    else if (is_name_character(c) && n < NAME_CHARS)
      buffer[n++] = ascii_upper(c);
    prompt_redraw(x, y, buffer);
  }
  buffer[c == CODE_QUIT ? 0 : n] = 0;
  swallow_enter();
  return buffer;
}

int prompt_number(int x, int y) {
  platform->clear_key_buffer();
  std::memset(number_entry, ' ', NUMBER_ENTRY_BYTES - 1);
  number_entry[NUMBER_ENTRY_BYTES - 1] = 0;
  int n = 0;
  int limit = NUMBER_DIGITS;
  prompt_redraw(x, y, number_entry);
  int c = read_code();
  for (; c != CODE_ENTER && c != CODE_QUIT; c = read_code()) {
    if (c == CODE_BACKSPACE && n > 0) {
      number_entry[--n] = ' ';
      if (n == 0) limit = NUMBER_DIGITS;
    } else if (c == '-' && n == 0) {
      number_entry[n++] = '-';
      limit = NUMBER_DIGITS + 1;  // the minus does not take a digit's place
    } else if (c >= '0' && c <= '9' && n < limit) {
      number_entry[n++] = static_cast<char>(c);
    }
    prompt_redraw(x, y, number_entry);
  }
  number_entry[c == CODE_QUIT ? 0 : n] = 0;
  swallow_enter();
  return entry_value(number_entry);
}

int ask_number(const char* question) {
  status_message = question;
  show_question();
  return prompt_number(entry_x(question), STATUS_Y);
}

char* ask_name(const char* question, char* buffer, NameCompletion complete) {
  status_message = question;
  show_question();
  return prompt_text(entry_x(question), STATUS_Y, buffer, complete);
}

// Polls the key states, redrawing every spin; it yields between spins so
// that waiting for the answer does not keep a processor busy.
int confirm_yes_no(const char* question) {
  char text[QUESTION_BYTES];
  std::snprintf(text, sizeof text, "%s: ARE YOU SURE? (Y/N)", question);
  return ask_yes_no(text);
}

int ask_yes_no(const char* question, QuestionOver over) {
  // A question wider than the screen goes on two lines, broken at the last
  // blank that fits, over the level view; the status line then shows it.
  char lines[2][STATUS_COLUMNS + 1] = {};
  const size_t length = std::strlen(question);
  size_t cut = length;
  if (length > STATUS_COLUMNS) {
    cut = STATUS_COLUMNS;
    while (cut > 0 && question[cut] != ' ') cut--;
    if (cut == 0) cut = STATUS_COLUMNS;
  }
  std::snprintf(lines[0], sizeof lines[0], "%.*s", static_cast<int>(cut), question);
  std::snprintf(lines[1], sizeof lines[1], "%s", question + cut + (question[cut] == ' '));
  const int two_lines = lines[1][0] != 0;
  set_status("%s", lines[two_lines]);
  if (over == OVER_FRAME) blit(double_buffer, saved_screen, 0, 0, 0, 0, FRAME_W, FRAME_H);
  int answer = 0;
  for (;;) {
    if (key_pressed_once(KEY_Y)) answer = ANSWER_YES;
    if (key_pressed_once(KEY_N) || keep_work_and_check_quit()) answer = ANSWER_NO;
    if (over == OVER_FRAME) {
      blit(saved_screen, double_buffer, 0, 0, 0, 0, FRAME_W, FRAME_H);
      rectfill(double_buffer, 0, STATUS_Y, FRAME_W - 1, FRAME_H - 1, 0);
    } else {
      draw_level_view(scroll_x);
      draw_actor_pool();
    }
    if (two_lines) {
      rectfill(double_buffer, 0, STATUS_Y - GLYPH_SIZE, FRAME_W - 1, STATUS_Y - 1, 0);
      draw_text(0, STATUS_Y - GLYPH_SIZE, lines[0]);
    }
    draw_text(0, STATUS_Y, status_message);
    platform->show_frame(double_buffer, AT_ONCE);
    if (answer) return answer;
    platform->idle();
  }
}

void clear_panel() { rectfill(double_buffer, PANEL_X, 0, FRAME_W - 1, FRAME_H - 1, 0); }

void show_status() {
  draw_text(0, STATUS_Y, status_message);
  platform->show_frame(double_buffer, AT_ONCE);
}

void show_question() {
  draw_level_view(scroll_x);
  show_status();
}

}  // namespace grimlot
