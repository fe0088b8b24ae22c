// The editing pass's side panel and the current tile it shows, shared with
// the tile pattern tool, which draws the same panel and steps the same tile.
#pragma once

namespace grimlot {

// What the panel shows under "CURR" in place of the current tile while
// `shown` says so: the brush the loop's tile gestures hold. The loop hands
// it down at start-up; until then the panel shows the tile.
struct CurrentPicture {
  int (*shown)();
  void (*draw)();
};
void set_current_picture(CurrentPicture picture);

// Up and Down step current_tile; `steps_of_ten` makes each step 10 tiles.
void select_tile_with_arrow_keys(int steps_of_ten);
// The side panel with the current tile, the position readout and the
// status line.
void draw_side_panel();

}  // namespace grimlot
