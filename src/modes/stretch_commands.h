// Ctrl+C, Ctrl+X and Ctrl+V on a stretch of whole columns: copied or cut
// with everything on them into the clipboard of the user's state folder,
// and put in at the pointer's column, in this level or another.
#pragma once

namespace grimlot {

// Columns first .. first + count - 1 of the level into the clipboard.
void copy_columns(int first, int count);
// The same, then the columns taken out; nothing is taken out unless the
// clipboard kept them. 1 when they were.
int cut_columns(int first, int count);
// The clipboard's stretch put in before `column`.
void paste_columns(int column);

}  // namespace grimlot
