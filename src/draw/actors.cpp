#include "draw/actors.h"

#include <algorithm>

#include "draw/pixels16.h"
#include "level/level.h"
#include "level/middle_pivot_sort.h"
#include "level/sprite_frames.h"

namespace grimlot {

namespace {

constexpr int DEPTH_KEY_SCALE = 1000;  // more than the pool's size, so keys stay unique
constexpr int COLOURS_PER_BAND = 16;

// The remap row of a sprite drawn in its own colours.
constexpr int16_t OWN_COLOURS[REMAP_BANDS] = {};

// One row of a sprite, clipped: n screen pixels from `out`, read from
// `pixels` rightward (or leftward, step -1, for a mirrored sprite). Colour 0
// is transparent; any other colour k becomes k + remap[k / 16], modulo 256.
void draw_sprite_row_pixels(uint8_t* out, const uint8_t* pixels, int step, int n, const int16_t* remap) {
  for (int c = 0; c < n; c++, pixels += step) {
    const int k = *pixels;
    if (k != 0) out[c] = static_cast<uint8_t>(k + remap[k / COLOURS_PER_BAND]);
  }
}

#if defined(__SSE2__)
// The 16 bytes in the opposite order: dwords, then words, then bytes.
inline Pixels16 reversed16(Pixels16 v) {
  v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
  v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1));
  return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

// A remap row as vector operations: the shift of band 0 is added to every
// colour, and each band whose shift differs from it adds the difference
// to its own colours. A palette that recolours few bands costs little.
struct Recolouring {
  Pixels16 base;
  int bands;
  Pixels16 band[REMAP_BANDS];
  Pixels16 extra[REMAP_BANDS];
};

void prepare_recolouring(const int16_t* remap, Recolouring* r) {
  r->base = all16(remap[0]);
  r->bands = 0;
  for (int b = 1; b < REMAP_BANDS; b++) {
    const uint8_t extra = static_cast<uint8_t>(remap[b] - remap[0]);
    if (extra == 0) continue;
    r->band[r->bands] = all16(b);
    r->extra[r->bands] = all16(extra);
    r->bands++;
  }
}

// 16 sprite pixels over the 16 screen pixels at `out`.
inline void draw_sprite_pixels16(uint8_t* out, Pixels16 k, const Recolouring& r) {
  const Pixels16 band = _mm_and_si128(_mm_srli_epi16(k, 4), all16(COLOURS_PER_BAND - 1));
  Pixels16 colour = _mm_add_epi8(k, r.base);
  for (int i = 0; i < r.bands; i++)
    colour = _mm_add_epi8(colour, _mm_and_si128(_mm_cmpeq_epi8(band, r.band[i]), r.extra[i]));
  store16(out, select16(zero16(k), load16(out), colour));
}

// A clipped row as 16-pixel spans; the last span ends at the row's end and
// may cover pixels already drawn, which it draws again the same. Rows
// narrower than a span go pixel by pixel.
void draw_sprite_row(uint8_t* out, const uint8_t* pixels, int step, int n, const int16_t* remap, const Recolouring& r) {
  if (n < 16) {
    draw_sprite_row_pixels(out, pixels, step, n, remap);
    return;
  }
  for (int c = 0;; c += 16) {
    if (c > n - 16) c = n - 16;
    // Screen pixels c..c+15 show sprite pixels pixels[c * step] onward; a
    // mirrored row reads them as one span ending there, reversed.
    const Pixels16 k = step > 0 ? load16(pixels + c) : reversed16(load16(pixels - c - 15));
    draw_sprite_pixels16(out + c, k, r);
    if (c == n - 16) break;
  }
}
#endif

// Draws the actor's frame, recoloured through `remap` (one palette row of
// palette_remap). A frame number that is not in the store draws nothing.
int draw_frame(const View& view, const Actor* actor, const int16_t* remap) {
  if (!actor || actor->frame == -1) return 0;
  SpriteFrame f;
  if (!get_sprite_frame(actor->frame, &f)) return 0;
  const int w = f.width;
  const int h = f.height;
  const bool mirrored = actor->flip != 0;
  // Positions wrap like the game's 16-bit position fields.
  const int c0 = static_cast<int16_t>(actor->x - view.scroll_x + (mirrored ? -(w + f.x_offset) : f.x_offset));
  const int r0 = static_cast<int16_t>(actor->y + actor->z + f.y_offset - h);
  const int rows = view.target->h;
  if (c0 >= view.width || r0 >= rows || c0 <= -w || r0 <= -h) return 0;

  const int c_first = std::max(c0, 0);
  const int c_end = std::min(c0 + w, view.width);
  const int r_first = std::max(r0, 0);
  const int r_end = std::min(r0 + h, rows);
  // A mirrored row is read from its right end leftward.
  const int step = mirrored ? -1 : 1;
  const int first_pixel = mirrored ? w - 1 - (c_first - c0) : c_first - c0;
#if defined(__SSE2__)
  Recolouring recolouring;
  prepare_recolouring(remap, &recolouring);
#endif
  for (int r = r_first; r < r_end; r++) {
    const uint8_t* pixels = f.pixels + (r - r0) * w + first_pixel;
    uint8_t* out = view.target->line[r] + c_first;
#if defined(__SSE2__)
    draw_sprite_row(out, pixels, step, c_end - c_first, remap, recolouring);
#else
    draw_sprite_row_pixels(out, pixels, step, c_end - c_first, remap);
#endif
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

void hide_actor(Actor* actor) {
  actor->frame = -1;
  place_actor(actor, NOWHERE, NOWHERE, NOWHERE);
  actor->palette = 0;
  actor->flip = 0;
  actor->is_selected = 0;
}

// A palette number past the table (only a map file can bring one in) draws
// the frame's own colours.
int draw_actor(const View& view, const Actor* actor) {
  if (!actor) return 0;
  return draw_frame(view, actor, actor->palette < REMAP_PALETTES ? palette_remap[actor->palette] : OWN_COLOURS);
}

int draw_actor_plain(const View& view, const Actor* actor) { return draw_frame(view, actor, OWN_COLOURS); }

void compute_depth_keys(Actor* actors, int count) {
  for (int i = 0; i < count; i++) actors[i].depth_key = actors[i].z * DEPTH_KEY_SCALE + i;
}

void sort_actors(Actor** order, int first, int last) {
  middle_pivot_sort(order, first, last, [](const Actor* a) { return a->depth_key; });
}

void draw_actors(const View& view, Actor* actors, Actor** order, int count) {
  compute_depth_keys(actors, count);
  sort_actors(order, 0, count - 1);
  for (int i = 0; i < count; i++) draw_actor(view, order[i]);
}

}  // namespace grimlot
