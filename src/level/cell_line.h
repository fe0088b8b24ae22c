// The cells a straight line crosses from one cell to another, each step to
// a neighbour (sideways, up or down, or corner to corner), so a line never
// leaves a gap between two cells it joins.
#pragma once

#include <cstdlib>

namespace grimlot {

// Calls visit(column, row) for every cell from (from_column, from_row) to
// (to_column, to_row), both included, in order along the line.
template <typename Visit>
void for_each_cell_on_line(int from_column, int from_row, int to_column, int to_row, Visit visit) {
  const int wide = std::abs(to_column - from_column);
  const int high = std::abs(to_row - from_row);
  const int column_step = to_column > from_column ? 1 : -1;
  const int row_step = to_row > from_row ? 1 : -1;
  int column = from_column;
  int row = from_row;
  int error = wide - high;
  for (;;) {
    visit(column, row);
    if (column == to_column && row == to_row) return;
    const int doubled = 2 * error;
    if (doubled > -high) {
      error -= high;
      column += column_step;
    }
    if (doubled < wide) {
      error += wide;
      row += row_step;
    }
  }
}

}  // namespace grimlot
