/*
 * Shows the whole level reduced and cut into stacked bands, and moves the view to where the user
 * clicks. show_overview fixes one layout and draws the level once into an off-screen bitmap; each
 * pass of its loop then reads the input, scrolls, finds the level x under the pointer and copies
 * the picture to the frame with outlines and texts on top. place_x turns a level x into a band and
 * picture column and overview_x_at goes the other way, so both must follow the same scale, pitch
 * and left margin.
 */
#include "modes/overview.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>

#include "draw/reduced_tiles.h"
#include "level/level.h"
#include "level/tileset.h"
#include "modes/chooser_frame.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "shell/quit.h"
#include "shell/window_title.h"

namespace grimlot {
namespace {

constexpr int TITLE_Y = 11;
constexpr int INFO_Y = 170;
constexpr int HINT_Y = 180;
constexpr int TEXT_BYTES = 64;
constexpr int TRIGGER_MARK_COLOUR = 2;  // the pointer's second colour, bright beside the tiles
constexpr int THING_MARK_COLOUR = 1;
constexpr int LEVEL_BACKDROP_COLOUR = 0;
constexpr int MIN_THING_MARK = 2;
constexpr const char* HINT = "CLICK: GO THERE   WHEEL, PGUP/PGDN: SCROLL   ESC/V: CLOSE";

int band_height(const OverviewLayout& layout) { return layout.rows * layout.scale; }

// Where level pixel x lands in the picture: its band and the column in it.
void place_x(const OverviewLayout& layout, int level_x, int* band, int* picture_x) {
  // With 75 columns a band at scale 4, column 80 falls in band 1 at its column 5, so it starts 20
  // pixels right of left; the pixel inside the block adds up to 3 more.
  const int column = level_x / BLOCK_SIZE;
  *band = column / layout.band_columns;
  *picture_x =
      layout.left + (column % layout.band_columns) * layout.scale + level_x % BLOCK_SIZE * layout.scale / BLOCK_SIZE;
}

int band_top(const OverviewLayout& layout, int band) { return band * layout.band_pitch + OVERVIEW_MARK_GAP; }

int shown_bands(const OverviewLayout& layout) { return std::max(1, OVERVIEW_AREA_H / layout.band_pitch); }

// Only whole bands show, so the last one is never cut off at the bottom.
int shown_height(const OverviewLayout& layout) {
  return std::min(shown_bands(layout) * layout.band_pitch, OVERVIEW_AREA_H);
}

// The tiles of every band, the trigger points' ticks above them and the
// things' dots, drawn once when the overview opens.
void draw_picture(BITMAP* picture, const OverviewLayout& layout) {
  clear_to_color(picture, CHOOSER_BOX_COLOUR);
  const uint8_t* colours = reduced_tile_colours(tile_set, level_palette);
  for (int band = 0; band < layout.bands; band++) {
    const int first = band * layout.band_columns;
    // The last band takes what is left: 100 cells in bands of 75 give 75 and then 25.
    const int columns = std::min(layout.band_columns, static_cast<int>(level.length) - first);
    const int top = band_top(layout, band);
    rectfill(picture, layout.left, top, layout.left + columns * layout.scale - 1, top + band_height(layout) - 1,
             LEVEL_BACKDROP_COLOUR);
    // Starting `first` cells into the top row shifts every row by the same amount, because the row
    // length handed over is still the whole level's.
    draw_reduced_cells(picture, layout.left, top, layout.scale, level.tiles + first, level.length, columns, layout.rows,
                       colours);
  }
  for (const TriggerPoint& t : level.trigger_points) {
    if (t.x == FREE_TRIGGER_X || t.x < 0 || t.x >= level.length * BLOCK_SIZE) continue;
    int band, x;
    place_x(layout, t.x, &band, &x);
    // The tick fills the lower three of the gap's four pixels and stays clear of the band above.
    vline(picture, x, band_top(layout, band) - OVERVIEW_MARK_GAP + 1, band_top(layout, band) - 1, TRIGGER_MARK_COLOUR);
  }
  const int mark = std::max(MIN_THING_MARK, layout.scale);
  for (int i = 0; i < level.thing_count && i < THING_SLOTS; i++) {
    const Thing& thing = level.things[i];
    if (thing.type == 0 || thing.x < 0 || thing.x >= level.length * BLOCK_SIZE) continue;
    int band, x;
    place_x(layout, thing.x, &band, &x);
    // A thing is drawn at y plus z; held to the level's rows, its dot stays with its own band even
    // when it is high in the air.
    const int screen_y = std::clamp(thing.y + thing.z, 0, layout.rows * BLOCK_SIZE - 1);
    const int y = band_top(layout, band) + screen_y * layout.scale / BLOCK_SIZE;
    rectfill(picture, x - mark / 2, y - mark / 2, x - mark / 2 + mark - 1, y - mark / 2 + mark - 1, THING_MARK_COLOUR);
  }
}

// The part of the level a view scrolled to `view_x` shows, outlined band
// by band.
void outline_view(const OverviewLayout& layout, int top, int view_x, int colour) {
  const int last_x = std::min(view_x + view_width(), static_cast<int>(level.length) * BLOCK_SIZE) - 1;
  // Each pass outlines the stretch in one band and goes on at the next band's first pixel, so a
  // view across a band's end gets a box in each.
  for (int x = view_x; x <= last_x;) {
    int band, from, to, ignored;
    place_x(layout, x, &band, &from);
    const int band_end = std::min((band + 1) * layout.band_columns * BLOCK_SIZE - 1, last_x);
    place_x(layout, band_end, &ignored, &to);
    const int y = OVERVIEW_AREA_TOP + band_top(layout, band) - top;
    const int bottom = std::min(y + band_height(layout), OVERVIEW_AREA_TOP + shown_height(layout) - 1);
    if (y - 1 >= OVERVIEW_AREA_TOP && y < OVERVIEW_AREA_TOP + shown_height(layout))
      rect(double_buffer, OVERVIEW_AREA_LEFT + from - 1, y - 1, OVERVIEW_AREA_LEFT + to + 1, bottom, colour);
    x = band_end + 1;
  }
}

void draw_overview(BITMAP* picture, const OverviewLayout& layout, int top, int hover_x) {
  restore_caller_picture();
  draw_full_chooser_box();
  blit(picture, double_buffer, 0, top, OVERVIEW_AREA_LEFT, OVERVIEW_AREA_TOP, OVERVIEW_AREA_W,
       std::min(shown_height(layout), picture->h - top));
  // The current view is outlined second, so its colour wins where the two meet.
  if (hover_x != -1) outline_view(layout, top, view_centred_on(hover_x), CHOOSER_BORDER_COLOUR);
  outline_view(layout, top, scroll_x, CHOOSER_HIGHLIGHT_COLOUR);
  char text[TEXT_BYTES];
  std::snprintf(text, sizeof text, "%s: %d BLOCKS (%d PIXELS)", map_name[0] ? map_name : UNNAMED_MAP_TITLE,
                static_cast<int>(level.length), static_cast<int>(level.length) * BLOCK_SIZE);
  draw_datafile_text_centre(FRAME_W / 2, TITLE_Y, text);
  if (hover_x != -1) {
    std::snprintf(text, sizeof text, "X %d", view_centred_on(hover_x));  // where a click puts the view
    draw_datafile_text(OVERVIEW_AREA_LEFT, INFO_Y, text);
  }
  if (layout.bands * layout.band_pitch > OVERVIEW_AREA_H) {
    const int last_band = std::min(layout.bands, top / layout.band_pitch + shown_bands(layout));
    std::snprintf(text, sizeof text, "BANDS %d-%d OF %d", top / layout.band_pitch + 1, last_band, layout.bands);
    draw_datafile_text(FRAME_W / 2, INFO_Y, text);
  }
  draw_datafile_text_centre(FRAME_W / 2, HINT_Y, HINT);
}

// The picture scrolls a band at a time, until its last band shows.
int top_of_band(const OverviewLayout& layout, int band) {
  return std::clamp(band, 0, std::max(0, layout.bands - shown_bands(layout))) * layout.band_pitch;
}

// top is a multiple of the pitch, so the division gives back the first band shown; wheel and page
// keys add up before the limit is applied.
int scrolled(const OverviewLayout& layout, int top) {
  int band = top / layout.band_pitch - wheel_turned();
  if (key_pressed_once(KEY_PGUP)) band -= shown_bands(layout);
  if (key_pressed_once(KEY_PGDN)) band += shown_bands(layout);
  return top_of_band(layout, band);
}

}  // namespace

OverviewLayout lay_out_overview() {
  OverviewLayout layout{};
  layout.rows = level.rows;
  // For 300 columns and 12 rows, scale 4 needs 4 bands of pitch 52, 208 pixels, which is too tall;
  // scale 3 needs 3 of pitch 40, 120 pixels, and ends the search. When nothing fits, the values
  // for scale 1 remain and the picture scrolls.
  for (int scale = OVERVIEW_MAX_SCALE; scale >= 1; scale--) {
    layout.scale = scale;
    layout.band_columns = OVERVIEW_AREA_W / scale;
    layout.bands = (level.length + layout.band_columns - 1) / layout.band_columns;
    layout.band_pitch = OVERVIEW_MARK_GAP + band_height(layout);
    if (layout.bands * layout.band_pitch <= OVERVIEW_AREA_H) break;
  }
  const int widest = std::min(static_cast<int>(level.length), layout.band_columns) * layout.scale;
  layout.left = (OVERVIEW_AREA_W - widest) / 2;
  return layout;
}

int overview_x_at(const OverviewLayout& layout, int top, int x, int y) {
  const int px = x - OVERVIEW_AREA_LEFT - layout.left;
  const int py = y - OVERVIEW_AREA_TOP + top;
  // Negative offsets are refused before any division, which would round small ones to zero and
  // report the first column.
  if (px < 0 || y < OVERVIEW_AREA_TOP || y >= OVERVIEW_AREA_TOP + shown_height(layout)) return -1;
  const int band = py / layout.band_pitch;
  const int in_band = py % layout.band_pitch - OVERVIEW_MARK_GAP;
  if (band >= layout.bands || in_band < 0 || in_band >= band_height(layout)) return -1;
  const int column_in_band = px / layout.scale;
  const int column = band * layout.band_columns + column_in_band;
  // At scale 8 the 37 columns cover 296 of the 300 pixels; without the first test the strip beyond
  // them would count as the next band's start.
  if (column_in_band >= layout.band_columns || column >= level.length) return -1;
  return column * BLOCK_SIZE + px % layout.scale * BLOCK_SIZE / layout.scale;
}

int view_centred_on(int level_x) { return std::clamp(level_x - view_width() / 2, 0, max_scroll()); }

// A jump completes when the button comes up, so the click that chose the
// place cannot also paint it; a click beside the level is waited out and
// ignored, as a button held on entry is.
void show_overview() {
  freeze_caller_picture();
  const OverviewLayout layout = lay_out_overview();
  // 8-bit like every frame, whatever depth the window has.
  BITMAP* picture = create_bitmap_ex(8, OVERVIEW_AREA_W, std::max(layout.bands * layout.band_pitch, OVERVIEW_AREA_H));
  if (!picture) {
    restore_caller_picture();
    status_message = "NO MEMORY FOR THE OVERVIEW.";
    return;
  }
  draw_picture(picture, layout);
  // It opens with the view's band in sight.
  int view_band, ignored;
  // The level's last pixel is the limit, so the band found exists even if the view starts past the
  // end.
  place_x(layout, std::min(scroll_x, static_cast<int>(level.length) * BLOCK_SIZE - 1), &view_band, &ignored);
  int top = top_of_band(layout, view_band);
  int hover_x = -1;
  for (;;) {
    if (key_pressed_once(KEY_ESC) || key_pressed_once(KEY_V) || keep_work_and_check_quit()) break;
    if (platform->mouse_buttons() & 1) {
      while ((platform->mouse_buttons() & 1) && !keep_work_and_check_quit()) platform->idle();
      // hover_x comes from the last frame drawn, so the jump goes where the outline stood at the
      // press; before the first frame it is still -1.
      if (hover_x != -1) {
        scroll_x = view_centred_on(hover_x);
        break;
      }
    }
    // Scrolling comes before the pointer lookup, so hover_x matches the picture drawn in this
    // pass.
    top = scrolled(layout, top);
    const int mx = platform->mouse_x();
    const int my = platform->mouse_y();
    hover_x = overview_x_at(layout, top, mx, my);
    draw_overview(picture, layout, top, hover_x);
    show_chooser_frame(mx, my);
  }
  destroy_bitmap(picture);
  restore_caller_picture();
}

}  // namespace grimlot
