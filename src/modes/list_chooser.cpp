/*
 * Shows a list of names in a box centred in the view and turns the pointer's position into an
 * index. A layout is worked out from the chooser's sizes, and drawing and hit testing both use it,
 * so the highlighted name is the one a click would pick. The names fill a column from top to
 * bottom before the next begins.
 */
#include "modes/list_chooser.h"

#include <allegro.h>

#include "modes/chooser_frame.h"
#include "platform/platform.h"
#include "shell/editor_state.h"

namespace grimlot {
namespace {

constexpr int BOX_PADDING = 8;        // beside the list, right of the margin
constexpr int TITLE_DROP = 8;         // title below the box top
constexpr int LIST_DROP = 20;         // first name below the box top
constexpr int BOX_EXTRA_HEIGHT = 16;  // the box is this much taller than the list and two rows
constexpr int PICK_MARGIN = 8;        // rows above the box bottom that pick nothing

}  // namespace

void draw_list(const ListChooser& chooser, const ListLayout& layout, int choice) {
  draw_chooser_box(layout.box_left, layout.box_top, layout.box_right, layout.box_bottom);
  if (choice >= 0) {
    const int col = choice / chooser.rows;
    const int row = choice % chooser.rows;
    const int top = layout.list_y + DATAFILE_ROW_HEIGHT * row;
    draw_highlight(layout.list_x + col * chooser.column_width, top,
                   layout.list_x + (col + 1) * chooser.column_width - 1, top + DATAFILE_ROW_HEIGHT - 1);
  }
  // Title and names are drawn after the highlight, so they lie on top of it.
  draw_datafile_text_centre(view_width() / 2, layout.box_top + TITLE_DROP, chooser.title);
  for (int i = 0; i < chooser.count; i++)
    draw_datafile_text(layout.list_x + (i / chooser.rows) * chooser.column_width,
                       layout.list_y + DATAFILE_ROW_HEIGHT * (i % chooser.rows), chooser.names[i]);
}

ListLayout list_layout(const ListChooser& c) {
  ListLayout l;
  const int list_height = (c.rows + 2) * DATAFILE_ROW_HEIGHT;
  l.box_left = (view_width() - (c.columns * c.column_width + c.margin + BOX_PADDING)) / 2;
  l.list_x = l.box_left + c.margin;
  // Right and bottom edges are inclusive, hence the - 1: the music list is 8 + 86 + 8 = 102 pixels
  // wide and ends at box_left + 101.
  l.box_right = l.list_x + c.columns * c.column_width + BOX_PADDING - 1;
  l.box_top = (FRAME_H - (list_height + BOX_EXTRA_HEIGHT)) / 2;
  l.list_y = l.box_top + LIST_DROP;
  l.box_bottom = l.box_top + list_height + BOX_EXTRA_HEIGHT - 1;
  l.pick_bottom = l.box_bottom - PICK_MARGIN;
  return l;
}

int list_pick(const ListChooser& c, const ListLayout& l, int mouse_x, int mouse_y) {
  // Tested before dividing, as -5 / 86 is 0 and would count as the first column.
  if (mouse_x < l.list_x || mouse_y < l.list_y || mouse_y >= l.pick_bottom) return -1;
  const int col = (mouse_x - l.list_x) / c.column_width;
  const int row = (mouse_y - l.list_y) / DATAFILE_ROW_HEIGHT;
  const int i = col * c.rows + row;
  // This also catches a pointer right of the list: 90 pixels into the music list is column 1, so
  // the index is at least 9, past the last name.
  return i < c.count ? i : -1;
}

int list_chooser(const ListChooser& chooser) {
  const ListLayout layout = list_layout(chooser);
  return run_chooser({[&](int mx, int my) {
                        const int choice = list_pick(chooser, layout, mx, my);
                        draw_list(chooser, layout, choice);
                        return choice;
                      },
                      chooser.pick});
}

int choose_entrance() { return list_chooser(entrance_chooser); }

int choose_music() {
  const int choice = list_chooser(music_chooser);
  // The cancel is sorted out first, since -1 must not index music_names.
  if (choice < 0)
    status_message = "CHOOSE MUSIC CANCELLED.";
  else
    set_status("MUSIC IS \"%s\".", music_names[choice]);
  return choice;
}

}  // namespace grimlot
