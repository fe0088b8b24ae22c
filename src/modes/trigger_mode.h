// The trigger point editing mode: one trigger point's stop-scroll flag, its
// most-at-once limit and its wave of enemies, edited and shown in place;
// and the enemy chooser.
#pragma once

#include "level/game_tables.h"

namespace grimlot {

// The roster row under the pointer in the enemy chooser, or -1.
int enemy_pick(int mouse_x, int mouse_y);

// Edits trigger point current_trigger until E or Esc.
void trigger_editing_mode();
// Key E: the mode on the trigger point the view stands on, if any.
void edit_trigger_point_here();
// The chosen roster row, or -1 on Esc. Leaves double_buffer as it found it.
int choose_enemy();

}  // namespace grimlot
