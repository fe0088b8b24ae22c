#include "modes/level_commands.h"

#include <cstdio>
#include <cstring>

#include "level/level.h"
#include "modes/trigger_list.h"
#include "shell/editor_state.h"
#include "shell/prompt.h"
#include "shell/unsaved_work.h"

namespace grimlot {
namespace {

// The trigger points the game's screen would no longer reach and the things
// beyond the last column, at a length of n blocks.
int count_past_end(int n) {
  int count = 0;
  for (int i = 0; i < TRIGGER_POINT_SLOTS; i++)
    if (!trigger_slot_free(i) && !trigger_point_in_reach(level.trigger_points[i].x, n)) count++;
  for (int i = 0; i < level.thing_count && i < THING_SLOTS; i++)
    if (!thing_in_reach(level.things[i].x, n)) count++;
  return count;
}

// A shrink that would leave trigger points or things out of reach says how
// many and asks first; they stay where they are either way.
int shrink_confirmed(int n) {
  const int past_end = count_past_end(n);
  if (past_end == 0) return 1;
  char question[STATUS_BUFFER_BYTES];
  std::snprintf(question, sizeof question, "%d PAST THE END", past_end);
  return confirm_yes_no(question) == ANSWER_YES;
}

}  // namespace

int max_level_length() { return MAX_LEVEL_CELLS / level.rows; }

void refuse_too_big() { set_status("TOO BIG. MAX SIZE= %d BLOCKS.", max_level_length()); }

void new_level() {
  const int n = ask_number("LENGTH OF NEW LEVEL:");
  if (n < MIN_LEVEL_LENGTH) {
    status_message = "MINIMUM LEVEL LENGTH IS 20 BLOCKS.";
    return;
  }
  if (n > max_level_length()) {
    refuse_too_big();
    return;
  }
  const Replacing replacing = keep_level_before_replacing();
  if (replacing == Replacing::REFUSED) return;
  level.length = n;
  clear_level();
  reset_trigger_points();
  set_start_attributes();
  // The new level has no file yet: a quick save asks for a name instead of
  // writing over the map that was loaded. Until it is changed, nothing of
  // it is unsaved.
  std::memset(map_name, 0, MAP_NAME_BYTES);
  note_level_replaced(map_name);
  scroll_x = 0;
  if (replacing != Replacing::WORK_KEPT) status_message = "NEW LEVEL STARTED.";
  show_question();
}

void resize_level() {
  const int n = ask_number("NEW LEVEL LENGTH:");
  if (n == 0) {
    status_message = "RESIZE LEVEL CANCELLED.";
  } else if (n < MIN_LEVEL_LENGTH) {
    status_message = "MINIMUM LEVEL LENGTH IS 20 BLOCKS.";
  } else if (n > max_level_length()) {
    refuse_too_big();
  } else if (n == level.length) {
    status_message = "LEVEL IS ALREADY THAT SIZE.";
  } else if (n < level.length && !shrink_confirmed(n)) {
    status_message = "RESIZE LEVEL CANCELLED.";
  } else {
    if (n > level.length)
      grow_level(n);
    else
      shrink_level(n);
    status_message = "LEVEL RESIZED.";
  }
}

// Working down from the last cell, each cell moves to a higher index that
// no cell still to be moved occupies.
void grow_level(int n) {
  const int old_length = level.length;
  for (int i = level.rows * old_length - 1; i >= 0; i--)
    level.tiles[i + (i / old_length) * (n - old_length)] = level.tiles[i];
  for (int r = 0; r < level.rows; r++) std::memset(&level.tiles[r * n + old_length], 0, n - old_length);
  level.length = n;
}

// Working up from cell 0, each cell takes one from an index at or above
// its own, which has not been overwritten yet. The store behind the last
// row keeps stale bytes: they belong to no cell, and growing clears every
// column it adds.
void shrink_level(int n) {
  const int old_length = level.length;
  for (int i = 0; i < level.rows * n; i++) level.tiles[i] = level.tiles[i + (old_length - n) * (i / n)];
  level.length = n;
}

void jump_to_x() {
  const int x = ask_number("NEW X-LOCATION:");
  if (x < 0) {
    status_message = "CAN'T JUMP TO NEGATIVE X-LOCATION.";
  } else if (x > last_scroll_x(level.length, FRAME_W)) {
    // The limit is that of the view without the panel, so with the panel
    // shown the arrow keys reach 32 pixels further.
    status_message = "TOO FAR TO THE RIGHT.";
  } else {
    scroll_x = x;
    set_status("JUMPED TO X=%d.", x);
  }
}

// The name reaches the level only once typed and entered.
void set_next_scene() {
  char typed[NAME_BYTES];
  ask_name("NEXT SCENE FILENAME:", typed);
  if (!typed[0]) {
    status_message = "CHANGE NEXT SCENE CANCELLED.";
    return;
  }
  std::memcpy(level.next_scene_name, typed, NAME_BYTES);
  set_status("NEXT SCENE SET TO %s.", level.next_scene_name);
  show_status();
}

void show_next_scene() { set_status("NEXT SCENE IS %s.", level.next_scene_name); }

}  // namespace grimlot
