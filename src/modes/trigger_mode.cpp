#include "modes/trigger_mode.h"

#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "draw/actors.h"
#include "draw/font.h"
#include "draw/level_view.h"
#include "draw/wave_actors.h"
#include "level/level.h"
#include "modes/chooser_frame.h"
#include "modes/list_chooser.h"
#include "modes/placement_keys.h"
#include "modes/thing_mode.h"
#include "modes/trigger_list.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "shell/prompt.h"
#include "shell/quit.h"
#include "shell/undo.h"

namespace grimlot {
namespace {

enum EditRow { STOP_SCROLL_ROW, MAX_AT_ONCE_ROW, ENEMY_COUNT_ROW, ENEMY_ROW };

struct TriggerModeState {
  int edit_row;
  int selected_enemy;
  int blink_counter;
  bool show_things;
  bool done;
  PressWatch presses;
  int clicked;  // the left button went down over the view in this pass
};

constexpr int MAX_AT_ONCE_LIMIT = 6;
constexpr int LAST_KIND = ENEMY_KINDS - 1;
constexpr int LAST_ENTRANCE = ENTRANCE_COUNT - 1;
constexpr int BLINK_PERIOD = 20;       // the selected enemy is hidden for the second half
constexpr int KEYPAD_CENTRE_X = 160;   // the middle of the game's 320-pixel screen
constexpr int LOWEST_ON_SCREEN = 200;  // an enemy deeper than this is below the view

// Off-view markers: their places relative to the view's edges.
constexpr int LEFT_MARKER_X = 4;
constexpr int RIGHT_MARKER_INSET = 19;
constexpr int MARKER_RISE = 5;
constexpr int BOTTOM_MARKER_Y = 178;
constexpr int BOTTOM_MARKER_SHIFT = 7;

// The enemy chooser: one list of names, a sprite preview left of it.
constexpr int ENEMY_BOX_LEFT = 8;
constexpr int ENEMY_BOX_TOP = 8;
constexpr int ENEMY_BOX_RIGHT = 311;
constexpr int ENEMY_BOX_BOTTOM = 191;
constexpr int ENEMY_LIST_X = 70;
constexpr int ENEMY_LIST_Y = 16;
constexpr int ENEMY_LIST_BOTTOM = 184;  // first row below the pickable list
constexpr int ENEMY_COLUMN_WIDTH = 58;
constexpr int ENEMY_ROWS_PER_COLUMN = 28;
// The mode's text is laid in lines and character cells of the editor's
// font: a value follows its label, and the panel's wave list starts on its
// third line with the kind (two cells), a mark and the difficulty.
constexpr int text_line(int line) { return line * GLYPH_SIZE; }
constexpr int cells_of(const char* label) { return static_cast<int>(std::char_traits<char>::length(label)); }
constexpr const char* TRIGGER_NUMBER_LABEL = "TRIGGER POINT #";
constexpr const char* SCROLL_LABEL = "X=";
constexpr int WAVE_LIST_FIRST_LINE = 3;
constexpr int WAVE_MARK_X = PANEL_X + 2 * GLYPH_SIZE;
constexpr int WAVE_DIFFICULTY_X = PANEL_X + 3 * GLYPH_SIZE;
constexpr int PREVIEW_X = 39;
constexpr int PREVIEW_Y = 135;
constexpr int HEALTH_Y = 150;
constexpr int BOSS_Y = 162;

// The mode shows its wave in the view beside the side panel, whose middle
// the staging mirrors at.
static_assert(WAVE_MIRROR_X == VIEW_WIDTH_WITH_PANEL / 2);

constexpr EnemySlot BLANK_ENEMY = {0, 0, 0, NOWHERE, NOWHERE, NOWHERE};

TriggerPoint& trigger() { return level.trigger_points[current_trigger]; }
EnemySlot& selected_entry(const TriggerModeState& s) { return trigger().enemies[s.selected_enemy]; }

// By the stop_scroll byte: the game stops scrolling at the point for 1.
constexpr const char* stop_scroll_names[] = {"NO", "YES"};

void write_enemy_line(const TriggerModeState& s) {
  const EnemySlot& e = selected_entry(s);
  UnknownText kind, health, difficulty, entrance;
  if (e.kind < ENEMY_KINDS)
    std::snprintf(health, sizeof health, "%d", enemy_roster[e.kind].health);
  else
    std::snprintf(health, sizeof health, "?");
  set_mode_line("%s X=%d Y=%d Z=%d ST=%s DIF=%s ENT=%s", table_name(enemy_roster, e.kind, kind), e.x, e.y, e.z, health,
                table_name(difficulty_names, e.difficulty, difficulty),
                table_name(entrance_short_names, e.entrance, entrance));
}

// The wave keeps its count: the last entry falls off the end.
void insert_blank_entry(TriggerModeState& s) {
  TriggerPoint& tp = trigger();
  const int n = tp.enemy_count;
  if (n == 0) return;
  if (s.selected_enemy >= n - 1) {
    tp.enemies[n - 1] = BLANK_ENEMY;
    return;
  }
  for (int j = n - 2; j >= s.selected_enemy; j--) tp.enemies[j + 1] = tp.enemies[j];
  tp.enemies[s.selected_enemy] = BLANK_ENEMY;
}

// The wave keeps its count: the entry behind it moves in.
void remove_entry(TriggerModeState& s) {
  TriggerPoint& tp = trigger();
  const int m = tp.enemy_count < ENEMY_SLOTS ? tp.enemy_count : ENEMY_SLOTS - 1;
  for (int k = s.selected_enemy; k < m; k++) tp.enemies[k] = tp.enemies[k + 1];
  tp.enemies[m] = BLANK_ENEMY;
}

Coordinates coordinates_of(EnemySlot& e) { return Coordinates{e.x, e.y, e.z}; }

void select_previous_enemy(TriggerModeState& s) {
  if (s.selected_enemy > 0) s.selected_enemy--;
}
void select_next_enemy(TriggerModeState& s) {
  if (s.selected_enemy < trigger().enemy_count - 1) s.selected_enemy++;
}
void back_to_count_row(TriggerModeState& s) { s.edit_row = ENEMY_COUNT_ROW; }

// One row through a table (the kinds, the entrances), stopping at its ends;
// a value from beyond the table steps back towards it.
template <uint8_t EnemySlot::*FIELD, int LAST, int DELTA>
void step_through_table(TriggerModeState& s) {
  uint8_t& value = selected_entry(s).*FIELD;
  if (DELTA < 0 ? value > 0 : value < LAST) value = static_cast<uint8_t>(value + DELTA);
}
void pick_entrance(TriggerModeState& s) {
  const int entrance = choose_entrance();
  if (entrance >= 0) selected_entry(s).entrance = static_cast<uint8_t>(entrance);
}

template <uint8_t DIFFICULTY>
void set_difficulty(TriggerModeState& s) {
  static_assert(DIFFICULTY < DIFFICULTIES);
  selected_entry(s).difficulty = DIFFICULTY;
}

void type_x(TriggerModeState& s) { selected_entry(s).x = ask_coordinate("BAD GUY RELATIVE X:"); }
void type_y(TriggerModeState& s) { selected_entry(s).y = ask_coordinate("BAD GUY Y:"); }
void type_z(TriggerModeState& s) { selected_entry(s).z = ask_coordinate("BAD GUY Z:"); }

// An entry's x counts from the trigger point, where the view stands; the
// keypad and a click keep each coordinate within its field, and a click z
// within the walkable band, so it never stands an enemy in the wall (a
// typed Z still reaches any depth).
constexpr StepRanges ENEMY_RANGES = {FIELD_RANGE, HEIGHT_RANGE, FIELD_RANGE};

void move_entry(TriggerModeState& s) {
  const Coordinates at = coordinates_of(selected_entry(s));
  step_with_keypad(&at, ENEMY_RANGES);
  if (s.clicked) put_at_pointer(at, 0, ENEMY_RANGES.x);
}

void centre_entry(TriggerModeState& s) { stand_mid_depth(coordinates_of(selected_entry(s)), KEYPAD_CENTRE_X); }

void pick_kind(TriggerModeState& s) {
  const int kind = choose_enemy();
  if (kind >= 0) selected_entry(s).kind = static_cast<uint8_t>(kind);
}

struct EnemyKey {
  int scancode;
  bool held;  // acts on every pass while held, not once per press
  void (*action)(TriggerModeState&);
};

// The enemy row's keys in the order they are tested; the keypad steps and
// a click come between the two tables. Each key is read whether or not its
// action can do anything, so a press is not kept for later.
// One key a line, as the table reads.
// clang-format off
constexpr EnemyKey enemy_keys_before_moves[] = {
    {KEY_UP, false, select_previous_enemy},
    {KEY_DOWN, false, select_next_enemy},
    {KEY_LEFT, false, back_to_count_row},
    {KEY_MINUS, false, step_through_table<&EnemySlot::kind, LAST_KIND, -1>},
    {KEY_EQUALS, false, step_through_table<&EnemySlot::kind, LAST_KIND, +1>},
    {KEY_OPENBRACE, false, step_through_table<&EnemySlot::entrance, LAST_ENTRANCE, -1>},
    {KEY_CLOSEBRACE, false, step_through_table<&EnemySlot::entrance, LAST_ENTRANCE, +1>},
    {KEY_H, false, pick_entrance},
    {KEY_0, true, set_difficulty<0>},
    {KEY_1, true, set_difficulty<1>},
    {KEY_2, true, set_difficulty<2>},
    {KEY_X, false, type_x},
    {KEY_Y, false, type_y},
    {KEY_Z, false, type_z},
};
constexpr EnemyKey enemy_keys_after_moves[] = {
    {CENTRE_KEY, false, centre_entry},
    {CENTRE_LAPTOP_KEY, false, centre_entry},
    {KEY_INSERT, false, insert_blank_entry},
    {KEY_DEL, false, remove_entry},
    {KEY_ENTER, false, pick_kind},
};
// clang-format on

template <size_t N>
void act_on_enemy_keys(const EnemyKey (&keys)[N], TriggerModeState& s) {
  for (const EnemyKey& k : keys)
    if (key_acts(k.scancode, k.held)) k.action(s);
}

void handle_enemy_row(TriggerModeState& s) {
  write_enemy_line(s);
  act_on_enemy_keys(enemy_keys_before_moves, s);
  move_entry(s);
  act_on_enemy_keys(enemy_keys_after_moves, s);
}

// A move to a higher row takes effect in the same pass, a move to a lower
// row in the next. Returns whether the enemy row ran.
bool handle_rows(TriggerModeState& s) {
  TriggerPoint& tp = trigger();
  if (s.edit_row == STOP_SCROLL_ROW) {
    UnknownText unknown;
    set_mode_line("STOP SCROLL: %s", table_name(stop_scroll_names, tp.stop_scroll, unknown));
    if (key_down(KEY_UP)) tp.stop_scroll = 1;
    if (key_down(KEY_DOWN)) tp.stop_scroll = 0;
    if (key_pressed_once(KEY_RIGHT)) s.edit_row = MAX_AT_ONCE_ROW;
  }
  if (s.edit_row == MAX_AT_ONCE_ROW) {
    set_mode_line("MAX ENEMIES AT ONCE: %d", tp.max_at_once);
    if (key_pressed_once(KEY_UP) && tp.max_at_once < MAX_AT_ONCE_LIMIT) tp.max_at_once++;
    if (key_pressed_once(KEY_DOWN) && tp.max_at_once > 1) tp.max_at_once--;
    if (key_pressed_once(KEY_RIGHT)) s.edit_row = ENEMY_COUNT_ROW;
    if (key_pressed_once(KEY_LEFT)) s.edit_row = STOP_SCROLL_ROW;
  }
  if (s.edit_row == ENEMY_COUNT_ROW) {
    set_mode_line("TOTAL ENEMIES HERE: %d", tp.enemy_count);
    if (key_pressed_once(KEY_UP) && tp.enemy_count < ENEMY_SLOTS) tp.enemy_count++;
    if (key_pressed_once(KEY_DOWN) && tp.enemy_count > 0) tp.enemy_count--;
    if (key_pressed_once(KEY_RIGHT) && tp.enemy_count > 0) s.edit_row = ENEMY_ROW;
    if (key_pressed_once(KEY_LEFT)) s.edit_row = MAX_AT_ONCE_ROW;
  }
  if (s.edit_row != ENEMY_ROW) return false;
  handle_enemy_row(s);
  return true;
}

// Tab and Shift+Tab visit the slots in use in slot order, wrapping at the
// ends; free slots in between are passed over.
void change_trigger_point(TriggerModeState& s) {
  int next;
  if (shift_held()) {
    next = previous_trigger_in_use(current_trigger);
    if (next < 0) next = previous_trigger_in_use(TRIGGER_POINT_SLOTS);
  } else {
    next = next_trigger_in_use(current_trigger + 1);
    if (next < 0) next = next_trigger_in_use(0);
  }
  current_trigger = next < 0 ? 0 : next;
  s.selected_enemy = 0;
  scroll_x = trigger().x;
  if (s.edit_row == ENEMY_ROW && trigger().enemy_count == 0) s.edit_row = ENEMY_COUNT_ROW;
}

// The things first, then the wave, so with 30 things in view the wave
// shows only when the things are hidden. Returns where the wave begins in
// the pool.
int stage_mode_actors(const TriggerModeState& s) {
  int i = 0;
  if (s.show_things) {
    stage_thing_actors();
    while (i < ACTOR_POOL_SIZE && actor_pool[i].frame != -1) actor_pool[i++].is_selected = 0;
  }
  const int first_enemy = i;
  const TriggerPoint& tp = trigger();
  for (int k = 0; k < tp.enemy_count && i < ACTOR_POOL_SIZE; k++, i++) {
    actor_pool[i] = enemy_actor(tp.enemies[k], scroll_x);
    actor_pool[i].is_selected = k == s.selected_enemy;
  }
  for (; i < ACTOR_POOL_SIZE; i++) hide_actor(&actor_pool[i]);
  return first_enemy;
}

BITMAP* datafile_bitmap(int index) { return static_cast<BITMAP*>(game_datafile[index].dat); }

// The column of an actor in the view, worked out in 16 bits as the actor
// drawing does, so long levels mark the right side.
int view_column(const Actor& actor) { return static_cast<int16_t>(actor.x - scroll_x); }

// Where an actor that shows nothing in the view stands: beyond the left or
// right edge at its depth, or below the view.
void mark_off_view(const Actor& actor) {
  const int column = view_column(actor);
  if (column < 0)
    draw_sprite(double_buffer, datafile_bitmap(DATAFILE_MARKER_LEFT), LEFT_MARKER_X, actor.z - MARKER_RISE);
  else if (column >= view_width())
    draw_sprite_h_flip(double_buffer, datafile_bitmap(DATAFILE_MARKER_LEFT), view_width() - RIGHT_MARKER_INSET,
                       actor.z - MARKER_RISE);
  else if (actor.z > LOWEST_ON_SCREEN)
    draw_sprite(double_buffer, datafile_bitmap(DATAFILE_MARKER_BELOW), column - BOTTOM_MARKER_SHIFT, BOTTOM_MARKER_Y);
}

// An enemy standing beside the view is marked at that edge even where part
// of its sprite would reach into the view or lie under the side panel; any
// other actor is drawn, and marked only when nothing of it shows.
void draw_or_mark(const Actor& actor, bool enemy) {
  const int column = view_column(actor);
  const bool beside = column < 0 || column >= view_width();
  if ((enemy && beside) || !draw_actor(&actor)) mark_off_view(actor);
}

void draw_side_panel(const TriggerModeState& s) {
  clear_panel();
  draw_text(PANEL_X, text_line(0), "BAD");
  draw_text(PANEL_X, text_line(1), "GUYS");
  const TriggerPoint& tp = trigger();
  for (int l = 0; l < tp.enemy_count; l++) {
    const EnemySlot& e = tp.enemies[l];
    const int y = text_line(WAVE_LIST_FIRST_LINE + l);
    if (e.kind < ENEMY_KINDS)
      draw_number(PANEL_X, y, e.kind);
    else
      draw_text(PANEL_X, y, "??");
    draw_char(WAVE_MARK_X, y, l == s.selected_enemy ? '*' : ':');
    if (e.difficulty < DIFFICULTIES)
      draw_number(WAVE_DIFFICULTY_X, y, e.difficulty);
    else
      draw_char(WAVE_DIFFICULTY_X, y, '?');
  }
}

void draw_mode_frame(const TriggerModeState& s) {
  const Actor* first_enemy = actor_pool + stage_mode_actors(s);
  compute_depth_keys();
  sort_actors(actor_order, 0, ACTOR_POOL_SIZE - 1);
  draw_level_view_full(scroll_x);
  const bool blink_hidden = s.blink_counter >= BLINK_PERIOD / 2;
  for (const Actor* actor : actor_order) {
    if (blink_hidden && actor->is_selected) continue;
    draw_or_mark(*actor, actor >= first_enemy);
  }
  draw_text(0, text_line(0), "TRIGGER POINT EDITING MODE");
  draw_text(0, text_line(1), TRIGGER_NUMBER_LABEL);
  draw_number(cells_of(TRIGGER_NUMBER_LABEL) * GLYPH_SIZE, text_line(1), current_trigger);
  draw_text(0, text_line(2), SCROLL_LABEL);
  draw_number(cells_of(SCROLL_LABEL) * GLYPH_SIZE, text_line(2), scroll_x);
  if (!s.show_things) draw_text(0, text_line(3), "THINGS HIDDEN");
  draw_datafile_text(0, STATUS_Y, mode_line);
  draw_side_panel(s);
  platform->show_frame(double_buffer, WAIT_FOR_RETRACE);
}

void draw_enemy_chooser(int choice, Actor& preview) {
  draw_chooser_box(ENEMY_BOX_LEFT, ENEMY_BOX_TOP, ENEMY_BOX_RIGHT, ENEMY_BOX_BOTTOM);
  preview.frame = -1;
  if (choice >= 0) {
    const int col = choice / ENEMY_ROWS_PER_COLUMN;
    const int row = choice % ENEMY_ROWS_PER_COLUMN;
    const int left = ENEMY_LIST_X + ENEMY_COLUMN_WIDTH * col;
    const int top = ENEMY_LIST_Y + DATAFILE_ROW_HEIGHT * row;
    draw_highlight(left, top, left + ENEMY_COLUMN_WIDTH - 1, top + DATAFILE_ROW_HEIGHT - 1);
    preview.frame = kind_frame(choice);
    preview.palette = static_cast<uint8_t>(enemy_roster[choice].palette);
    char health[20];
    std::snprintf(health, sizeof health, "HEALTH = %d", enemy_roster[choice].health);
    draw_datafile_text_centre(PREVIEW_X, HEALTH_Y, health);
    for (int boss : boss_kinds)
      if (choice == boss) draw_datafile_text_centre(PREVIEW_X, BOSS_Y, "BOSS");
  }
  draw_actor(&preview);
  for (int i = 0; i < ENEMY_KINDS; i++)
    draw_datafile_text(ENEMY_LIST_X + ENEMY_COLUMN_WIDTH * (i / ENEMY_ROWS_PER_COLUMN),
                       ENEMY_LIST_Y + DATAFILE_ROW_HEIGHT * (i % ENEMY_ROWS_PER_COLUMN), enemy_roster[i].name);
}

}  // namespace

int enemy_pick(int mouse_x, int mouse_y) {
  if (mouse_x < ENEMY_LIST_X || mouse_y < ENEMY_LIST_Y || mouse_y >= ENEMY_LIST_BOTTOM) return -1;
  const int col = (mouse_x - ENEMY_LIST_X) / ENEMY_COLUMN_WIDTH;
  const int row = (mouse_y - ENEMY_LIST_Y) / DATAFILE_ROW_HEIGHT;
  const int c = col * ENEMY_ROWS_PER_COLUMN + row;
  return c < ENEMY_KINDS ? c : -1;
}

// A click picks at once, while the button is still down.
int choose_enemy() {
  Actor preview{};
  init_actor(&preview);
  preview.flip = 0;
  place_actor(&preview, scroll_x + PREVIEW_X, PREVIEW_Y, 0);
  return run_chooser({[&](int mx, int my) {
                        const int choice = enemy_pick(mx, my);
                        draw_enemy_chooser(choice, preview);
                        return choice;
                      },
                      PickOn::PRESS});
}

namespace {

void run_trigger_mode(TriggerModeState s) {
  // The mode draws the side panel, so its view is the narrow one.
  panel_hidden = 0;
  mode_line[0] = 0;
  while (!s.done) {
    s.clicked = clicked_in_view(&s.presses);
    const bool enemy_row = handle_rows(s);
    s.blink_counter = enemy_row ? (s.blink_counter + 1) % BLINK_PERIOD : 0;
    if (key_pressed_once(KEY_I)) {
      s.show_things = !s.show_things;
      set_mode_line("%s", s.show_things ? "ITEMS RESTORED TO VIEW." : "ITEMS HIDDEN FROM VIEW.");
    }
    if (key_pressed_once(KEY_TAB)) change_trigger_point(s);
    if (key_pressed_once(KEY_F1)) show_key_table(TRIGGER_MODE_KEY_HELP);
    const int e = key_pressed_once(KEY_E);
    const int esc = key_pressed_once(KEY_ESC);
    if (e || esc || keep_work_and_check_quit()) s.done = true;
    // A chooser opened in this pass may have been left with the button
    // still down from its pick: that press is no click in the view.
    s.presses = watch_presses();
    draw_mode_frame(s);
  }
  status_message = "TRIGGER POINT EDITING MODE EXITED.";
}

}  // namespace

void trigger_editing_mode() { run_trigger_mode({STOP_SCROLL_ROW, 0, 0, true, false, watch_presses(), 0}); }

void edit_trigger_point_at(int slot, int enemy) {
  current_trigger = slot;
  scroll_x = trigger().x;
  if (enemy < 0 || enemy >= trigger().enemy_count) {
    trigger_editing_mode();
    return;
  }
  run_trigger_mode({ENEMY_ROW, enemy, 0, true, false, watch_presses(), 0});
}

void edit_trigger_point_here() {
  const int here = trigger_point_here();
  if (here < 0) {
    status_message = NOT_ON_A_TRIGGER_POINT;
    return;
  }
  current_trigger = here;
  trigger_editing_mode();
}

}  // namespace grimlot
