// The attribute editing mode: the 24 level attributes as a list over the
// level view, changed by steps or typed values within each row's limits.
#pragma once

namespace grimlot {

// Runs until A or Esc, then writes the values into the level; both keys
// keep the changes.
void attribute_editing_mode();

}  // namespace grimlot
