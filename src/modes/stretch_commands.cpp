/*
 * Moves whole columns between the level and the clipboard, with the outcome told in the status
 * message. Copy and cut share one keeping step, and go no further if it fails; paste touches the
 * level only after the clipboard has been read in full.
 */
#include "modes/stretch_commands.h"

#include "level/level.h"
#include "level/stretch_file.h"
#include "modes/column_commands.h"
#include "shell/editor_state.h"

namespace grimlot {
namespace {

// 1 when the clipboard now holds the columns.
int keep_columns(int first, int count) {
  if (keep_stretch(copy_stretch(level, first, count)) == ClipboardStatus::OK) return 1;
  status_message = "CAN'T KEEP THE STRETCH IN THE CLIPBOARD.";
  return 0;
}

}  // namespace

void copy_columns(int first, int count) {
  if (keep_columns(first, count)) set_status("%d COLUMNS COPIED.", count);
}

int cut_columns(int first, int count) {
  if (!keep_columns(first, count)) return 0;
  // The clipboard has already been overwritten here, so a refused delete leaves the level's
  // columns copied rather than cut, and the caller gets 0.
  const ColumnsRefusal refusal = delete_columns(level, first, count);
  report_columns_refusal(refusal);
  if (refusal == ColumnsRefusal::NONE) set_status("%d COLUMNS CUT.", count);
  return refusal == ColumnsRefusal::NONE;
}

void paste_columns(int column) {
  Stretch stretch;
  switch (kept_stretch(&stretch)) {
    case ClipboardStatus::OK:
      break;
    case ClipboardStatus::EMPTY:
      status_message = "NO STRETCH COPIED YET.";
      return;
    case ClipboardStatus::DAMAGED:
      status_message = "THE COPIED STRETCH IS DAMAGED.";
      return;
    case ClipboardStatus::UNUSABLE:
      status_message = "CAN'T READ THE CLIPBOARD.";
      return;
  }
  const ColumnsRefusal refusal = paste_stretch(level, stretch, column);
  // Success is told in pixels, not columns: with 16-pixel blocks, column 5 reads X=80.
  if (refusal == ColumnsRefusal::NONE)
    set_status("%d COLUMNS PASTED AT X=%d.", stretch.columns, column * BLOCK_SIZE);
  else
    report_columns_refusal(refusal);
}

}  // namespace grimlot
