#!/usr/bin/env bash
# The real grimlot-editor in a real window under Xvfb, driven with xdotool:
# paint a tile with the mouse, save, load a demo map, save it again under
# its own name, cover and uncover the window, and leave with Esc. The third argument is the window scale.
set -euo pipefail
editor=$(realpath "$1")
generator=$(realpath "$2")
scale=${3:-1}

work=$(mktemp -d)
xvfb_pid=""
editor_pid=""
cleanup() {
  [[ -n $editor_pid ]] && kill "$editor_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  # E2E_ARTIFACTS names a folder that keeps the screenshots of a failed run.
  [[ -n ${E2E_ARTIFACTS:-} ]] && cp "$work"/*.png "$E2E_ARTIFACTS"/ 2>/dev/null
  [[ -f $work/editor.log ]] && sed 's/^/editor: /' "$work/editor.log"
  exit 1
}

"$generator" "$work" >/dev/null || fail "the demo assets could not be generated"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"

cd "$work"
"$editor" --scale "$scale" >"$work/editor.log" 2>&1 &
editor_pid=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^grimlot-editor$' 2>/dev/null | head -n 1) && [[ -n $window ]] && break
  kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended at start-up"
  sleep 0.1
done
[[ -n $window ]] || fail "no editor window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 0.5

# The editor polls keys and buttons once per frame: hold each for a few frames.
# Input goes through XTEST to the focused window, as a real keyboard's would.
press() {
  xdotool keydown "$@"
  sleep 0.12
  xdotool keyup "$@"
  sleep 0.12
}
type_name() {
  xdotool type --delay 60 "$1"
  sleep 0.2
  press Return
}
# The window shows each frame pixel as a square of scale x scale; a
# screenshot is sampled back to the 320 x 200 frame.
shot() {
  import -window "$window" "$work/window.png"
  convert "$work/window.png" -sample 320x200 "$1"
}
point_at() { xdotool mousemove --window "$window" $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)); }
# Prints the colours of a 16 x 16 cell at (x, y) of an image, one per line.
cell_colours() { convert "$1" -crop "16x16+$2+$3" +repage -depth 8 txt:- | tail -n +2 | awk '{print $3}'; }

# Tile 20, a brick wall, becomes current: Shift+Up steps 10 tiles on the
# pass it goes down.
press shift+Up
press shift+Up
# Paint the cell at column 4, row 5 (frame pixels 64..79, 80..95).
point_at 72 88
sleep 0.2
xdotool mousedown 1
sleep 0.12
xdotool mouseup 1
sleep 0.2
# Move the pointer and its cursor well away before looking.
point_at 200 20
sleep 0.3
shot "$work/painted.png"

# The painted cell shows tile 20 of the tile set, pixel for pixel; its
# neighbour still shows tile 0. The screen converts the palette's 6-bit
# colours, so colours are compared within a small tolerance.
convert KVBLOX1.PCX -crop 16x16+64+16 +repage "$work/tile20.png"
convert KVBLOX1.PCX -crop 16x16+0+0 +repage "$work/tile0.png"
convert "$work/painted.png" -crop 16x16+64+80 +repage "$work/cell.png"
convert "$work/painted.png" -crop 16x16+96+80 +repage "$work/neighbour.png"
differing() { compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 || true; }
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
status=0
for _ in $(seq 50); do
  kill -0 "$editor_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$editor_pid" 2>/dev/null && fail "Esc did not end the editor"
wait "$editor_pid" || status=$?
editor_pid=""
[[ $status == 0 ]] || fail "the editor ended with status $status"
echo "end-to-end: paint, save, load, quick save and Esc all work"
