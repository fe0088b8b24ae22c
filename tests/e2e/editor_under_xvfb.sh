#!/usr/bin/env bash
# The real grimlot-editor in a real window under Xvfb, driven with xdotool:
# paint a tile with the mouse, save, load a demo map, save it again under
# its own name, refuse a write-protected map, save through a link, and
# leave with Esc; then the window's close button, and a window destroyed
# under the editor. The third argument is the window scale.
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
# Starts the editor with the given scale and waits for its window.
start_editor() {
  "$editor" --scale "$1" >"$work/editor.log" 2>&1 &
  editor_pid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^grimlot-editor$' 2>/dev/null | head -n 1) && [[ -n $window ]] && break
    kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended at start-up"
    sleep 0.1
  done
  [[ -n $window ]] || fail "no editor window appeared"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  sleep 0.5
}
start_editor "$scale"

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

# Esc ends the editor with status 0.
press Escape
wait_for_end 50 || fail "Esc did not end the editor"
[[ $status == 0 ]] || fail "the editor ended with status $status"

# The window's close button (the window manager's WM_DELETE_WINDOW) ends
# the editor as Esc does. A window asked larger than this 1024 x 768
# desktop opens anyway, with one line that says so.
request_close() {
  python3 - "$1" <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
event = XEvent()
event.xclient.type = 33  # ClientMessage
event.xclient.window = int(sys.argv[1])
event.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, event.xclient.window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
EOF
}
start_editor 4
grep -qx "grimlot-editor: a window of scale 4 (1280 x 800) is larger than the desktop (1024 x 768)" editor.log ||
  fail "no line says that the window is larger than the desktop"
[[ $(xwininfo -id "$window" | awk '/Width:/ {print $2}') == 1280 ]] || fail "the window of scale 4 did not open"
request_close "$window"
wait_for_end 50 || fail "the close button did not end the editor"
[[ $status == 0 ]] || fail "the close button ended the editor with status $status"

# A window destroyed under the editor ends it within a second, with one
# line and a status that is not 0, instead of hanging.
start_editor "$scale"
xdotool windowclose "$window"
wait_for_end 10 || fail "the editor did not end within a second of losing its window"
[[ $status != 0 ]] || fail "the editor that lost its window ended with status 0"
[[ $(grep -c "the window was lost" editor.log) == 1 ]] || fail "no one line says that the window was lost"
echo "end-to-end: paint, save, load, quick save, protected and linked maps, Esc, the close button and a lost window all work"
