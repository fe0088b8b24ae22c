// C, B and their Shift forms: change or show the tile set and the background.
#pragma once

namespace grimlot {

// Asks for a tile set image and loads its tiles and draw modes. The level
// keeps naming the tiles it shows: on a cancel, a missing file or an image
// that cannot be used, the previous name stays.
void change_tile_set();
void show_tile_set();
// As change_tile_set, for the background; the tiles and their modes are
// never touched.
void change_background();
void show_background();

}  // namespace grimlot
