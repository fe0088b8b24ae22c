// The enemies of a trigger point's wave as actors: one staging, so the
// trigger point editing mode and the map tool's wave preview show a wave
// the same.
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

}  // namespace grimlot
