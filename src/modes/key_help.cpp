#include "modes/key_help.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "draw/font.h"
#include "modes/chooser_frame.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "shell/quit.h"

namespace grimlot {
namespace {

constexpr int BOX_LEFT = 4;
constexpr int BOX_TOP = 4;
constexpr int BOX_RIGHT = FRAME_W - 5;
constexpr int BOX_BOTTOM = FRAME_H - 5;
constexpr int TEXT_LEFT = 12;
constexpr int TEXT_RIGHT = 308;  // one pixel past the last text column
constexpr int TITLE_Y = 8;
constexpr int FIRST_LINE_Y = 20;
constexpr int LINES_PER_PAGE = 20;
constexpr int FOOTER_Y = 186;
// The key column is 13 cells wide; its texts wrap at 12 so that one blank
// cell always parts them from the description.
constexpr int KEY_CHARS = 12;
constexpr int DESCRIPTION_X = TEXT_LEFT + 13 * GLYPH_SIZE;
constexpr int DESCRIPTION_CHARS = (TEXT_RIGHT - DESCRIPTION_X) / GLYPH_SIZE;
constexpr int PIECE_BYTES = 40;  // one text line of the frame and a terminator
constexpr const char* FOOTER = "PGUP/PGDN: PAGE  ESC/F1/ENTER: CLOSE";

int lines_of(const char* text, int width) {
  char piece[PIECE_BYTES];
  int lines = 0;
  while (*text) {
    text = next_text_line(text, width, piece);
    lines++;
  }
  return lines;
}

// Draws `text` wrapped from (x, y) downwards, when `draw` is set.
void draw_wrapped(int x, int y, const char* text, int width, int draw) {
  char piece[PIECE_BYTES];
  while (*text) {
    text = next_text_line(text, width, piece);
    if (draw) draw_text(x, y, piece);
    y += GLYPH_SIZE;
  }
}

void shift_text(const KeyHelpRow& row, char* text, int size) {
  if (row.with_shift[0])
    std::snprintf(text, size, "Shift: %s", row.with_shift);
  else
    text[0] = '\0';
}

int line_y(int line) { return FIRST_LINE_Y + line * GLYPH_SIZE; }

void draw_heading(int line, const char* group) {
  char text[PIECE_BYTES];
  next_text_line(group, DESCRIPTION_CHARS, text);
  draw_highlight(BOX_LEFT + 4, line_y(line) - 1, BOX_RIGHT - 4, line_y(line) + GLYPH_SIZE - 1);
  draw_text(TEXT_LEFT, line_y(line), text);
}

// Lays the rows out on pages: a group starts with its heading, after one
// blank line unless it starts a page; a row is never split between pages,
// and a page that goes on with a group repeats its heading; a row marked so
// starts a page. Draws the rows
// of page `shown` (none when it is -1) and returns the number of pages.
int lay_out_pages(const KeyHelpTable& table, int shown) {
  int page = 0;
  int line = 0;
  const char* group = nullptr;
  for (int i = 0; i < table.count; i++) {
    const KeyHelpRow& row = table.rows[i];
    char shift[PIECE_BYTES * 2];
    shift_text(row, shift, sizeof shift);
    const int plain_lines = lines_of(row.plain, DESCRIPTION_CHARS);
    const int height = std::max(lines_of(row.key, KEY_CHARS), plain_lines + lines_of(shift, DESCRIPTION_CHARS));
    const int new_group = !group || std::strcmp(group, row.group) != 0;
    const int heading_lines = new_group ? (line > 0 ? 2 : 1) : 0;
    if (line > 0 && (row.starts_page || line + heading_lines + height > LINES_PER_PAGE)) {
      page++;
      line = 0;
    }
    if (line == 0 || new_group) {
      if (line > 0) line++;
      if (page == shown) draw_heading(line, row.group);
      line++;
    }
    group = row.group;
    const int draw = page == shown;
    draw_wrapped(TEXT_LEFT, line_y(line), row.key, KEY_CHARS, draw);
    draw_wrapped(DESCRIPTION_X, line_y(line), row.plain, DESCRIPTION_CHARS, draw);
    draw_wrapped(DESCRIPTION_X, line_y(line + plain_lines), shift, DESCRIPTION_CHARS, draw);
    line += height;
  }
  return page + 1;
}

void draw_help_page(const KeyHelpTable& table, int page, int pages) {
  restore_caller_picture();
  draw_chooser_box(BOX_LEFT, BOX_TOP, BOX_RIGHT, BOX_BOTTOM);
  draw_text(TEXT_LEFT, TITLE_Y, table.title);
  char page_text[PIECE_BYTES];
  std::snprintf(page_text, sizeof page_text, "PAGE %d/%d", page + 1, pages);
  draw_text(TEXT_RIGHT - static_cast<int>(std::strlen(page_text)) * GLYPH_SIZE, TITLE_Y, page_text);
  lay_out_pages(table, page);
  draw_text(TEXT_LEFT, FOOTER_Y, FOOTER);
}

// Both keys of a pair are tested, so neither keeps a press for a later pass.
int either_pressed_once(int a, int b) {
  const int first = key_pressed_once(a);
  const int second = key_pressed_once(b);
  return first || second;
}

}  // namespace

void show_key_help() { show_key_table(MAIN_KEY_HELP); }

void show_key_table(const KeyHelpTable& table) {
  freeze_caller_picture();
  const int pages = lay_out_pages(table, -1);
  int page = 0;
  // A page stays as drawn until another is turned to: a designer reading
  // it costs no drawing.
  int drawn_page = -1;
  for (;;) {
    if (key_pressed_once(KEY_ESC) || key_pressed_once(KEY_F1) || either_pressed_once(KEY_ENTER, KEY_ENTER_PAD) ||
        keep_work_and_check_quit())
      break;
    if (either_pressed_once(KEY_DOWN, KEY_PGDN)) page = std::min(page + 1, pages - 1);
    if (either_pressed_once(KEY_UP, KEY_PGUP)) page = std::max(page - 1, 0);
    if (page != drawn_page) draw_help_page(table, page, pages);
    drawn_page = page;
    platform->show_frame(double_buffer, WAIT_FOR_RETRACE);
  }
  restore_caller_picture();
}

}  // namespace grimlot
