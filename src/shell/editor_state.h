// The editor's global state: the view, the panel, the status line, the
// current map name, the actors and the two frame buffers.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "draw/actors.h"
#include "level/level.h"
#include "platform/frame.h"

namespace grimlot {

constexpr int PANEL_X = 288;  // first column of the side panel
constexpr int VIEW_WIDTH_WITH_PANEL = 288;
constexpr int STATUS_Y = 192;  // the status line, the bottom text row
constexpr int MAX_TILE = TILE_COUNT - 1;
constexpr int SHIFT_SCROLL_STEP = 10;   // Shift+Left/Right scroll this many pixels a pass
constexpr int TILE_REPEAT_PASSES = 15;  // a held Up/Down steps once every 15 passes
constexpr int ACTOR_POOL_SIZE = 30;
constexpr int CURSOR_FRAME = 36;
constexpr int KEY_SLOTS = 128;
constexpr int STATUS_BUFFER_BYTES = 44;
// The map's file name: a typed one holds 12 characters (NAME_BYTES), one
// opened by name (the command line, a double click) whatever the system
// allows in a folder.
constexpr int MAP_NAME_BYTES = 256;
constexpr int MODE_LINE_BYTES = 100;
constexpr const char* BANNER = "GRIMLOT VERSION 2.6 BY QUENTARO";

// Datafile objects, by index.
constexpr int DATAFILE_MARKER_LEFT = 0;
constexpr int DATAFILE_MARKER_BELOW = 1;
constexpr int DATAFILE_POINTER = 2;
constexpr int DATAFILE_FONT = 3;

extern int scroll_x;
extern int current_tile;
extern uint8_t panel_hidden;
extern uint8_t trigger_marks_shown;    // F2: the trigger points marked in the level view
extern uint8_t pointer_readout_shown;  // F5: the cell and x under the pointer shown
extern int key_repeat_count;
extern uint8_t key_latch[KEY_SLOTS];
extern const char* status_message;
extern char status_buffer[STATUS_BUFFER_BYTES];
extern char map_name[MAP_NAME_BYTES];
extern char mode_line[MODE_LINE_BYTES];
extern int pointer_colour;
extern Actor cursor_actor;
extern Actor actor_pool[ACTOR_POOL_SIZE];
extern Actor* actor_order[ACTOR_POOL_SIZE];
extern BITMAP* double_buffer;
extern BITMAP* saved_screen;
extern DATAFILE* game_datafile;
extern PALETTE level_palette;

// 1 exactly once for each press of the key; the latch is shared by all callers.
int key_pressed_once(int scancode);
// A key of a mode's table: `held`, it acts on every pass while down;
// otherwise once per press.
int key_acts(int scancode, bool held);
// The notches the mouse wheel turned since any caller last asked, positive
// away from the user; like the latch, shared by all callers, so a turn is
// reported once.
int wheel_turned();

// Formats into status_buffer, cut to fit, and points status_message at it.
void set_status(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into mode_line, cut to fit.
void set_mode_line(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The level view's width, from panel_hidden: FRAME_W while the side panel
// is hidden, VIEW_WIDTH_WITH_PANEL while it is shown.
int view_width();
// The largest scroll_x for the current length and view_width().
int max_scroll();
// One pass of Left (direction -1) or Right (+1) held, in the editing pass
// and the thing mode alike: a pixel, or SHIFT_SCROLL_STEP with either
// Shift, never past the level's start or max_scroll().
void scroll_by_arrow_key(int direction);

// Puts every piece of editor state above back to its start-up value (the
// level and the assets are left alone); reset_editor in startup also
// empties the undo history and the window title that are built on it.
void reset_editor_state();

}  // namespace grimlot
