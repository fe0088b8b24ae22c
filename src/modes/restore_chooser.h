// The restore list (F3): the recovery copies earlier runs left, each with
// the map it came from, when it was written and whether its run is still
// alive. Enter restores a copy as the level under its original name, Del
// discards one after a yes/no.
#pragma once

namespace grimlot {

void restore_unsaved_work();

}  // namespace grimlot
