/*
 * Binds the drawing operations to the editor's own buffer, level, scroll position and actor pool.
 * Where a wrapper shares its name with the operation it calls, the added arguments select the
 * other overload, so it does not call itself.
 */
#include "shell/frame_drawing.h"

#include "shell/editor_state.h"

namespace grimlot {

View editor_view() { return View{double_buffer, scroll_x, view_width()}; }

void draw_level_view_full(int scroll_x) { draw_level_view(level, View{double_buffer, scroll_x, FRAME_W}); }

// The parameter hides the global scroll_x, so a caller can draw another stretch of the level
// without moving the view.
void draw_level_view(int scroll_x) { draw_level_view(level, View{double_buffer, scroll_x, view_width()}); }

void draw_tile(int x, int y, int t) { draw_tile(double_buffer, x, y, t); }

void draw_char(int x, int y, int c) { draw_char(double_buffer, x, y, c); }

void draw_text(int x, int y, const char* text) { draw_text(double_buffer, x, y, text); }

void draw_number(int x, int y, int n) { draw_number(double_buffer, x, y, n); }

void draw_number_padded(int x, int y, int n, int width) { draw_number_padded(double_buffer, x, y, n, width); }

int draw_actor(const Actor* actor) { return draw_actor(editor_view(), actor); }

int draw_actor_plain(const Actor* actor) { return draw_actor_plain(editor_view(), actor); }

void compute_depth_keys() { compute_depth_keys(actor_pool, ACTOR_POOL_SIZE); }

void draw_actor_pool() { draw_actors(editor_view(), actor_pool, actor_order, ACTOR_POOL_SIZE); }

}  // namespace grimlot
