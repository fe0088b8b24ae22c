// Where the pointer is (F5): its column, row and tile and its x in pixels
// along the level, on a line above the status line, so that a place named
// by column and row (as check and diff name them) is found without
// counting tiles. Off at start-up, so the view is the game's.
#pragma once

namespace grimlot {

constexpr int POINTER_READOUT_Y = 184;  // the text line above the status line

// F5: the readout on or off, said on the status line.
void toggle_pointer_readout();
// "COL 12 ROW 5 TILE 37 X 200" for the pointer at frame point (x, y),
// "OFF THE LEVEL" where no cell of the level lies under it.
void draw_pointer_readout(int pointer_x, int pointer_y);

}  // namespace grimlot
