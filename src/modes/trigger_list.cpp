#include "modes/trigger_list.h"

#include "shell/editor_state.h"
#include "shell/prompt.h"

namespace grimlot {

int current_trigger = 0;

namespace {

void clear_deleted_slot(TriggerPoint& tp) {
  tp.stop_scroll = 0;
  tp.x = FREE_TRIGGER_X;
  tp.max_at_once = 0;
  tp.enemy_count = 0;
  for (EnemySlot& e : tp.enemies) e = EnemySlot{0, 0, 0, NOWHERE, NOWHERE, NOWHERE};
}

void sort_all() { sort_trigger_points(level.trigger_points, 0, TRIGGER_POINT_SLOTS - 1); }

void show_trigger_point(int index) {
  scroll_x = level.trigger_points[index].x;
  set_status("TRIGGER POINT %d, AT X=%d.", index, scroll_x);
}

}  // namespace

int trigger_slot_free(int index) { return level.trigger_points[index].x == FREE_TRIGGER_X; }

int next_trigger_in_use(int from) {
  for (int i = from < 0 ? 0 : from; i < TRIGGER_POINT_SLOTS; i++)
    if (!trigger_slot_free(i)) return i;
  return -1;
}

int previous_trigger_in_use(int before) {
  for (int i = (before > TRIGGER_POINT_SLOTS ? TRIGGER_POINT_SLOTS : before) - 1; i >= 0; i--)
    if (!trigger_slot_free(i)) return i;
  return -1;
}

// A free slot's x is only a marker, never a place the view can stand on.
int trigger_point_here() {
  int here = -1;
  for (int i = 0; i < TRIGGER_POINT_SLOTS; i++)
    if (!trigger_slot_free(i) && level.trigger_points[i].x == scroll_x) here = i;
  return here;
}

void add_trigger_point() {
  int free_slot = -1;
  for (int i = 0; i < TRIGGER_POINT_SLOTS && free_slot < 0; i++)
    if (trigger_slot_free(i)) free_slot = i;
  if (free_slot < 0) {
    status_message = "ALL TRIGGER POINTS ARE IN USE.";
    return;
  }
  if (trigger_point_here() >= 0) {
    status_message = "ALREADY A TRIGGER POINT HERE.";
    return;
  }
  // The map cannot tell a trigger point at the free marker from a free slot.
  if (scroll_x == FREE_TRIGGER_X) {
    status_message = "CAN'T ADD A TRIGGER POINT AT X=9999.";
    return;
  }
  if (scroll_x > last_scroll_x(level.length, GAME_SCREEN_WIDTH)) {
    status_message = "TOO FAR TO RIGHT- UNREACHABLE.";
    return;
  }
  // A longer level scrolls further than the map's 16-bit x can say; the
  // trigger point would be saved at another place.
  if (scroll_x > MAX_TRIGGER_X) {
    status_message = "TOO FAR TO RIGHT- MAX X IS 65535.";
    return;
  }
  level.trigger_points[free_slot].x = scroll_x;
  sort_all();
  set_status("TRIGGER POINT ADDED AT X=%d.", scroll_x);
}

// Shows the current trigger point, then moves on. Trigger points at x above
// the free marker sort behind the free slots, so free slots are skipped
// rather than taken for the end of the list.
void step_trigger_point() {
  int shown = next_trigger_in_use(current_trigger);
  if (shown < 0) shown = next_trigger_in_use(0);
  if (shown < 0) {
    status_message = "NO TRIGGER POINTS IN THIS MAP.";
    return;
  }
  current_trigger = shown;
  show_trigger_point(current_trigger);
  current_trigger++;
}

void goto_trigger_point() {
  const int number = ask_number("GO TO WHICH TRIGGER POINT?");
  if (number < 0 || number >= TRIGGER_POINT_SLOTS) {
    status_message = "OUT OF RANGE 0-99.";
    return;
  }
  if (trigger_slot_free(number)) {
    status_message = "NO TRIGGER POINT WITH THAT NUMBER.";
    return;
  }
  current_trigger = number;
  show_trigger_point(number);
}

void report_trigger_point_here() {
  const int here = trigger_point_here();
  if (here < 0) {
    status_message = NOT_ON_A_TRIGGER_POINT;
    return;
  }
  current_trigger = here;
  set_status("ON TRIGGER POINT %d, X=%d.", current_trigger, scroll_x);
}

void delete_trigger_point(int index) {
  clear_deleted_slot(level.trigger_points[index]);
  sort_all();
  set_status("TRIGGER POINT AT X=%d DELETED.", scroll_x);
}

void delete_trigger_point_here() {
  const int here = trigger_point_here();
  if (here < 0)
    status_message = NOT_ON_A_TRIGGER_POINT;
  else
    delete_trigger_point(here);
}

void reset_trigger_points_asking() {
  if (confirm_yes_no("RESET TRIGS") == ANSWER_YES) {
    reset_trigger_points();
    status_message = "TRIGGER POINTS RESET.";
  } else {
    status_message = "RESET TRIG POINTS CANCELLED.";
  }
}

}  // namespace grimlot
