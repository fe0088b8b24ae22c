#!/usr/bin/env bash
# Undo and unsaved work in the real editor under Xvfb, driven with xdotool:
# paint, Ctrl+Z and Ctrl+Y; paint and Esc, then the next start names the
# recovery map, and a second run keeps its work under a name of its own;
# the copy kept while the designer works survives kill -9; the window
# manager's close request, a destroyed window, and SIGTERM, SIGHUP and
# SIGINT inside prompts and modes each keep the work within a second. The
# third argument is the window scale.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/xvfb_session.sh"

# Waits for the editor to end; fails unless it ended with status 0 (or the
# status given as the third argument), or, with a second argument, unless
# it ended within that many tenths of a second.
expect_end() {
  local status=0
  for _ in $(seq "${2:-50}"); do
    kill -0 "$editor_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$editor_pid" 2>/dev/null && fail "$1 did not end the editor"
  wait "$editor_pid" || status=$?
  editor_pid=""
  [[ $status == "${3:-0}" ]] || fail "$1 ended the editor with status $status"
}
# Paints the current tile into the cell whose frame pixel (x, y) is given,
# then moves the pointer and its cursor well away.
click_cell() {
  point_at "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.12
  xdotool mouseup 1
  sleep 0.2
  point_at 200 20
  sleep 0.3
}
# The 16 x 16 cell at frame pixel (x, y) of a screenshot.
cell_of() { convert "$1" -crop "16x16+$2+$3" +repage "$4"; }
# The tile number the map file holds at (row, column) of a 20-block level.
saved_cell() { od -An -tu1 -j $(($2 * 21 + $3)) -N1 "$1" | tr -d ' '; }
# The image of tile t, cut from the tile set.
tile_image() { convert KVBLOX1.PCX -crop "16x16+$(($1 % 16 * 16))+$(($1 / 16 * 16))" +repage "$2"; }
tile_image 0 "$work/tile0.png"
same_image() { [[ $(differing "$1" "$2") == 0 ]]; }
# A right click on the cell painted first makes its tile current.
pick_first_cell() {
  point_at 72 88
  sleep 0.2
  xdotool mousedown 3
  sleep 0.12
  xdotool mouseup 3
  sleep 0.2
}
load_recovery_map() {
  press l
  xdotool type --delay 60 "recover.map"
  sleep 0.2
  press Return
  sleep 0.3
}

# Paint the cell at column 4, row 5 with another tile; Ctrl+Z takes it
# back, Ctrl+Y and Ctrl+Shift+Z bring it again.
start_editor
shot "$work/first_start.png"
[[ $(xdotool getwindowname "$window") == "UNTITLED - GRIMLOT EDITOR - F1: KEYS" ]] ||
  fail "the first title is '$(xdotool getwindowname "$window")'"
press shift+Up
click_cell 72 88
shot "$work/painted.png"
cell_of "$work/painted.png" 64 80 "$work/painted_cell.png"
same_image "$work/painted_cell.png" "$work/tile0.png" && fail "painting did not change the cell"
[[ $(xdotool getwindowname "$window") == "*UNTITLED - GRIMLOT EDITOR" ]] ||
  fail "the title after painting is '$(xdotool getwindowname "$window")'"
press ctrl+z
shot "$work/undone.png"
cell_of "$work/undone.png" 64 80 "$work/cell.png"
same_image "$work/cell.png" "$work/tile0.png" || fail "Ctrl+Z did not bring back tile 0"
[[ $(xdotool getwindowname "$window") == "UNTITLED - GRIMLOT EDITOR" ]] ||
  fail "the title after the undo is '$(xdotool getwindowname "$window")'"
press ctrl+y
shot "$work/redone.png"
cell_of "$work/redone.png" 64 80 "$work/cell.png"
same_image "$work/cell.png" "$work/painted_cell.png" || fail "Ctrl+Y did not paint the cell again"
press ctrl+z
press ctrl+shift+z
shot "$work/redone2.png"
cell_of "$work/redone2.png" 64 80 "$work/cell.png"
same_image "$work/cell.png" "$work/painted_cell.png" || fail "Ctrl+Shift+Z did not paint the cell again"

# Esc with the painted cell unsaved: RECOVER.MAP holds it, one line names it.
press Escape
expect_end "Esc"
[[ -f RECOVER.MAP ]] || fail "Esc wrote no RECOVER.MAP"
[[ $(stat -c %s RECOVER.MAP) == 16147 ]] || fail "RECOVER.MAP is $(stat -c %s RECOVER.MAP) bytes"
painted=$(saved_cell RECOVER.MAP 5 4)
tile_image "$painted" "$work/painted_tile.png"
[[ $painted != 0 ]] && same_image "$work/painted_tile.png" "$work/painted_cell.png" ||
  fail "RECOVER.MAP does not hold the painted cell (it holds tile $painted)"
grep -qx "Unsaved changes kept in RECOVER.MAP." "$work/editor.log" || fail "Esc printed no line naming RECOVER.MAP"
cp RECOVER.MAP "$work/recover.first"

# The next start says so on its status line and leaves the file alone;
# L loads it.
start_editor
shot "$work/second_start.png"
convert "$work/first_start.png" -crop 320x8+0+192 +repage "$work/banner_line.png"
convert "$work/second_start.png" -crop 320x8+0+192 +repage "$work/recovery_line.png"
[[ $(differing "$work/banner_line.png" "$work/recovery_line.png") != 0 ]] ||
  fail "the next start's status line does not name RECOVER.MAP"
