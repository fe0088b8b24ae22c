// The mouse list chooser: a framed list of names over the caller's frame,
// the name under the pointer highlighted; its two instances, the entrance
// types of an enemy and the level's music.
#pragma once

#include "level/game_tables.h"
#include "modes/chooser_frame.h"

namespace grimlot {

struct ListChooser {
  const char* title;
  const char* const* names;
  int count;
  int columns;
  int rows;  // per column
  int column_width;
  int margin;
  PickOn pick;
};

constexpr ListChooser entrance_chooser = {
    "CHOOSE ENTRANCE TYPE", entrance_names, ENTRANCE_COUNT, 1, ENTRANCE_COUNT, 124, 8, PickOn::PRESS};
constexpr ListChooser music_chooser = {"CHOOSE MUSIC", music_names, MUSIC_COUNT, 1,
                                       MUSIC_COUNT,    86,          8,           PickOn::RELEASE};

// Where a chooser stands for the current view_width.
struct ListLayout {
  int box_left, box_top, box_right, box_bottom;
  int list_x, list_y;
  int pick_bottom;  // first row below the pickable list
};

ListLayout list_layout(const ListChooser& chooser);
// The index of the name under the pointer, or -1.
int list_pick(const ListChooser& chooser, const ListLayout& layout, int mouse_x, int mouse_y);

// One pass of the chooser over the caller's picture: the box, the title,
// the names and the highlight of `choice` (-1: none).
void draw_list(const ListChooser& chooser, const ListLayout& layout, int choice);

// The index of the name clicked, or -1 on Esc. Leaves double_buffer as it
// found it.
int list_chooser(const ListChooser& chooser);
// 0..12 or -1; sets no message.
int choose_entrance();
// 0..8 or -1, with the status message of the pick or the cancel.
int choose_music();

}  // namespace grimlot
