// The level view renderer: tiles in their draw modes over the parallax
// background, written straight into the rows of double_buffer.
#pragma once

namespace grimlot {

// Columns 0..319, whatever view_width says.
void draw_level_view_full(int scroll_x);
// Columns 0..view_width-1; the panel columns keep what the last frame drew.
void draw_level_view(int scroll_x);
// Tile t masked (colour 0 skipped) with its top-left pixel at (x, y).
void draw_tile(int x, int y, int t);
// The background column that screen column 0 shows.
int background_offset(int scroll_x, int scroll_rate, int background_width);

}  // namespace grimlot