cmp -s RECOVER.MAP "$work/recover.first" || fail "the next start changed RECOVER.MAP"
load_recovery_map
shot "$work/recovered.png"
cell_of "$work/recovered.png" 64 80 "$work/cell.png"
same_image "$work/cell.png" "$work/painted_cell.png" || fail "the loaded RECOVER.MAP does not show the painted cell"

# The window manager's close request with a second cell painted on the
# recovered level: this run keeps its work in RECOVER2.MAP and leaves the
# first run's copy as it was.
pick_first_cell
click_cell 104 88
press Escape
expect_end "Esc in the second run"
cmp -s RECOVER.MAP "$work/recover.first" || fail "the second run overwrote RECOVER.MAP"
[[ $(saved_cell RECOVER2.MAP 5 6) == "$painted" && $(saved_cell RECOVER2.MAP 5 4) == "$painted" ]] ||
  fail "RECOVER2.MAP does not hold the second run's work"
grep -qx "Unsaved changes kept in RECOVER2.MAP." "$work/editor.log" || fail "the second run printed no line naming RECOVER2.MAP"

# A fresh level with one cell painted at `column`, row 5, in the tile
# painted first.
paint_fresh() {
  start_editor
  press shift+Up
  click_cell $(($1 * 16 + 8)) 88
  [[ $(xdotool getwindowname "$window") == "*UNTITLED - GRIMLOT EDITOR" ]] ||
    fail "painting at column $1 did not change the level"
}
# The recovery map `name` holds the cell painted at `column`.
expect_kept() {
  [[ -f $1 ]] || fail "$3: no $1"
  # Shift+Up held a frame longer on a busy machine picks the tile after,
  # so any tile but the empty level's tile 0 is the painted cell.
  [[ $(saved_cell "$1" 5 "$2") != 0 ]] || fail "$3: $1 does not hold the painted cell: $(cat "$work/editor.log")"
}

# The copy kept while the designer works: nothing before the delay, the
# painted cell after it, and kill -9 cannot take it away. The next start
# names it.
paint_fresh 3
sleep 3
[[ -f RECOVER3.MAP ]] && fail "the recovery copy was written before its delay"
sleep 9
kill -9 "$editor_pid"
wait "$editor_pid" 2>/dev/null || true
editor_pid=""
expect_kept RECOVER3.MAP 3 "kill -9 after the delay"
start_editor
grep -qx "RECOVER3.MAP holds unsaved work on an untitled level, written [0-9:]*; F3 restores it." "$work/editor.log" ||
  fail "the next start did not name RECOVER3.MAP with its map, time and key: $(cat "$work/editor.log")"
press Escape
expect_end "Esc with nothing changed"
[[ -f RECOVER4.MAP ]] && fail "a run with nothing changed wrote a recovery map"

# The window manager's close request, then a window destroyed under the
# editor: the lost window keeps the work too, says where, and ends with
# status 1.
paint_fresh 5
request_close "$window" || fail "the close request could not be sent"
expect_end "The close request" 10
expect_kept RECOVER4.MAP 5 "the close request"
paint_fresh 7
xdotool windowclose "$window"
expect_end "A destroyed window" 10 1
expect_kept RECOVER5.MAP 7 "a destroyed window"
grep -q "the level is kept in RECOVER5.MAP" "$work/editor.log" || fail "the lost window's line does not name RECOVER5.MAP"

# Quit signals inside a prompt, a mode and the level view: each ends the
# editor within a second with the painted cell kept.
n=6
for case in "TERM l load-prompt" "TERM a attribute-mode" "HUP j jump-prompt" "INT - level-view"; do
  read -r signal key state <<<"$case"
  paint_fresh 9
  [[ $key != - ]] && press "$key"
  sleep 0.3
  kill -s "$signal" "$editor_pid"
  expect_end "SIG$signal in the $state" 10
  expect_kept RECOVER$n.MAP 9 "SIG$signal in the $state"
  grep -qx "Unsaved changes kept in RECOVER$n.MAP." "$work/editor.log" || fail "SIG$signal printed no line"
  n=$((n + 1))
done
cmp -s RECOVER.MAP "$work/recover.first" || fail "a later run changed RECOVER.MAP"

# Every name taken: the start says how to free one. F3 lists the copies;
# the third, the work killed with kill -9, is restored, saved under a name
# of its own, and the map holds the work; the copy goes with the save.
kept=$(saved_cell RECOVER3.MAP 5 3)
start_editor
grep -q "All nine recovery map names are taken: F3 lists the copies, and Del there frees a name." "$work/editor.log" ||
  fail "the start with every name taken did not say how to free one"
press F3
sleep 0.3
shot "$work/restore_list.png"
[[ $(differing "$work/restore_list.png" "$work/first_start.png") != 0 ]] || fail "F3 showed no list"
press Down
press Down
press Return
sleep 0.3
shot "$work/restored.png"
cell_of "$work/restored.png" 48 80 "$work/cell.png"
tile_image "$kept" "$work/kept_tile.png"
same_image "$work/cell.png" "$work/kept_tile.png" || fail "the restored copy does not show the work killed with kill -9"
[[ $(xdotool getwindowname "$window") == "*UNTITLED - GRIMLOT EDITOR" ]] ||
  fail "the restored level is not marked unsaved: '$(xdotool getwindowname "$window")'"
press s
type_name "work.map"
sleep 0.3
press Escape
expect_end "Esc after the restored work was saved"
[[ $(saved_cell WORK.MAP 5 3) == "$kept" ]] || fail "WORK.MAP does not hold the restored work"
[[ -f RECOVER3.MAP ]] && fail "the restored copy was not removed by the save"
echo "end-to-end: undo, redo, the recovery copy kept while working and on Esc, the close request, a lost window, SIGTERM, SIGHUP and SIGINT, and the restore after kill -9 all work"
