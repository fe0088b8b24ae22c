#!/usr/bin/env bash
# The real grimlot-editor in a real window under Xvfb, driven with xdotool:
# paint a tile with the mouse, save, load a demo map, save it again under
# its own name, refuse a write-protected map, save through a link, add a
# thing, edit an attribute, shape a level with N, R, P and X, pick a tile in
# the tile chooser and paint it, place a wave of two enemies and save it,
# cover and uncover the window, and leave with Esc; then the window's close button, and a window destroyed
# under the editor. The third argument is the window scale.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/xvfb_session.sh"

# --help prints the usage on standard output and ends at once with status 0.
help_status=0
"$editor" --help >"$work/help.out" 2>"$work/help.err" || help_status=$?
[[ $help_status == 0 ]] || fail "--help ended with status $help_status"
grep -q "^Usage: grimlot-editor" "$work/help.out" || fail "--help did not print the usage on standard output"
[[ ! -s $work/help.err ]] || fail "--help wrote to standard error"

start_editor

# Tile $1 (a multiple of 10) becomes current. Shift+Down held long stops at
# tile 0, then each Shift+Up press steps 10 tiles on the pass it goes down.
# On a busy machine a press can outlast the 15-pass repeat and step twice, so
# the panel's tile is looked at, and the steps taken again until it shows.
make_current_tile() {
  convert KVBLOX1.PCX -crop "16x16+$(($1 % 16 * 16))+$(($1 / 16 * 16))" +repage "$work/wanted_tile.png"
  point_at 200 20
  for _ in 1 2 3 4 5; do
    xdotool keydown shift+Down
    sleep 1.5
    xdotool keyup shift+Down
    sleep 0.1
    for _ in $(seq $(($1 / 10))); do press shift+Up; done
    sleep 0.2
    shot "$work/panel.png"
    convert "$work/panel.png" -crop 16x16+296+16 +repage "$work/panel_tile.png"
    [[ $(differing "$work/panel_tile.png" "$work/wanted_tile.png") == 0 ]] && return 0
  done
  return 1
}
# Prints the colours of a 16 x 16 cell at (x, y) of an image, one per line.
cell_colours() { convert "$1" -crop "16x16+$2+$3" +repage -depth 8 txt:- | tail -n +2 | awk '{print $3}'; }

# Tile 20, a brick wall, becomes current.
make_current_tile 20 || fail "the panel never showed tile 20 as the current tile"
# Paint the cell at column 4, row 5 (frame pixels 64..79, 80..95).
point_at 72 88
sleep 0.2
xdotool mousedown 1
sleep 0.3
xdotool mouseup 1
sleep 0.2
# Move the pointer and its cursor well away before looking.
point_at 200 20
sleep 0.3
shot "$work/painted.png"

# The painted cell shows tile 20 of the tile set, pixel for pixel; its
# neighbour still shows tile 0.
convert KVBLOX1.PCX -crop 16x16+64+16 +repage "$work/tile20.png"
convert KVBLOX1.PCX -crop 16x16+0+0 +repage "$work/tile0.png"
convert "$work/painted.png" -crop 16x16+64+80 +repage "$work/cell.png"
convert "$work/painted.png" -crop 16x16+96+80 +repage "$work/neighbour.png"
[[ $(differing "$work/cell.png" "$work/tile20.png") == 0 ]] ||
  fail "the painted cell does not show tile 20 ($(differing "$work/cell.png" "$work/tile20.png") pixels differ)"
[[ $(differing "$work/neighbour.png" "$work/tile0.png") == 0 ]] ||
  fail "the cell beside the painted one changed"
[[ $(differing "$work/tile0.png" "$work/tile20.png") != 0 ]] || fail "tiles 0 and 20 look the same"

# S, a typed name and Enter write the 16147-byte map of the 20-block level.
press s
type_name "painted.map"
sleep 0.5
[[ -f PAINTED.MAP ]] || fail "S did not write PAINTED.MAP"
[[ $(stat -c %s PAINTED.MAP) == 16147 ]] || fail "PAINTED.MAP is $(stat -c %s PAINTED.MAP) bytes, not 16147"
# Cell (row 5, column 4) of the file holds tile 20.
[[ $(od -An -tu1 -j $((5 * 21 + 4)) -N1 PAINTED.MAP | tr -d ' ') == 20 ]] || fail "the saved cell is not tile 20"

