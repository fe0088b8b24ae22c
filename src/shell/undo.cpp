#include "shell/undo.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <set>

#include "level/level.h"
#include "level/level_delta.h"
#include "level/tileset.h"
#include "shell/editor_state.h"
#include "shell/unsaved_work.h"

namespace grimlot {
namespace {

// The tile set's pixels and draw modes with the palette its image brought.
struct TileImages {
  TileSet tiles;
  PALETTE palette;
};
using TileImagesRef = std::shared_ptr<const TileImages>;

struct Step {
  const char* name;
  LevelDelta level;
  TileImagesRef tiles_before;  // both empty when the step left the tile set alone
  TileImagesRef tiles_after;
  int background_changed;
  BITMAP* background_before;
  BITMAP* background_after;
  int map_name_changed;  // a load or next scene names the level anew
  char map_name_before[MAP_NAME_BYTES];
  char map_name_after[MAP_NAME_BYTES];
  int scroll_before;
  int scroll_after;
};

struct Pending {
  int open;
  int stroke;  // 1: the open change is a paint stroke
  Level level;
  TileImagesRef tiles;
  BITMAP* background;
  char map_name[MAP_NAME_BYTES];
  int scroll;
};

std::deque<Step> steps;
size_t applied = 0;  // steps[0 .. applied - 1] are in the level now
Pending pending;
// The tile set as last seen, shared by every step that saw it unchanged.
TileImagesRef tiles_seen;

TileImagesRef tiles_now() {
  if (!tiles_seen || std::memcmp(&tiles_seen->tiles, &tile_set, sizeof tile_set) != 0 ||
      std::memcmp(tiles_seen->palette, level_palette, sizeof(PALETTE)) != 0) {
    auto images = std::make_shared<TileImages>();
    images->tiles = tile_set;
    std::memcpy(images->palette, level_palette, sizeof(PALETTE));
    tiles_seen = images;
  }
  return tiles_seen;
}

size_t image_bytes(const BITMAP* image) { return image ? sizeof(BITMAP) + image->w * image->h : 0; }

// Neighbouring steps share the images between them, so each image counts once.
size_t history_memory() {
  size_t bytes = 0;
  std::set<const TileImages*> tile_sets;
  std::set<const BITMAP*> backgrounds;
  for (const Step& s : steps) {
    bytes += sizeof s + level_delta_bytes(s.level);
    if (s.tiles_before) {
      tile_sets.insert(s.tiles_before.get());
      tile_sets.insert(s.tiles_after.get());
    }
    if (s.background_changed) {
      backgrounds.insert(s.background_before);
      backgrounds.insert(s.background_after);
    }
  }
  bytes += tile_sets.size() * sizeof(TileImages);
  for (const BITMAP* image : backgrounds) bytes += image_bytes(image);
  return bytes;
}

void release_step(const Step& s) {
  if (!s.background_changed) return;
  release_background(s.background_before);
  release_background(s.background_after);
}

void drop_redo_steps() {
  while (steps.size() > applied) {
    release_step(steps.back());
    steps.pop_back();
  }
}

// The oldest steps go first, while there are too many or they hold too
// much; the newest step always stays.
void keep_within_bounds() {
  while (steps.size() > 1 && (steps.size() > UNDO_STEPS || history_memory() > UNDO_MEMORY_BYTES)) {
    release_step(steps.front());
    steps.pop_front();
    applied--;
  }
}

void record_step(const UndoStep& step) {
  const TileImagesRef tiles_after = tiles_now();
  const int tiles_changed = tiles_after != pending.tiles;
  const int background_changed = background_image != pending.background;
  if (!tiles_changed && !background_changed && same_level(pending.level, level)) return;

  drop_redo_steps();
  Step s{};
  s.name = step.name;
  s.level = make_level_delta(pending.level, level);
  if (tiles_changed) {
    s.tiles_before = pending.tiles;
    s.tiles_after = tiles_after;
  }
  s.background_changed = background_changed;
  if (background_changed) {
    s.background_before = pending.background;
    s.background_after = background_image;
    hold_background(s.background_before);
    hold_background(s.background_after);
  }
  s.map_name_changed = std::strcmp(pending.map_name, map_name) != 0;
  std::memcpy(s.map_name_before, pending.map_name, MAP_NAME_BYTES);
  std::memcpy(s.map_name_after, map_name, MAP_NAME_BYTES);
  s.scroll_before = pending.scroll;
  s.scroll_after = scroll_x;
  steps.push_back(std::move(s));
  applied++;
  keep_within_bounds();
  note_level_changed();
}

// A stroke still open when something else begins is a step of its own.
void close_stroke() {
  if (pending.open && pending.stroke) end_change(PAINT_STEP);
}

void cancel_change() {
  if (!pending.open) return;
  pending.open = 0;
  release_background(pending.background);
  pending.tiles.reset();
}

// Puts the level, its images and the map name as they were on one side of
// the step, and the view where the step shows.
void restore(const Step& s, int to_after) {
  apply_level_delta(level, s.level, to_after);
  if (s.tiles_before) {
    tiles_seen = to_after ? s.tiles_after : s.tiles_before;
    tile_set = tiles_seen->tiles;
    std::memcpy(level_palette, tiles_seen->palette, sizeof(PALETTE));
  }
  if (s.background_changed) background_image = to_after ? s.background_after : s.background_before;
  if (s.map_name_changed) std::memcpy(map_name, to_after ? s.map_name_after : s.map_name_before, MAP_NAME_BYTES);
  scroll_x = std::min(s.scroll_after, max_scroll());
  note_level_changed();
}

}  // namespace

void begin_change() {
  close_stroke();
  pending.open = 1;
  pending.stroke = 0;
  pending.level = level;
  pending.tiles = tiles_now();
  // Held while the command runs, so a new background never takes the old
  // one's place in memory unseen.
  pending.background = background_image;
  hold_background(pending.background);
  std::memcpy(pending.map_name, map_name, MAP_NAME_BYTES);
  pending.scroll = scroll_x;
}

void end_change(const UndoStep& step) {
  if (!pending.open) return;
  const UndoStep& made = pending.stroke ? PAINT_STEP : step;
  // Another level in place starts a new history, as opening a file does:
  // no undo reaches back into the level it replaced, whose work was kept.
  if (made.new_level && !same_level(pending.level, level)) {
    clear_undo_history();
    return;
  }
  if (made.name) record_step(made);
  cancel_change();
}

void split_change(const UndoStep& so_far) {
  if (!pending.open) return;
  end_change(so_far);
  begin_change();
}

void follow_paint_stroke(int button_held) {
  const int stroke_open = pending.open && pending.stroke;
  if (button_held && !stroke_open) {
    begin_change();
    pending.stroke = 1;
  } else if (!button_held && stroke_open) {
    end_change(PAINT_STEP);
  }
}

// Undo and redo run as commands of the key map: the change the key map
// opened around them is dropped, so moving through the history is never a
// step itself.
void undo_last_change() {
  close_stroke();
  cancel_change();
  if (applied == 0) {
    status_message = "NOTHING TO UNDO.";
    return;
  }
  const Step& s = steps[--applied];
  restore(s, 0);
  set_status("UNDID %s.", s.name);
}

void redo_last_change() {
  close_stroke();
  cancel_change();
  if (applied == steps.size()) {
    status_message = "NOTHING TO REDO.";
    return;
  }
  const Step& s = steps[applied++];
  restore(s, 1);
  set_status("REDID %s.", s.name);
}

void clear_undo_history() {
  applied = 0;
  drop_redo_steps();
  cancel_change();
  tiles_seen.reset();
}

int undo_steps() { return static_cast<int>(applied); }
int redo_steps() { return static_cast<int>(steps.size() - applied); }
size_t undo_history_bytes() { return history_memory(); }

}  // namespace grimlot
