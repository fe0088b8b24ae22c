// Sprite actors: a level position, a sprite frame, mirroring and a palette;
// drawn back to front by depth key.
#pragma once

#include <cstdint>

#include "draw/view.h"

namespace grimlot {

struct Actor {
  int16_t x;
  int16_t y;
  int16_t z;
  int32_t frame;  // -1 draws nothing
  int8_t flip;
  uint8_t palette;
  int32_t is_selected;
  int32_t depth_key;
};

void init_actor(Actor* actor);
void place_actor(Actor* actor, int x, int y, int z);
// An actor of the pool not in use: no frame, nowhere, plain and unselected.
void hide_actor(Actor* actor);
// Draws into the view's bitmap, clipped to columns 0..view.width-1 and its
// rows; 1 when the sprite lies at least partly inside the view.
int draw_actor(const View& view, const Actor* actor);
// As draw_actor, in the frame's own colours whatever the palette.
int draw_actor_plain(const View& view, const Actor* actor);
// Each actor's depth key, from its z and its place in the list.
void compute_depth_keys(Actor* actors, int count);
void sort_actors(Actor** order, int first, int last);
// compute_depth_keys, sort `order` (pointers to the `count` actors), then
// draw the actors in that order.
void draw_actors(const View& view, Actor* actors, Actor** order, int count);

}  // namespace grimlot