# Characters no map name can hold are left out of a typed name, however
# their key codes look: the level is saved as X.MAP, never as ^X.MAP.
press s
type_name "éüß日Ωx.map"
sleep 0.5
[[ -f X.MAP ]] || fail "S with éüß日Ωx.map did not write X.MAP ($(ls | tr '\n' ' '))"
[[ ! -e ^X.MAP ]] || fail "S with éüß日Ωx.map wrote ^X.MAP"

# L loads a demo map; Shift+S saves it again under its own name, through a
# new file (a new inode) with the same bytes.
cp DEMO1.MAP "$work/demo1.orig"
inode_before=$(stat -c %i DEMO1.MAP)
press l
type_name "demo1.map"
sleep 0.3
press shift+s
sleep 0.5
[[ $(stat -c %i DEMO1.MAP) != "$inode_before" ]] || fail "Shift+S did not write DEMO1.MAP"
cmp -s DEMO1.MAP "$work/demo1.orig" || fail "DEMO1.MAP changed in a load and save"
shot "$work/demo1.png"
[[ $(differing "$work/demo1.png" "$work/painted.png") != 0 ]] || fail "the loaded map is not shown"

# A write-protected map is refused, after Y and by Shift+S, and left whole.
cp DEMO1.MAP RO.MAP
chmod 444 RO.MAP
cp RO.MAP "$work/ro.orig"
inode_before=$(stat -c %i RO.MAP)
press s
type_name "ro.map"
sleep 0.3
press y
sleep 0.3
press shift+s
sleep 0.5
[[ $(stat -c %i RO.MAP) == "$inode_before" ]] || fail "the write-protected RO.MAP was replaced"
cmp -s RO.MAP "$work/ro.orig" || fail "the write-protected RO.MAP changed"
[[ $(stat -c %a RO.MAP) == 444 ]] || fail "RO.MAP lost its mode"
# A map that is a link: the file it points to gets the level, the link stays.
mkdir real
printf 'old' >real/LINKED.MAP
ln -s real/LINKED.MAP LINKED.MAP
press s
type_name "linked.map"
sleep 0.3
press y
sleep 0.5
[[ -L LINKED.MAP ]] || fail "saving LINKED.MAP replaced the link"
cmp -s real/LINKED.MAP DEMO1.MAP || fail "the file behind LINKED.MAP did not get the level"
[[ $(ls -A real) == LINKED.MAP ]] || fail "a temporary file was left beside the linked map"

# Waits up to $1 tenths of a second for the editor to end, and sets
# `status` to its exit status; fails when it is still running.
wait_for_end() {
  for _ in $(seq "$1"); do
    kill -0 "$editor_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$editor_pid" 2>/dev/null && return 1
  status=0
  wait "$editor_pid" || status=$?
  editor_pid=""
}

# Things: I opens the thing mode; N adds a thing, a click in the item
# chooser makes it a gem, keypad steps with Shift move it once per press, Enter
# ends the placement and a click in the palette chooser gives palette 57;
# I leaves, and the things are sorted by x. The view centred on thing 0 at
# x 200, so the gem starts at x 200 and the middle of the depth band.
thing_record() { od -An -tu1 -j $(($(stat -c %s "$1") - 900 + 9 * $2)) -N9 "$1" | xargs; }
attribute_byte() { od -An -tu1 -j $(($(stat -c %s "$1") - 934 + $2)) -N1 "$1" | tr -d ' '; }
press i
press n
sleep 0.2
point_at 80 48
sleep 0.3
xdotool mousedown 1
sleep 0.3
xdotool mouseup 1
sleep 0.2
# Shift stays down around the presses: a keypad key held without it would
# step on every frame.
xdotool keydown shift
sleep 0.12
press KP_6
press KP_6
press KP_6
press KP_8
press KP_8
xdotool keyup shift
sleep 0.12
press Return
point_at 133 60
sleep 0.3
shot "$work/palette_chooser.png"
xdotool mousedown 1
sleep 0.3
xdotool mouseup 1
sleep 0.2
point_at 200 20
press i
press s
type_name "things.map"
sleep 0.5
[[ -f THINGS.MAP ]] || fail "S did not write THINGS.MAP"
[[ $(od -An -tu1 -j $(($(stat -c %s THINGS.MAP) - 901)) -N1 THINGS.MAP | tr -d ' ') == 13 ]] ||
  fail "THINGS.MAP does not hold 13 things"
