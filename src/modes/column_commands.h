// Ctrl+Insert and Ctrl+Delete: a column put in or taken out at the pointer,
// everything right of it moving along.
#pragma once

#include "level/level_columns.h"

namespace grimlot {

// An empty column before the pointer's column (the level's end just past
// its last column).
void insert_column_at(int column, int row);
// The pointer's column taken out; trigger points or things on it are
// removed only after a yes.
void delete_column_at(int column, int row);
// The status line's word for a refusal of the column rule; nothing for NONE.
void report_columns_refusal(ColumnsRefusal refusal);

}  // namespace grimlot
