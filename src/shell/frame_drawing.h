// The editor's own drawing calls: the draw room's operations aimed at
// double_buffer, at the editor's level, scroll_x and view_width(), as every
// pass, mode and command composes its frame.
#pragma once

#include "draw/actors.h"
#include "draw/font.h"
#include "draw/level_view.h"

namespace grimlot {

// double_buffer at scroll_x, view_width() columns wide.
View editor_view();

// The editor's level in columns 0..319, whatever view_width() says.
void draw_level_view_full(int scroll_x);
// Columns 0..view_width()-1; the panel columns keep what the last frame drew.
void draw_level_view(int scroll_x);
void draw_tile(int x, int y, int t);
void draw_char(int x, int y, int c);
void draw_text(int x, int y, const char* text);
void draw_number(int x, int y, int n);
void draw_number_padded(int x, int y, int n, int width);
// Clipped to the editor's view.
int draw_actor(const Actor* actor);
int draw_actor_plain(const Actor* actor);
// The depth keys of the actor pool.
void compute_depth_keys();
// The pool's actors in depth order.
void draw_actor_pool();

}  // namespace grimlot
