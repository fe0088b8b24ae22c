#!/usr/bin/env bash
# Undo and unsaved work in the real editor under Xvfb, driven with xdotool:
# paint, Ctrl+Z and Ctrl+Y; paint and Esc, then the next start names the
# recovery copy in the user's state folder and F3 restores it, and the run
# that restored it keeps its work there; the copy kept while the designer
# works survives kill -9, and the next start restores it and Shift+S saves
# it; the window manager's close request, a destroyed window, and SIGTERM,
# SIGHUP and SIGINT inside prompts and modes each keep the work within a
# second. The folder of maps holds only the designer's files throughout.
# The third argument is the window scale.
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
# The copies in the state folder, newest first.
copies() { ls -1t "$recovery"/*.map 2>/dev/null || true; }
copy_count() { copies | grep -c . || true; }
newest_copy() { copies | head -n 1; }
# The folder of maps holds what the generator made and what was saved,
# beside the script's own logs and screenshots.
maps_listed() { ls -A | grep -v -x -e editor.log -e display -e xvfb.log -e '.*\.png' -e WORK.MAP -e recover.first || true; }
maps_then=$(maps_listed)
only_designers_files() {
  [[ $(maps_listed) == "$maps_then" ]] || fail "$1: the folder of maps holds $(maps_listed | tr '\n' ' ')"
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

# Esc with the painted cell unsaved: a copy in the state folder holds it,
# one line names it, and nothing is written beside the maps.
press Escape
expect_end "Esc"
[[ $(copy_count) == 1 ]] || fail "Esc left $(copy_count) copies"
first_copy=$(newest_copy)
[[ $(stat -c %s "$first_copy") == 16147 ]] || fail "the copy is $(stat -c %s "$first_copy") bytes"
[[ $(stat -c %a "$recovery") == 700 ]] || fail "the recovery folder has mode $(stat -c %a "$recovery")"
painted=$(saved_cell "$first_copy" 5 4)
tile_image "$painted" "$work/painted_tile.png"
[[ $painted != 0 ]] && same_image "$work/painted_tile.png" "$work/painted_cell.png" ||
  fail "the copy does not hold the painted cell (it holds tile $painted)"
grep -qxF "Unsaved changes kept in $first_copy." "$work/editor.log" || fail "Esc printed no line naming the copy"
only_designers_files "Esc"
cp "$first_copy" "$work/recover.first"

# The next start says so on its status line and leaves the copy alone;
# F3, Enter restores it.
start_editor
shot "$work/second_start.png"
convert "$work/first_start.png" -crop 320x8+0+192 +repage "$work/banner_line.png"
convert "$work/second_start.png" -crop 320x8+0+192 +repage "$work/recovery_line.png"
[[ $(differing "$work/banner_line.png" "$work/recovery_line.png") != 0 ]] ||
  fail "the next start's status line does not name the copy"
cmp -s "$first_copy" "$work/recover.first" || fail "the next start changed the copy"
press F3
sleep 0.3
shot "$work/restore_list.png"
press Return
sleep 0.3
shot "$work/recovered.png"
cell_of "$work/recovered.png" 64 80 "$work/cell.png"
same_image "$work/cell.png" "$work/painted_cell.png" || fail "the restored copy does not show the painted cell"
[[ -f $first_copy ]] && fail "the restored copy kept the dead run's name"
press ctrl+z
sleep 0.2
shot "$work/undone_restore.png"
cell_of "$work/undone_restore.png" 64 80 "$work/cell.png"
same_image "$work/cell.png" "$work/painted_cell.png" || fail "Ctrl+Z took back the restore"

# A second cell painted on the restored level, then Esc: the copy this run
# restored holds both, and it is the only copy.
pick_first_cell
click_cell 104 88
press Escape
expect_end "Esc in the second run"
[[ $(copy_count) == 1 ]] || fail "the second run left $(copy_count) copies"
second_copy=$(newest_copy)
[[ $(saved_cell "$second_copy" 5 6) == "$painted" && $(saved_cell "$second_copy" 5 4) == "$painted" ]] ||
  fail "the copy does not hold the second run's work"
grep -qxF "Unsaved changes kept in $second_copy." "$work/editor.log" || fail "the second run printed no line naming its copy"
only_designers_files "the second run"

# A fresh level with one cell painted at `column`, row 5, in the tile
# painted first.
paint_fresh() {
  start_editor
  press shift+Up
  click_cell $(($1 * 16 + 8)) 88
  [[ $(xdotool getwindowname "$window") == "*UNTITLED - GRIMLOT EDITOR" ]] ||
    fail "painting at column $1 did not change the level"
}
# The copy `path` holds the cell painted at `column`.
expect_kept() {
  [[ -f $1 ]] || fail "$3: no copy"
  # Shift+Up held a frame longer on a busy machine picks the tile after,
  # so any tile but the empty level's tile 0 is the painted cell.
  [[ $(saved_cell "$1" 5 "$2") != 0 ]] || fail "$3: $1 does not hold the painted cell: $(cat "$work/editor.log")"
}

# The copy kept while the designer works: nothing before the delay, the
# painted cell after it, and kill -9 cannot take it away. The next start
# names it, F3 restores it, and Shift+S saves it under a name: the map
# holds the work and the copy goes.
paint_fresh 3
sleep 3
[[ $(copy_count) == 1 ]] || fail "the recovery copy was written before its delay"
sleep 9
kill -9 "$editor_pid"
wait "$editor_pid" 2>/dev/null || true
editor_pid=""
[[ $(copy_count) == 2 ]] || fail "kill -9 after the delay left $(copy_count) copies"
killed_copy=$(newest_copy)
expect_kept "$killed_copy" 3 "kill -9 after the delay"
kept=$(saved_cell "$killed_copy" 5 3)
start_editor
grep -qx "Unsaved work on an untitled level in $work, kept [0-9:]*; F3 restores it." "$work/editor.log" ||
  fail "the next start did not name the copy with its folder, time and key: $(cat "$work/editor.log")"
press F3
sleep 0.3
press Return
sleep 0.3
shot "$work/restored.png"
cell_of "$work/restored.png" 48 80 "$work/cell.png"
tile_image "$kept" "$work/kept_tile.png"
same_image "$work/cell.png" "$work/kept_tile.png" || fail "the restored copy does not show the work killed with kill -9"
[[ $(xdotool getwindowname "$window") == "*UNTITLED - GRIMLOT EDITOR" ]] ||
  fail "the restored level is not marked unsaved: '$(xdotool getwindowname "$window")'"
press shift+s
type_name "work.map"
sleep 0.3
press Escape
expect_end "Esc after the restored work was saved"
[[ $(saved_cell WORK.MAP 5 3) == "$kept" ]] || fail "WORK.MAP does not hold the restored work"
[[ $(copy_count) == 1 ]] || fail "the save did not remove the restored copy ($(copy_count) copies)"

# The window manager's close request, then a window destroyed under the
# editor: the lost window keeps the work too, says where, and ends with
# status 1.
paint_fresh 5
request_close "$window" || fail "the close request could not be sent"
expect_end "The close request" 10
expect_kept "$(newest_copy)" 5 "the close request"
paint_fresh 7
xdotool windowclose "$window"
expect_end "A destroyed window" 10 1
expect_kept "$(newest_copy)" 7 "a destroyed window"
grep -qF "the level is kept in $(newest_copy)" "$work/editor.log" || fail "the lost window's line does not name the copy"

# Quit signals inside a prompt, a mode and the level view: each ends the
# editor within a second with the painted cell kept.
for case in "TERM l load-prompt" "TERM a attribute-mode" "HUP j jump-prompt" "INT - level-view"; do
  read -r signal key state <<<"$case"
  before=$(copy_count)
  paint_fresh 9
  [[ $key != - ]] && press "$key"
  sleep 0.3
  kill -s "$signal" "$editor_pid"
  expect_end "SIG$signal in the $state" 10
  [[ $(copy_count) == $((before + 1)) ]] || fail "SIG$signal in the $state made no copy of its own"
  expect_kept "$(newest_copy)" 9 "SIG$signal in the $state"
  grep -qxF "Unsaved changes kept in $(newest_copy)." "$work/editor.log" || fail "SIG$signal printed no line"
done
# Two quit signals at once: the second ends the editor from its handler,
# with one line naming the copy last kept (or saying there is none).
paint_fresh 9
kill -s TERM "$editor_pid" && kill -s INT "$editor_pid" || true
for _ in $(seq 50); do
  kill -0 "$editor_pid" 2>/dev/null || break
  sleep 0.1
done
status=0
wait "$editor_pid" || status=$?
editor_pid=""
grep -q "^grimlot-editor: ended by a second quit signal; " "$work/editor.log" ||
  [[ $status == 0 ]] || fail "two quit signals ended the editor (status $status) without a word: $(cat "$work/editor.log")"
only_designers_files "the end"
echo "end-to-end: undo, redo, the recovery copy kept while working and on Esc in the state folder, its restore, the close request, a lost window, SIGTERM, SIGHUP and SIGINT, and the restore and save after kill -9 all work"
