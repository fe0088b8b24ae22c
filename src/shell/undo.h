// Undo and redo. Every change to the level made by a command key, a cell
// key or a paint stroke is one step of the history: the level's bytes, the
// tile set and background it changed, the map name and the view, before
// and after.
#pragma once

#include <cstddef>

namespace grimlot {

constexpr int UNDO_STEPS = 100;
constexpr size_t UNDO_MEMORY_BYTES = 32u << 20;
// What the status line calls a step ("UNDID PAINT.") and whether it puts
// another level in place. A step is undone and redone with the view where
// it ended, where the designer made the change (a mode visit may have
// moved the view to it). A step that brings another level (a load, a new
// level, a restore) is never recorded: it starts a new history. It has no
// default, so no entry of the key map can leave its step unnamed.
struct UndoStep {
  const char* name;  // nullptr: the command changes nothing the history keeps
  int new_level;     // 1: the step puts a whole other level in place and starts a new history
  constexpr UndoStep(const char* step_name, int brings_new_level) : name(step_name), new_level(brings_new_level) {}
};

// The steps that no key makes; each key's step is named in its entry of
// the key map.
constexpr UndoStep PAINT_STEP{"PAINT", 0};
constexpr UndoStep FILL_STEP{"FILL", 0};
constexpr UndoStep REPLACE_STEP{"REPLACE", 0};
// The steps of the mode keys, also recorded for each mode visit the
// problem list opens.
constexpr UndoStep THING_EDITING_STEP{"THING EDITING", 0};
constexpr UndoStep TRIGGER_POINT_EDITING_STEP{"TRIGGER POINT EDITING", 0};
// The step of a key whose commands change nothing of the level: undo and
// redo themselves, the view, the help, saving.
constexpr UndoStep NO_STEP{nullptr, 0};

// Around every command the key map runs: begin_change takes the state
// before it, end_change records the command's step when something changed.
void begin_change();
void end_change(const UndoStep& step);
// Inside a command that makes changes a designer undoes one by one (each
// mode visit from the problem list): what it changed so far becomes a step
// named `so_far`, and a fresh change begins. Nothing outside a change.
void split_change(const UndoStep& so_far);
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
