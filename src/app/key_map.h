// The command keys of the editing pass, in the order they are tested. Each
// entry says everything about its key: the commands it runs, what undo
// calls the change it makes, and the row of the key help (and so of the
// README) that describes it; a test holds the key map and the help rows
// together.
#pragma once

#include "shell/undo.h"

namespace grimlot {

using Command = void (*)();

struct KeyBinding {
  int scancode;
  Command plain;
  Command with_shift;  // nullptr: the plain command runs with Shift too
  Command with_ctrl;   // used only without Shift; nullptr: Ctrl changes nothing
  UndoStep step;
  const char* help_key;  // the key column of its row in key_help_rows
};

using CellCommand = void (*)(int column, int row);

struct CellKeyBinding {
  int scancode;
  CellCommand command;
  UndoStep step;
  const char* help_key;
  // 1: only with Ctrl held; the command key of the same scancode then
  // leaves the press to this one.
  int with_ctrl = 0;
};

// Tests every command key once, in key map order, and runs what went down.
void dispatch_command_keys();
// The keys that act on the cell under the mouse, tested after the pass has
// found that cell.
void dispatch_cell_keys(int column, int row);

// The entries of the key map and of the cell keys, in order.
int command_key_count();
const KeyBinding& command_key(int index);
int cell_key_count();
const CellKeyBinding& cell_key(int index);
// The step of the command key or cell key `scancode`; NO_STEP for a key
// outside both maps.
const UndoStep& key_step(int scancode);

}  // namespace grimlot
