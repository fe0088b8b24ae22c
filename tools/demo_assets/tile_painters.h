// The painters of the demo tile set. Each paints one 16 x 16 cell (a
// sub-bitmap, so coordinates are 0..15) and takes a variant number.
#pragma once

#include <allegro.h>

#include "demo_assets/art.h"

namespace grimlot::demo {

using TilePainter = void (*)(BITMAP* cell, Rng& rng, int variant);

// Shared grounds that props are painted over.
void paint_bricks(BITMAP* cell, Rng& rng, int band, int level);
void paint_asphalt(BITMAP* cell, Rng& rng);
// Paints the `part` quadrant (0 top left .. 3 bottom right, row by row) of
// a 32 x 32 picture drawn by `whole` on a scratch bitmap.
void paint_quadrant(BITMAP* cell, Rng& rng, int part, int columns, void (*whole)(BITMAP* big, Rng& rng));

// Sky and walls (tiles_walls.cpp).
void sky(BITMAP* c, Rng& r, int v);
void cloud(BITMAP* c, Rng& r, int v);
void night_sky(BITMAP* c, Rng& r, int v);
void brick(BITMAP* c, Rng& r, int v);
void brick_feature(BITMAP* c, Rng& r, int v);
void stone(BITMAP* c, Rng& r, int v);
void alt_wall(BITMAP* c, Rng& r, int v);

// Street level: floors, windows and doors (tiles_street.cpp).
void floor_tile(BITMAP* c, Rng& r, int v);
void window_big(BITMAP* c, Rng& r, int v);
void window_small(BITMAP* c, Rng& r, int v);
void door(BITMAP* c, Rng& r, int v);

// Props: pillars, pipes, crates, fences, signs, plants, edges, street
// furniture and metalwork (tiles_props.cpp, tiles_furniture.cpp).
void pillar_pipe(BITMAP* c, Rng& r, int v);
void crate_barrel(BITMAP* c, Rng& r, int v);
void fence(BITMAP* c, Rng& r, int v);
void sign(BITMAP* c, Rng& r, int v);
void plant(BITMAP* c, Rng& r, int v);
void edge(BITMAP* c, Rng& r, int v);
void furniture(BITMAP* c, Rng& r, int v);
void metalwork(BITMAP* c, Rng& r, int v);

}  // namespace grimlot::demo
