// Undo and redo. Every change to the level made by a command key, a cell
// key or a paint stroke is one step of the history: the level's bytes, the
// tile set and background it changed, the map name and the view, before
// and after.
#pragma once

#include <cstddef>

namespace grimlot {

constexpr int UNDO_STEPS = 100;
constexpr size_t UNDO_MEMORY_BYTES = 32u << 20;
constexpr int PAINT_STEP = 0;  // the key of a paint stroke's step; no scancode is 0
constexpr int FILL_STEP = -2;  // the key of a fill's step; no scancode is negative

// Around every command the key map runs: begin_change takes the state
// before it, end_change records a step named after the command's key when
// something changed.
void begin_change();
void end_change(int scancode);
// Follows the left button pass by pass: a stroke runs from the button
// going down to it going up, and is one step.
void follow_paint_stroke(int button_held);

void undo_last_change();
void redo_last_change();

// Forgets every step and lets go of the images they kept.
void clear_undo_history();
int undo_steps();  // steps that Ctrl+Z can take back
int redo_steps();
// The memory the history holds: the deltas, and the tile sets and
// backgrounds it keeps for its steps.
size_t undo_history_bytes();

}  // namespace grimlot
