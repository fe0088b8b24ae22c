// The command keys of the editing pass, in the order they are tested.
#pragma once

namespace grimlot {

using Command = void (*)();

struct KeyBinding {
  int scancode;
  Command plain;
  Command with_shift;  // nullptr: the plain command runs with Shift too
  Command with_ctrl;   // used only without Shift; nullptr: Ctrl changes nothing
};

using CellCommand = void (*)(int column, int row);

struct CellKeyBinding {
  int scancode;
  CellCommand command;
};

// Tests every command key once, in key map order, and runs what went down.
void dispatch_command_keys();
// The keys that act on the cell under the mouse, tested after the pass has
// found that cell.
void dispatch_cell_keys(int column, int row);

}  // namespace grimlot
