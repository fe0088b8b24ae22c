// Where a drawing goes: the bitmap it is written into, the level x that its
// column 0 shows, and how many columns from 0 are the view (the rest, if
// any, is the editor's side panel).
#pragma once

#include <allegro.h>

#include "platform/frame.h"

namespace grimlot {

struct View {
  BITMAP* target;
  int scroll_x;
  int width;
};

}  // namespace grimlot
