#include "modes/thing_mode.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>

#include "draw/actors.h"
#include "draw/font.h"
#include "draw/level_view.h"
#include "draw/wave_actors.h"
#include "level/game_tables.h"
#include "level/level.h"
#include "level/middle_pivot_sort.h"
#include "level/sprite_frames.h"
#include "modes/chooser_frame.h"
#include "modes/item_choosers.h"
#include "modes/placement_keys.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "shell/prompt.h"
#include "shell/quit.h"
#include "shell/undo.h"

namespace grimlot {
namespace {

constexpr const char* MODE_TITLE = "THING EDITING MODE";
constexpr int LIST_NUMBER_X = 296;
constexpr int LIST_MARKER_X = PANEL_X;
constexpr int ITEM_NAME_BYTES = 20;

// The state of one visit of the mode, set afresh on every entry.
struct ThingVisit {
  int selected;       // index of the selected thing
  int list_top;       // the thing in the first row of the panel list
  int centred_index;  // the selection the view was last centred on
  int followed_x;     // the selected thing's x when the view last followed it
  bool scrolled;      // the designer has scrolled in this visit
};

ThingVisit visit;

struct ItemName {
  char text[ITEM_NAME_BYTES];
};

// A type or contents that a map brought in from outside item_table is named
// by its number, so no table is read past its end.
ItemName item_name(uint8_t row) {
  ItemName name;
  if (const char* known = table_entry(item_table, row))
    std::snprintf(name.text, sizeof name.text, "%s", known);
  else
    std::snprintf(name.text, sizeof name.text, "UNKNOWN ITEM %d", row);
  return name;
}

// A type from outside the table is no container: it is never asked for
// contents, and its list line shows "N/A".

Thing& selected_thing() { return level.things[visit.selected]; }

void show_list_line() {
  const Thing& t = selected_thing();
  set_mode_line("#%d %s X=%d Y=%d Z=%d PAL#%d CONTAINS %s", visit.selected, item_name(t.type).text, t.x, t.y, t.z,
                t.palette, is_container(t.type) ? item_name(t.contents).text : "N/A");
}

void hold_scroll_in_level() { scroll_x = std::clamp(scroll_x, 0, max_scroll()); }

// The view moves just far enough to show level x.
void follow(int x) {
  if (x < scroll_x) scroll_x = x;
  if (x >= scroll_x + view_width()) scroll_x = x - view_width() + 1;
}

Coordinates coordinates_of(Thing& thing) { return Coordinates{thing.x, thing.y, thing.z}; }

// Where the keypad stops a thing: the level's ends (and the largest x the
// map can hold), the walkable depth band, the ground; a click keeps to the
// same x.
StepRanges thing_ranges() {
  return StepRanges{
      {0, std::min(level.length * BLOCK_SIZE - 1, MAX_THING_X)}, HEIGHT_RANGE, {level.top_end_z, level.bottom_end_z}};
}

// Beyond MAX_THING_X the thing stops there, and the view follows it back.
void put_at_view_centre(Thing& thing) {
  stand_mid_depth(coordinates_of(thing), std::min(scroll_x + view_width() / 2, MAX_THING_X));
}

// The level view with the things in view, and a blank panel.
void draw_things_over_level() {
  stage_thing_actors();
  draw_level_view(scroll_x);
  draw_actor_pool();
  clear_panel();
}

// The bottom line in the datafile font, then the frame, one per tick.
void show_mode_frame() {
  draw_datafile_text(0, STATUS_Y, mode_line);
  platform->show_frame(double_buffer, WAIT_FOR_RETRACE);
}

// The window of the panel list keeps the selected row among its 24 rows
// and never runs past the last thing. Only an add and a delete can move
// the selection out of it; the other keys keep it there themselves.
void keep_selection_in_window() {
  if (visit.selected < visit.list_top) visit.list_top = visit.selected;
  if (visit.selected >= visit.list_top + THING_LIST_ROWS) visit.list_top = visit.selected - THING_LIST_ROWS + 1;
  visit.list_top = std::min(visit.list_top, std::max(0, level.thing_count - THING_LIST_ROWS));
}

void add_thing() {
  const int index = level.thing_count++;
  Thing& thing = level.things[index];
  const int type = choose_item(ITEM_ROLE_TYPE);
  thing.type = static_cast<uint8_t>(type == -1 ? 0 : type);
  place_thing(index);
  const int palette = choose_palette(thing.type);
  thing.palette = static_cast<uint8_t>(palette == -1 ? 0 : palette);
  if (is_container(thing.type)) {
    const int contents = choose_item(ITEM_ROLE_CONTENTS);
    thing.contents = static_cast<uint8_t>(contents == -1 ? 0 : contents);
  } else {
    thing.contents = 0;
  }
  visit.selected = index;
  keep_selection_in_window();
  show_list_line();
}

// The view scrolls as in the editing pass, and the bottom line says where.
void scroll_view(int direction) {
  scroll_by_arrow_key(direction);
  set_mode_line("X=%d", scroll_x);
  visit.scrolled = true;
}
void scroll_left() { scroll_view(-1); }
void scroll_right() { scroll_view(+1); }

void select_previous() {
  if (visit.selected > 0) {
    visit.selected--;
    if (visit.selected < visit.list_top) visit.list_top--;
  }
  show_list_line();
}

void select_next() {
  if (visit.selected < level.thing_count - 1) {
    visit.selected++;
    if (visit.selected == visit.list_top + THING_LIST_ROWS) visit.list_top++;
  }
  show_list_line();
}

void page_up() {
  visit.list_top -= THING_LIST_ROWS;
  visit.selected -= THING_LIST_ROWS;
  if (visit.list_top < 0) {
    visit.selected -= visit.list_top;
    visit.list_top = 0;
  }
  show_list_line();
}

void page_down() {
  if (level.thing_count > THING_LIST_ROWS) {
    const int last_top = level.thing_count - THING_LIST_ROWS;
    visit.list_top += THING_LIST_ROWS;
    visit.selected += THING_LIST_ROWS;
    if (visit.list_top > last_top) {
      visit.selected -= visit.list_top - last_top;
      visit.list_top = last_top;
    }
  }
  show_list_line();
}

// First to the top of the window, then to the first thing.
void select_first() {
  if (visit.selected != visit.list_top) {
    visit.selected = visit.list_top;
  } else {
    visit.list_top = 0;
    visit.selected = 0;
  }
  show_list_line();
}

// First to the bottom of the window, then to the last thing.
void select_last() {
  if (level.thing_count <= THING_LIST_ROWS) {
    visit.selected = level.thing_count - 1;
  } else if (visit.selected != visit.list_top + THING_LIST_ROWS - 1) {
    visit.selected = visit.list_top + THING_LIST_ROWS - 1;
  } else {
    visit.list_top = level.thing_count - THING_LIST_ROWS;
    visit.selected = level.thing_count - 1;
  }
  show_list_line();
}

void copy_thing() {
  level.things[level.thing_count++] = selected_thing();
  set_mode_line("THING #%d COPIED.", visit.selected);
}

// A deleted thing leaves its last record as all zeros, position (0, 0, 0),
// as saved maps have always had it.
void delete_thing() {
  for (int i = visit.selected; i < level.thing_count - 1; i++) level.things[i] = level.things[i + 1];
  level.things[level.thing_count - 1] = Thing{0, 0, 0, 0, 0, 0};
  set_mode_line("THING #%d DELETED.", visit.selected);
  level.thing_count--;
  if (level.thing_count > 0 && visit.selected >= level.thing_count) visit.selected = level.thing_count - 1;
  if (level.thing_count > THING_LIST_ROWS && level.thing_count < visit.list_top + THING_LIST_ROWS) visit.list_top--;
  keep_selection_in_window();
}

// The questions of an add again; a cancelled chooser keeps the old value,
// but the thing is always placed anew.
void update_thing() {
  Thing& thing = selected_thing();
  const int type = choose_item(ITEM_ROLE_TYPE);
  if (type != -1) thing.type = static_cast<uint8_t>(type);
  place_thing(visit.selected);
  const int palette = choose_palette(thing.type);
  if (palette != -1) thing.palette = static_cast<uint8_t>(palette);
  if (is_container(thing.type)) {
    const int contents = choose_item(ITEM_ROLE_CONTENTS);
    if (contents != -1) thing.contents = static_cast<uint8_t>(contents);
  }
  set_mode_line("THING #%d UPDATED.", visit.selected);
}

void change_type() {
  Thing& thing = selected_thing();
  const int type = choose_item(ITEM_ROLE_TYPE);
  if (type != -1) thing.type = static_cast<uint8_t>(type);
  set_mode_line("THING #%d TYPE IS %s.", visit.selected, item_name(thing.type).text);
}

// A typed coordinate is the designer's own: it has no bound of the level
// and no cancel, but stops at the ends of its 16-bit field (for x, at
// MAX_THING_X, as the keypad does) instead of wrapping.
void type_coordinate(Axis axis, char letter) {
  set_status("THING %c:", letter);
  const int16_t value = ask_coordinate(status_message);
  coordinate(coordinates_of(selected_thing()), axis) = value;
  set_mode_line("THING #%d %c = %d.", visit.selected, letter, value);
}

void type_x() { type_coordinate(Axis::X, 'X'); }
void type_y() { type_coordinate(Axis::Y, 'Y'); }
void type_z() { type_coordinate(Axis::Z, 'Z'); }

void change_palette() {
  Thing& thing = selected_thing();
  const int palette = choose_palette(thing.type);
  if (palette != -1) thing.palette = static_cast<uint8_t>(palette);
  set_mode_line("THING #%d PALETTE = %d.", visit.selected, thing.palette);
}

void change_contents() {
  Thing& thing = selected_thing();
  if (!is_container(thing.type)) return;
  const int contents = choose_item(ITEM_ROLE_CONTENTS);
  if (contents != -1) thing.contents = static_cast<uint8_t>(contents);
  set_mode_line("THING #%d CONTAINS %s.", visit.selected, item_name(thing.contents).text);
}

// Where the centre lies beyond MAX_THING_X, the thing stops short of it;
// the view then follows it even if its x has not changed.
void centre_selected() {
  put_at_view_centre(selected_thing());
  visit.followed_x = NOWHERE;
  show_list_line();
}

void show_mode_keys() { show_key_table(THING_MODE_KEY_HELP); }

enum class Needs { NOTHING, FREE_SLOT, A_THING, THING_AND_FREE_SLOT, A_SELECTION };

int needs_met(Needs needs) {
  switch (needs) {
    case Needs::NOTHING: return 1;
    case Needs::FREE_SLOT: return level.thing_count < THING_SLOTS;
    case Needs::A_THING: return level.thing_count > 0;
    case Needs::THING_AND_FREE_SLOT: return level.thing_count > 0 && level.thing_count < THING_SLOTS;
    case Needs::A_SELECTION: return level.thing_count > 0 && visit.selected < level.thing_count;
  }
  return 0;
}

struct ModeKey {
  int scancode;
  bool held;  // acts on every pass while held, not once per press
  Needs needs;
  void (*action)();
};

// The mode's keys after I and Esc, in the order they are tested; the keypad
// steps come last. Keypad 5 needs a thing: with none it would move a free
// record, which the map file keeps.
// One key a line, as the table reads.
// clang-format off
constexpr ModeKey mode_keys[] = {
    {KEY_N, false, Needs::FREE_SLOT, add_thing},
    {KEY_LEFT, true, Needs::NOTHING, scroll_left},
    {KEY_RIGHT, true, Needs::NOTHING, scroll_right},
    {KEY_UP, false, Needs::A_THING, select_previous},
    {KEY_DOWN, false, Needs::A_THING, select_next},
    {KEY_PGUP, false, Needs::A_THING, page_up},
    {KEY_PGDN, false, Needs::A_THING, page_down},
    {KEY_HOME, false, Needs::A_THING, select_first},
    {KEY_END, false, Needs::A_THING, select_last},
    {KEY_C, false, Needs::THING_AND_FREE_SLOT, copy_thing},
    {KEY_DEL, false, Needs::A_THING, delete_thing},
    {KEY_W, false, Needs::NOTHING, show_list_line},
    {KEY_ENTER, false, Needs::A_SELECTION, update_thing},
    {KEY_T, false, Needs::A_SELECTION, change_type},
    {KEY_X, false, Needs::A_SELECTION, type_x},
    {KEY_Y, false, Needs::A_SELECTION, type_y},
    {KEY_Z, false, Needs::A_SELECTION, type_z},
    {KEY_P, false, Needs::A_SELECTION, change_palette},
    {KEY_K, false, Needs::A_SELECTION, change_contents},
    {CENTRE_KEY, false, Needs::A_SELECTION, centre_selected},
    {CENTRE_LAPTOP_KEY, false, Needs::A_SELECTION, centre_selected},
    {KEY_F1, false, Needs::NOTHING, show_mode_keys},
};
// clang-format on

// An add or a copy with every slot taken says why it does nothing.
int needs_a_free_slot(Needs needs) { return needs == Needs::FREE_SLOT || needs == Needs::THING_AND_FREE_SLOT; }

// Step 1 of a pass; 1 when I or Esc ends the visit.
int act_on_keys() {
  if (keep_work_and_check_quit()) return 1;
  const int end = key_pressed_once(KEY_I) | key_pressed_once(KEY_ESC);
  for (const ModeKey& k : mode_keys) {
    if (!key_acts(k.scancode, k.held)) continue;
    if (needs_met(k.needs))
      k.action();
    else if (needs_a_free_slot(k.needs) && level.thing_count >= THING_SLOTS)
      set_mode_line("ALL %d THINGS ARE IN USE.", THING_SLOTS);
  }
  if (!needs_met(Needs::A_THING)) {
    step_with_keypad(nullptr, thing_ranges());  // the keys are read all the same
  } else {
    const Coordinates selected = coordinates_of(selected_thing());
    if (step_with_keypad(&selected, thing_ranges())) show_list_line();
  }
  return end;
}

void follow_selection() {
  if (level.thing_count == 0) return;
  const int x = selected_thing().x;
  if (x == visit.followed_x) return;
  follow(x);
  hold_scroll_in_level();
  visit.followed_x = x;
}

// Until the view is scrolled, an empty level says so on the bottom line.
void say_when_empty() {
  if (level.thing_count == 0 && !visit.scrolled) set_mode_line("NO THINGS IN LEVEL.");
}

// A new selection is centred in the view once its frame is shown, so the
// centring is seen from the next pass on.
void centre_new_selection() {
  if (level.thing_count == 0 || visit.selected == visit.centred_index) return;
  scroll_x = selected_thing().x - view_width() / 2;
  hold_scroll_in_level();
  visit.centred_index = visit.selected;
}

// The panel: the type numbers of the window's things and the marker of the
// selected row.
void draw_thing_list() {
  if (level.thing_count == 0) return;
  const int rows = std::min<int>(level.thing_count, THING_LIST_ROWS);
  for (int j = 0; j < rows; j++) draw_number(LIST_NUMBER_X, GLYPH_SIZE * j, level.things[visit.list_top + j].type);
  draw_char(LIST_MARKER_X, GLYPH_SIZE * (visit.selected - visit.list_top), '*');
}

}  // namespace

void stage_thing_actors() {
  int count = 0;
  for (int i = 0; i < level.thing_count && i < THING_SLOTS; i++) {
    const Thing& thing = level.things[i];
    if (thing.type == 0) continue;
    SpriteFrame frame;
    const int frame_number = item_frame(thing.type);
    if (!get_sprite_frame(frame_number, &frame)) continue;
    const int left = thing.x + frame.x_offset;
    const int visible = left < scroll_x + view_width() && left + frame.width - 1 >= scroll_x;
    if (!visible || count >= ACTOR_POOL_SIZE) continue;
    stage_thing(&actor_pool[count++], thing);
  }
  for (; count < ACTOR_POOL_SIZE; count++) hide_actor(&actor_pool[count]);
}

void thing_editing_mode() { edit_thing(0); }

// The mode draws its list in the side panel, so its view is the narrow one
// from the start, and the panel stays shown once it ends.
void edit_thing(int index) {
  panel_hidden = 0;
  clear_panel();
  mode_line[0] = 0;
  visit = ThingVisit{index, 0, -1, NOWHERE, false};
  keep_selection_in_window();
  for (int end = 0; !end;) {
    end = act_on_keys();
    follow_selection();
    say_when_empty();
    draw_things_over_level();
    draw_text(0, 0, MODE_TITLE);
    draw_thing_list();
    show_mode_frame();
    centre_new_selection();
  }
  sort_things(0, level.thing_count - 1);
  status_message = "THING EDITING MODE EXITED.";
}

void place_thing(int index) {
  Thing& thing = level.things[index];
  // A quit request leaves the thing where it was before placement began.
  const Thing before = thing;
  freeze_caller_picture();
  put_at_view_centre(thing);
  set_mode_line("MOVE THING INTO PLACE USING NUMPAD KEYS.");
  PressWatch presses = watch_presses();
  for (int placed = 0; !placed;) {
    const int quit = keep_work_and_check_quit();
    if (quit) thing = before;
    placed = key_pressed_once(KEY_ENTER) | key_pressed_once(KEY_ENTER_PAD) | quit;
    int moved = 0;
    const Coordinates at = coordinates_of(thing);
    if (centre_key_pressed()) {
      put_at_view_centre(thing);
      moved = 1;
    }
    if (clicked_in_view(&presses)) {
      put_at_pointer(at, scroll_x, thing_ranges().x);
      moved = 1;
    }
    moved |= step_with_keypad(&at, thing_ranges());
    if (moved) set_mode_line("THING #%d X=%d Y=%d Z=%d", index, thing.x, thing.y, thing.z);
    follow(thing.x);
    draw_things_over_level();
    // The panel keeps showing the list as it was when placement began.
    blit(saved_screen, double_buffer, PANEL_X, 0, PANEL_X, 0, FRAME_W - PANEL_X, FRAME_H);
    draw_text(0, 0, MODE_TITLE);
    hold_scroll_in_level();
    show_mode_frame();
  }
}

void sort_things(int first, int last) {
  middle_pivot_sort(level.things, first, last, [](const Thing& t) { return t.x; });
}

}  // namespace grimlot