depth=$((($(attribute_byte THINGS.MAP 26) + $(attribute_byte THINGS.MAP 28)) / 2 - 2))
expected="0 203 0 0 $((depth >> 8)) $((depth & 255)) 5 57 0"
[[ $(thing_record THINGS.MAP 1) == "$expected" ]] ||
  fail "the new thing is saved as $(thing_record THINGS.MAP 1), not $expected"
[[ $(thing_record THINGS.MAP 0) == $(thing_record DEMO1.MAP 0) ]] || fail "thing 0 changed"
[[ $(thing_record THINGS.MAP 2) == $(thing_record DEMO1.MAP 1) ]] || fail "the things after the new one did not move down"

# Attributes: A opens the list; three Downs reach START SPOT X, Enter asks
# for a value, -1234 is typed, and A writes it back. Only its two bytes
# change in the saved map.
press a
press Down
press Down
press Down
press Return
sleep 0.2
xdotool type --delay 60 -- "-1234"
sleep 0.2
press Return
sleep 0.2
shot "$work/attributes.png"
press a
press s
type_name "attrs.map"
sleep 0.5
[[ -f ATTRS.MAP ]] || fail "S did not write ATTRS.MAP"
[[ "$(attribute_byte ATTRS.MAP 3) $(attribute_byte ATTRS.MAP 4)" == "251 46" ]] ||
  fail "START SPOT X is saved as $(attribute_byte ATTRS.MAP 3) $(attribute_byte ATTRS.MAP 4), not 251 46 (-1234)"
changed=$( (cmp -l THINGS.MAP ATTRS.MAP || true) | awk '{print $1}' | xargs)
start_x_at=$(($(stat -c %s ATTRS.MAP) - 934 + 3 + 1))
[[ $changed == "$start_x_at $((start_x_at + 1))" ]] || fail "the attribute visit changed bytes $changed"

# A level shaped as a whole: N starts a 30-block level, R makes it 45 blocks,
# P lays the pattern (20, 0) along row 6 from column 2, X names the next
# scene, and S saves it.
press n
type_name "30"
press r
type_name "45"
point_at 40 104
sleep 0.2
press p
type_name "2"
press Return  # the current tile, 20
# Held for many passes, Shift+Down steps 20, 10 and 0, and stops at 0
# however slow the machine.
xdotool keydown shift+Down
sleep 1
xdotool keyup shift+Down
sleep 0.12
press Return
press x
type_name "demo2.map"
press s
type_name "shaped.map"
sleep 0.5
[[ -f SHAPED.MAP ]] || fail "S did not write SHAPED.MAP"
# 13 rows of 45 tiles, each row ended by 255, then 254: 13 x 25 bytes more
# than the 20-block map.
[[ $(stat -c %s SHAPED.MAP) == $((16147 + 13 * 25)) ]] || fail "SHAPED.MAP is $(stat -c %s SHAPED.MAP) bytes"
mapfile -t cells < <(od -An -tu1 -v -N $((13 * 46 + 1)) SHAPED.MAP | tr -s ' ' '\n' | sed '/^$/d')
for ((r = 0; r < 13; r++)); do
  for ((c = 0; c <= 45; c++)); do
    expected=0
    ((c == 45)) && expected=255
    ((r == 6 && c >= 2 && c < 45 && c % 2 == 0)) && expected=20
    [[ ${cells[r * 46 + c]} == "$expected" ]] ||
      fail "saved cell (row $r, column $c) is ${cells[r * 46 + c]}, not $expected"
  done
done
[[ ${cells[13 * 46]} == 254 ]] || fail "the tile rows of SHAPED.MAP do not end with 254"
# The names follow the 100 trigger points: tile set, next scene, background.
names_at=$((13 * 46 + 1 + 100 * 149))
saved_name() { dd if="$1" bs=1 skip=$((names_at + 13 * $2)) count=13 2>/dev/null | tr '\0' '\n' | head -n 1; }
[[ $(saved_name SHAPED.MAP 1) == DEMO2.MAP ]] || fail "the next scene saved is '$(saved_name SHAPED.MAP 1)'"

