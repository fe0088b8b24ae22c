/*
 * Inserts or deletes one column of the global level and reports the outcome on the status line.
 * insert_columns and delete_columns apply the column rules and answer with a ColumnsRefusal: NONE
 * means done, and another value gets its text from report_columns_refusal. Deletion first asks for
 * a yes when trigger points or things would go with the column.
 */
#include "modes/column_commands.h"

#include <cstdio>

#include "modes/level_commands.h"
#include "shell/editor_state.h"
#include "shell/prompt.h"

namespace grimlot {

void report_columns_refusal(ColumnsRefusal refusal) {
  switch (refusal) {
    case ColumnsRefusal::NONE:
      return;
    case ColumnsRefusal::TOO_LONG:
      refuse_too_big();
      return;
    case ColumnsRefusal::TOO_SHORT:
      status_message = "A LEVEL KEEPS AT LEAST 1 BLOCK.";
      return;
    case ColumnsRefusal::OUTSIDE:
      status_message = "POINT AT A COLUMN OF THE LEVEL.";
      return;
    case ColumnsRefusal::THING_OUT_OF_FIELD:
      status_message = "A THING WOULD PASS X=32767.";
      return;
    case ColumnsRefusal::SPOT_OUT_OF_FIELD:
      status_message = "START/WALK-TO SPOT WOULD PASS ITS LIMIT.";
      return;
    case ColumnsRefusal::TRIGGER_ON_FREE_MARK:
      status_message = "A TRIGGER POINT WOULD LAND ON X=9999.";
      return;
    case ColumnsRefusal::OTHER_ROWS:
      status_message = "THE STRETCH HAS ANOTHER NUMBER OF ROWS.";
      return;
    case ColumnsRefusal::TOO_MANY_TRIGGER_POINTS:
      status_message = "TOO MANY TRIGGER POINTS: 100 AT MOST.";
      return;
    case ColumnsRefusal::TOO_MANY_THINGS:
      status_message = "TOO MANY THINGS: 100 AT MOST.";
      return;
  }
}

void insert_column_at(int column, int) {
  const ColumnsRefusal refusal = insert_columns(level, column, 1);
  if (refusal == ColumnsRefusal::NONE)
    set_status("COLUMN INSERTED AT X=%d.", column * BLOCK_SIZE);
  else
    report_columns_refusal(refusal);
}

void delete_column_at(int column, int) {
  // Checked before the count, so that no question is asked about a column outside the level. The
  // column just past the end is refused here.
  if (column < 0 || column >= level.length) {
    report_columns_refusal(ColumnsRefusal::OUTSIDE);
    return;
  }
  // Two trigger points and one thing make the question "3 ON THE COLUMN".
  const int on_it = trigger_points_in_columns(level, column, 1) + things_in_columns(level, column, 1);
  // At MIN_COLUMNS_LEFT columns or fewer the question is skipped and the answer of delete_columns
  // is reported directly.
  if (on_it > 0 && level.length > MIN_COLUMNS_LEFT) {
    char question[STATUS_BUFFER_BYTES];
    std::snprintf(question, sizeof question, "%d ON THE COLUMN", on_it);
    // An answer other than yes leaves before the level is touched.
    if (confirm_yes_no(question) != ANSWER_YES) {
      status_message = "DELETE COLUMN CANCELLED.";
      return;
    }
  }
  // Can still refuse after a yes, so the result is checked again.
  const ColumnsRefusal refusal = delete_columns(level, column, 1);
  if (refusal == ColumnsRefusal::NONE)
    set_status("COLUMN DELETED AT X=%d.", column * BLOCK_SIZE);
  else
    report_columns_refusal(refusal);
}

}  // namespace grimlot
