// The level overview (V): the whole level scaled down in the window,
// wrapped into bands one under the other, with the view's part outlined,
// the trigger points and the things marked; a click moves the view there.
#pragma once

namespace grimlot {

// How the overview lays the level out: `scale` pixels a cell, bands of
// `band_columns` cells `band_pitch` pixels apart, the first band's cells
// from (`left`, its top + OVERVIEW_MARK_GAP) in the picture that starts at
// (OVERVIEW_AREA_LEFT, OVERVIEW_AREA_TOP).
struct OverviewLayout {
  int scale;
  int band_columns;
  int bands;
  int band_pitch;
  int rows;
  int left;
};

constexpr int OVERVIEW_AREA_LEFT = 10;
constexpr int OVERVIEW_AREA_TOP = 20;
constexpr int OVERVIEW_AREA_W = 300;
constexpr int OVERVIEW_AREA_H = 146;
constexpr int OVERVIEW_MARK_GAP = 4;  // above each band, where the trigger points are marked
constexpr int OVERVIEW_MAX_SCALE = 8;

// The largest scale at which the whole level fits without scrolling, or 1.
OverviewLayout lay_out_overview();
// The level x under window pixel (x, y) with the picture scrolled by
// `top` pixels; -1 off the level's cells.
int overview_x_at(const OverviewLayout& layout, int top, int x, int y);
// The view's scroll_x that shows level x in its middle, within the level.
int view_centred_on(int level_x);

// Runs until a click (the view moves, once the button is up), Esc or V.
void show_overview();

}  // namespace grimlot
