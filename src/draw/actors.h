// Sprite actors: a level position, a sprite frame, mirroring and a palette;
// drawn back to front by depth key.
#pragma once

#include <cstdint>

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
// Draws into double_buffer, clipped to columns 0..view_width-1 and rows
// 0..199; 1 when the sprite lies at least partly inside the view.
int draw_actor(const Actor* actor);
// As draw_actor, in the frame's own colours whatever the palette.
int draw_actor_plain(const Actor* actor);
void compute_depth_keys();
// The same keys for another list of actors (the map tool's strip), by
// their place in that list.
void compute_depth_keys(Actor* actors, int count);
void sort_actors(Actor** order, int first, int last);
// compute_depth_keys, sort actor_order, then draw the pool in that order.
void draw_actor_pool();

}  // namespace grimlot
