// The prompt line: every question the editor asks is asked on the status line.
#pragma once

#include <cstddef>

namespace grimlot {

constexpr int NAME_CHARS = 12;
constexpr int NUMBER_DIGITS = 5;
constexpr int NUMBER_ENTRY_BYTES = 7;
constexpr int ANSWER_YES = 1;  // the answers of confirm_yes_no
constexpr int ANSWER_NO = 2;

extern char number_entry[NUMBER_ENTRY_BYTES];

// Where a prompt's entry starts: one character cell after the question.
int entry_x(const char* question);

// What Tab does in a name prompt: it may change the name typed so far,
// `buffer` holding `*length` characters padded with spaces to NAME_CHARS.
using NameCompletion = void (*)(char* buffer, int* length);

// A file name of up to 12 characters, upper-cased as typed, into `buffer`
// (at least 13 bytes); Tab calls `complete` when given. Returns buffer.
char* prompt_text(int x, int y, char* buffer, NameCompletion complete = nullptr);
// A signed number of up to 5 digits; 0 when no digit was typed.
int prompt_number(int x, int y);
// The question on the status line over the level view, then its prompt
// one cell after it: a number as prompt_number reads it, or a name typed
// into `buffer` as prompt_text reads it.
int ask_number(const char* question);
char* ask_name(const char* question, char* buffer, NameCompletion complete = nullptr);
constexpr size_t STATUS_COLUMNS = 40;  // characters across the screen
constexpr int QUESTION_BYTES = 2 * STATUS_COLUMNS + 1;
// "QUESTION: ARE YOU SURE? (Y/N)"; 1 for yes (Y), 2 for no (N).
int confirm_yes_no(const char* question);
// The question as it stands, up to two lines of the screen wide, over the
// level view or over the frame in double_buffer (a list that asks keeps
// showing); 1 for yes (Y), 2 for no (N). The status line is left holding
// its last line.
enum QuestionOver { OVER_LEVEL_VIEW, OVER_FRAME };
int ask_yes_no(const char* question, QuestionOver over = OVER_LEVEL_VIEW);
void clear_panel();

// Level view, actors and status line, shown at once (no retrace wait).
void prompt_redraw(int x, int y, const char* entry);
// The status line drawn over the frame already in double_buffer, shown.
void show_status();
// The level view, then the status line, shown.
void show_question();

}  // namespace grimlot
