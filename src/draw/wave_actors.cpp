/*
 * Turns wave enemies and things into actors, looking up the frame by kind or type before setting
 * place and palette.
 */
#include "draw/wave_actors.h"

#include <cstdint>

#include "level/game_tables.h"

namespace grimlot {

Actor enemy_actor(const EnemySlot& e, int trigger_x) {
  Actor actor{};
  init_actor(&actor);
  actor.frame = kind_frame(e.kind);
  place_actor(&actor, trigger_x + e.x, e.y, e.z);
  actor.palette = static_cast<uint8_t>(kind_palette(e.kind));
  // Strictly greater: x 144 stays unmirrored, 145 is flipped.
  actor.flip = e.x > WAVE_MIRROR_X;
  return actor;
}

void stage_thing(Actor* actor, const Thing& t) {
  actor->frame = item_frame(t.type);
  place_actor(actor, t.x, t.y, t.z);
  actor->palette = t.palette;
  actor->flip = 0;
}

}  // namespace grimlot
