// The level view renderer: tiles in their draw modes over the parallax
// background, written straight into the rows of the view's bitmap.
#pragma once

#include <allegro.h>

#include "draw/view.h"
#include "level/level.h"

namespace grimlot {

// Columns 0..view.width-1 of rows 0..199 of `lvl`, over the background at
// its scroll rate; the other columns keep what was there.
void draw_level_view(const Level& lvl, const View& view);
// The same over another background: screen column 0 shows its column
// `background_x` (nullptr shows black where the background would show).
void draw_level_view(const Level& lvl, const View& view, const BITMAP* background, int background_x);
// Tile t masked (colour 0 skipped) with its top-left pixel at (x, y).
void draw_tile(BITMAP* target, int x, int y, int t);
// The background column that screen column 0 shows.
int background_offset(int scroll_x, int scroll_rate, int background_width);

}  // namespace grimlot