# C changes the tile set to a second image, each tile one place on: the
# pattern's tile 20 now shows what was tile 19, and Shift+C names the set.
convert KVBLOX1.PCX -roll +16+0 TILES2.PCX
point_at 250 150
sleep 0.3
shot "$work/before_c.png"
press c
type_name "tiles2.pcx"
sleep 0.3
shot "$work/after_c.png"
convert "$work/before_c.png" -crop 16x16+32+96 +repage "$work/cell_before.png"
convert "$work/after_c.png" -crop 16x16+32+96 +repage "$work/cell_after.png"
convert TILES2.PCX -crop 16x16+64+16 +repage "$work/new_tile20.png"
[[ $(differing "$work/cell_before.png" "$work/cell_after.png") != 0 ]] || fail "C did not change the cells shown"
[[ $(differing "$work/cell_after.png" "$work/new_tile20.png") == 0 ]] ||
  fail "the cell does not show tile 20 of the new tile set"
press shift+c
sleep 0.3
shot "$work/show_c.png"
# The status line shows a text when the editor font's glyphs, cut from
# kvfonts1.pcx with their blank pixels made transparent, change nothing
# laid over it.
blank=$(convert kvfonts1.pcx -format '%[pixel:p{0,0}]' info:)
status_shows() {
  local text=$2 glyphs=() k code
  for ((k = 0; k < ${#text}; k++)); do
    printf -v code '%d' "'${text:k:1}"
    glyphs+=("(" kvfonts1.pcx -crop "8x8+$(((code - 32) % 26 * 8))+$(((code - 32) / 26 * 8))" +repage ")")
  done
  convert "${glyphs[@]}" +append -transparent "$blank" "$work/text.png"
  convert "$1" -crop "$((8 * ${#text}))x8+0+192" +repage "$work/line.png"
  convert "$work/line.png" "$work/text.png" -composite "$work/line_text.png"
  [[ $(differing "$work/line.png" "$work/line_text.png") == 0 ]]
}
status_shows "$work/show_c.png" "TILE SET IS TILES2.PCX." || fail "Shift+C does not name TILES2.PCX"
status_shows "$work/show_c.png" "TILE SET IS KVBLOX1.PCX." && fail "the status line check cannot tell two names apart"
press shift+s
sleep 0.5
[[ $(saved_name SHAPED.MAP 0) == TILES2.PCX ]] || fail "the tile set saved is '$(saved_name SHAPED.MAP 0)'"

# A click held long enough to be seen by a pass even on a busy machine.
click_held() {
  xdotool mousedown 1
  sleep 0.3
  xdotool mouseup 1
  sleep 0.3
}

# Back on DEMO1.MAP and its tile set. Tab opens the tile chooser. PgUp shows its first rows, and two notches of
# the wheel towards the user scroll it on by two rows, so tile 37 (row 2,
# column 5 of the tile set) stands first in the grid's first shown row. It
# is drawn there at its size; a click on it makes it the current tile and
# closes the chooser, and the next click paints it into the level.
convert KVBLOX1.PCX -crop 16x16+80+32 +repage "$work/tile37.png"
press l
type_name "demo1.map"
sleep 0.3
press Tab
press Prior
point_at 300 185
xdotool click 5
sleep 0.1
xdotool click 5
sleep 0.3
shot "$work/chooser.png"
convert "$work/chooser.png" -crop 16x16+$((16 + 5 * 18 + 1))+$((20 + 1)) +repage "$work/chooser_cell.png"
[[ $(differing "$work/chooser_cell.png" "$work/tile37.png") == 0 ]] ||
  fail "the tile chooser does not show tile 37 in its first shown row"
point_at $((16 + 5 * 18 + 8)) $((20 + 8))
sleep 0.4
click_held
point_at 200 20
sleep 0.3
shot "$work/picked.png"
convert "$work/picked.png" -crop 16x16+296+16 +repage "$work/panel_tile.png"
[[ $(differing "$work/panel_tile.png" "$work/tile37.png") == 0 ]] ||
  fail "the chooser did not close with tile 37 as the current tile"
# Paint the cell at column 6, row 3 (frame pixels 96..111, 48..63).
point_at 104 56
sleep 0.4
click_held
point_at 200 20
sleep 0.3
shot "$work/painted37.png"
convert "$work/painted37.png" -crop 16x16+96+48 +repage "$work/cell37.png"
[[ $(differing "$work/cell37.png" "$work/tile37.png") == 0 ]] ||
  fail "the painted cell does not show tile 37 ($(differing "$work/cell37.png" "$work/tile37.png") pixels differ)"
# Each tile row of the map ends with a 255, so a row takes length + 1 bytes.
# The whole dump is read, so no command of the pipe ends early.
row_bytes=$(od -An -tu1 -v DEMO1.MAP | awk '{ for (i = 1; i <= NF; i++) { n++; if ($i == 255 && !row) row = n } } END { print row }')
saved_cell() { od -An -tu1 -j $((3 * row_bytes + 6)) -N1 DEMO1.MAP | tr -d ' '; }
press shift+s
for _ in $(seq 30); do
  [[ $(saved_cell) == 37 ]] && break
  sleep 0.1
done
[[ $(saved_cell) == 37 ]] || fail "the saved cell is not tile 37"

# A wave on a new empty level: T adds a trigger point at x 0 (slot 0), E opens it;
# Right twice reaches the count row, Up twice makes two enemies, Right and
# Down select the second; Enter opens the enemy chooser, a click on its
# 13th name (PRIMM, kind 12) picks the kind; X and a typed 200 place it.
# Esc leaves the mode, and S saves the level as WAVE.MAP.
press n
type_name "20"
press t
press e
sleep 0.2
for key in Right Right Up Up Right Down; do press "$key"; done
press Return
sleep 0.2
point_at 80 $((16 + 6 * 12 + 2))
sleep 0.3
shot "$work/enemy_chooser.png"
xdotool mousedown 1
sleep 0.3
xdotool mouseup 1
sleep 0.2
press x
type_name "200"
sleep 0.2
press Escape
press s
type_name "wave.map"
sleep 0.5
[[ -f WAVE.MAP ]] || fail "S did not write WAVE.MAP"
# The trigger points follow the tiles and their end marker (254): slot 0
# is stop scroll, x (two bytes), most at once, the count, then each enemy
# as kind, entrance, difficulty and x, y, z in two bytes each.
tiles_end=$(od -An -tu1 -v -w1 WAVE.MAP | awk '$1 == 254 && !n {n = NR} END {print n}')
wave=$(od -An -tu1 -v -j "$tiles_end" -N 23 WAVE.MAP | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
expected="0 0 0 0 2 0 0 0 0 0 0 0 0 128 12 0 0 0 200 0 0 0 128"
[[ $wave == "$expected" ]] || fail "the saved trigger point is [$wave], not [$expected]"

# A window that was covered shows its picture again when uncovered, though
# an unchanged frame is not sent again. With the panel hidden nothing
# flashes, so the picture stands still.
press f
sleep 0.3
shot "$work/uncovered.png"
xmessage -geometry 300x200+0+0 "covering the editor" &
cover_pid=$!
sleep 0.5
shot "$work/covered.png"
kill "$cover_pid"
wait "$cover_pid" 2>/dev/null || true
sleep 0.5
shot "$work/uncovered_again.png"
[[ $(differing "$work/covered.png" "$work/uncovered.png") != 0 ]] || fail "the window was not covered"
[[ $(differing "$work/uncovered_again.png" "$work/uncovered.png") == 0 ]] ||
  fail "the uncovered window does not show its picture again"

# Esc ends the editor with status 0.
press Escape
wait_for_end 50 || fail "Esc did not end the editor"
[[ $status == 0 ]] || fail "the editor ended with status $status"

# The window's close button (the window manager's WM_DELETE_WINDOW) ends
# the editor as Esc does. A window asked larger than this 1024 x 768
# desktop opens anyway, with one line that says so.
start_editor 4
grep -qx "grimlot-editor: a window of scale 4 (1280 x 800) is larger than the desktop (1024 x 768)" editor.log ||
  fail "no line says that the window is larger than the desktop"
[[ $(xwininfo -id "$window" | awk '/Width:/ {print $2}') == 1280 ]] || fail "the window of scale 4 did not open"
request_close "$window"
wait_for_end 50 || fail "the close button did not end the editor"
[[ $status == 0 ]] || fail "the close button ended the editor with status $status"

# A window destroyed under the editor ends it within a second, with one
# line and a status that is not 0, instead of hanging.
start_editor
xdotool windowclose "$window"
wait_for_end 10 || fail "the editor did not end within a second of losing its window"
[[ $status != 0 ]] || fail "the editor that lost its window ended with status 0"
[[ $(grep -c "the window was lost" editor.log) == 1 ]] || fail "no one line says that the window was lost"
echo "end-to-end: paint, save, load, quick save, protected and linked maps, things, attributes, level shaping, the tile chooser, a wave, a covered window, Esc, the close button and a lost window all work"
