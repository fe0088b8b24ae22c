// The keys that move a selection through a list: Up / Down one entry,
// PgUp / PgDn a page, Home / End the first / last entry.
#pragma once

namespace grimlot {

// The selection after this pass's keys, within 0..count-1 (0 for an empty
// list). Every key is read, so none keeps a press for a later pass.
int move_in_list(int selected, int count, int page);

}  // namespace grimlot
