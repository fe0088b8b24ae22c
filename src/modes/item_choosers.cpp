#include "modes/item_choosers.h"

#include <allegro.h>

#include <cstddef>
#include <cstdio>

#include "draw/actors.h"
#include "level/level.h"
#include "level/sprite_frames.h"
#include "modes/chooser_frame.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"

namespace grimlot {
namespace {

// The titles and the preview stand left of the grid.
constexpr int TITLE_X = 39;
constexpr int TITLE_Y = 150;
constexpr int SECOND_TITLE_Y = 156;
constexpr int PREVIEW_X = 39;  // from scroll_x
constexpr int PREVIEW_Y = 135;
constexpr int ENTRY_TEXT_BYTES = 16;

// Entries fill the grid column by column from (left, top), one per row.
struct ChooserGrid {
  int left;
  int top;
  int column_width;
  int rows;  // entries per column
  int entries;
};

constexpr ChooserGrid ITEM_GRID = {70, 16, 58, 28, ITEM_KINDS};
constexpr ChooserGrid PALETTE_GRID = {70, 16, 29, 25, REMAP_PALETTES};

int column_left(const ChooserGrid& grid, int n) { return grid.left + grid.column_width * (n / grid.rows); }
int row_top(const ChooserGrid& grid, int n) { return grid.top + DATAFILE_ROW_HEIGHT * (n % grid.rows); }

// The entry under the pointer, or -1. Only the band of rows that the
// columns fill is considered, so a pointer below the last row takes nothing.
int entry_under(const ChooserGrid& grid, int x, int y) {
  if (x < grid.left || y < grid.top || y >= grid.top + grid.rows * DATAFILE_ROW_HEIGHT) return -1;
  const int n = grid.rows * ((x - grid.left) / grid.column_width) + (y - grid.top) / DATAFILE_ROW_HEIGHT;
  return n < grid.entries ? n : -1;
}

struct GridChooser {
  ChooserGrid grid;
  const char* title;
  const char* second_title;  // nullptr: one title line
  void (*entry_text)(int n, char* text, size_t size);
  // Gives the preview what it shows for the entry under the pointer (-1
  // for none), then draws it.
  void (*show_preview)(Actor* preview, int hover);
};

// One pass of either chooser; the entry under the pointer, or -1.
int draw_grid_chooser(const GridChooser& chooser, Actor* preview, int mx, int my) {
  const ChooserGrid& grid = chooser.grid;
  draw_full_chooser_box();
  const int hover = entry_under(grid, mx, my);
  if (hover != -1)
    draw_highlight(column_left(grid, hover), row_top(grid, hover), column_left(grid, hover) + grid.column_width - 1,
                   row_top(grid, hover) + DATAFILE_ROW_HEIGHT - 1);
  chooser.show_preview(preview, hover);
  draw_datafile_text_centre(TITLE_X, TITLE_Y, chooser.title);
  if (chooser.second_title) draw_datafile_text_centre(TITLE_X, SECOND_TITLE_Y, chooser.second_title);
  char text[ENTRY_TEXT_BYTES];
  for (int n = 0; n < grid.entries; n++) {
    chooser.entry_text(n, text, sizeof text);
    draw_datafile_text(column_left(grid, n), row_top(grid, n), text);
  }
  return hover;
}

// A button still held from the chooser before picks on the second pass.
int run_grid_chooser(const GridChooser& chooser, Actor* preview) {
  return run_chooser({[&](int mx, int my) { return draw_grid_chooser(chooser, preview, mx, my); }, PickOn::PRESS});
}

void item_name_text(int n, char* text, size_t size) { std::snprintf(text, size, "%s", item_table[n].name); }
void palette_number_text(int n, char* text, size_t size) { std::snprintf(text, size, "%d", n); }

// The item under the pointer in its own colours; nothing for "NOTHING" or
// when no item is under the pointer.
void show_item_preview(Actor* preview, int hover) {
  preview->frame = item_frame(hover);
  draw_actor_plain(preview);
}

// The thing's sprite in the palette under the pointer, or palette 0.
void show_palette_preview(Actor* preview, int hover) {
  preview->palette = static_cast<uint8_t>(hover == -1 ? 0 : hover);
  draw_actor(preview);
}

Actor fresh_preview() {
  Actor preview{};
  init_actor(&preview);
  preview.flip = 0;
  place_actor(&preview, scroll_x + PREVIEW_X, PREVIEW_Y, 0);
  return preview;
}

}  // namespace

int choose_item(int role) {
  const GridChooser chooser = {ITEM_GRID, "CHOOSE ITEM", role == ITEM_ROLE_TYPE ? "TYPE" : "CONTENTS", item_name_text,
                               show_item_preview};
  Actor preview = fresh_preview();
  return run_grid_chooser(chooser, &preview);
}

int choose_palette(int type) {
  const GridChooser chooser = {PALETTE_GRID, "CHOOSE PALETTE", nullptr, palette_number_text, show_palette_preview};
  Actor preview = fresh_preview();
  // A type from outside the item table has no sprite: no preview.
  preview.frame = item_frame(type);
  return run_grid_chooser(chooser, &preview);
}

}  // namespace grimlot
