// The enemies of a trigger point's wave and the things as actors: one
// staging, so the editor's modes and the map tool's render show them the
// same.
#pragma once

#include "draw/actors.h"
#include "level/level.h"

namespace grimlot {

// An enemy placed right of this x, relative to its trigger point, is drawn
// mirrored to face left: the middle of the editor's view beside the side
// panel (288 columns), where the trigger point editing mode shows the wave.
constexpr int WAVE_MIRROR_X = 144;

// Enemy `e` of a wave whose trigger point stands at level x `trigger_x`:
// its kind's frame and palette, at (trigger_x + e.x, e.y, e.z); not selected.
Actor enemy_actor(const EnemySlot& e, int trigger_x);

// Makes `actor` show thing `t`: its item's frame at the thing's place, in its
// palette, unmirrored; the actor's other fields stay as they are.
void stage_thing(Actor* actor, const Thing& t);

}  // namespace grimlot
