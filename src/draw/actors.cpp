#include "draw/actors.h"

#include <algorithm>
#include <utility>

#include "level/level.h"
#include "level/sprite_frames.h"
#include "shell/editor_state.h"

namespace grimlot {

namespace {

constexpr int DEPTH_KEY_SCALE = 1000;  // more than the pool's size, so keys stay unique
constexpr int COLOURS_PER_BAND = 16;

// The remap row of a sprite drawn in its own colours.
constexpr int16_t OWN_COLOURS[REMAP_BANDS] = {};

// Draws the actor's frame, recoloured through `remap` (one palette row of
// palette_remap). A frame number that is not in the store draws nothing.
int draw_frame(const Actor* actor, const int16_t* remap) {
  if (!actor || actor->frame == -1) return 0;
  SpriteFrame f;
  if (!get_sprite_frame(actor->frame, &f)) return 0;
  const int w = f.width;
  const int h = f.height;
  const bool mirrored = actor->flip != 0;
  // Positions wrap like the game's 16-bit position fields.
  const int c0 = static_cast<int16_t>(actor->x - scroll_x + (mirrored ? -(w + f.x_offset) : f.x_offset));
  const int r0 = static_cast<int16_t>(actor->y + actor->z + f.y_offset - h);
  if (c0 >= view_width || r0 >= FRAME_H || c0 <= -w || r0 <= -h) return 0;

  const int c_first = std::max(c0, 0);
  const int c_end = std::min(c0 + w, view_width);
  const int r_first = std::max(r0, 0);
  const int r_end = std::min(r0 + h, FRAME_H);
  // A mirrored row is read from its right end leftward.
  const int step = mirrored ? -1 : 1;
  const int first_pixel = mirrored ? w - 1 - (c_first - c0) : c_first - c0;
  for (int r = r_first; r < r_end; r++) {
    const uint8_t* pixel = f.pixels + (r - r0) * w + first_pixel;
    uint8_t* out = double_buffer->line[r];
    for (int c = c_first; c < c_end; c++, pixel += step) {
      const int k = *pixel;
      if (k != 0) out[c] = static_cast<uint8_t>(k + remap[k / COLOURS_PER_BAND]);
    }
  }
  return 1;
}

}  // namespace

void init_actor(Actor* actor) {
  actor->x = NOWHERE;
  actor->y = NOWHERE;
  actor->z = NOWHERE;
  actor->frame = -1;
  actor->is_selected = 0;
}

void place_actor(Actor* actor, int x, int y, int z) {
  actor->x = static_cast<int16_t>(x);
  actor->y = static_cast<int16_t>(y);
  actor->z = static_cast<int16_t>(z);
}

// A palette number past the table (only a map file can bring one in) draws
// the frame's own colours.
int draw_actor(const Actor* actor) {
  if (!actor) return 0;
  return draw_frame(actor, actor->palette < REMAP_PALETTES ? palette_remap[actor->palette] : OWN_COLOURS);
}

int draw_actor_plain(const Actor* actor) { return draw_frame(actor, OWN_COLOURS); }

void compute_depth_keys() { compute_depth_keys(actor_pool, ACTOR_POOL_SIZE); }

void compute_depth_keys(Actor* actors, int count) {
  for (int i = 0; i < count; i++) actors[i].depth_key = actors[i].z * DEPTH_KEY_SCALE + i;
}

void sort_actors(Actor** order, int first, int last) {
  if (first >= last) return;
  std::swap(order[first], order[(first + last) / 2]);
  int b = first;
  for (int i = first + 1; i <= last; i++) {
    if (order[i]->depth_key < order[first]->depth_key) {
      b++;
      std::swap(order[b], order[i]);
    }
  }
  std::swap(order[first], order[b]);
  sort_actors(order, first, b - 1);
  sort_actors(order, b + 1, last);
}

void draw_actor_pool() {
  compute_depth_keys();
  sort_actors(actor_order, 0, ACTOR_POOL_SIZE - 1);
  for (Actor* actor : actor_order) draw_actor(actor);
}

}  // namespace grimlot
