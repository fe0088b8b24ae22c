# What every script that drives the real editor needs, sourced with the
# editor, the demo asset generator and the window scale as its first three
# arguments (no scale: 1; an empty one: the editor's own choice): a scratch
# folder with the demo assets, a private Xvfb, the editor started in a real
# window, and input through XTEST to the focused window, as a real
# keyboard's and mouse's would go.
editor=$(realpath "$1")
generator=$(realpath "$2")
scale=${3-1}
e2e_dir=$(dirname "$(realpath "${BASH_SOURCE[0]}")")

work=$(mktemp -d)
# The user's state folder (recovery copies, the clipboard) of this run
# alone, apart from the folder of maps.
state_home=$(mktemp -d)
export XDG_STATE_HOME=$state_home
recovery=$state_home/grimlot-editor/recovery
xvfb_pid=""
editor_pid=""
window=""
cleanup() {
  [[ -n $editor_pid ]] && kill -9 "$editor_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work" "$state_home"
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

# -displayfd lets Xvfb pick a free display, so runs never collide.
# XVFB_SCREEN sets another desktop size.
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
cd "$work"

# Starts the editor with the given scale (the script's by default) and the
# arguments after it, and waits for its window.
start_editor() {
  local chosen=${1:-$scale}
  shift $(($# > 0 ? 1 : 0))
  "$editor" ${chosen:+--scale "$chosen"} "$@" >"$work/editor.log" 2>&1 &
  editor_pid=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name 'GRIMLOT EDITOR' 2>/dev/null | head -n 1) && [[ -n $window ]] && break
    kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended at start-up: $(cat "$work/editor.log")"
    sleep 0.1
  done
  [[ -n $window ]] || fail "no editor window appeared"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  sleep 0.5
}

# The editor polls keys and buttons once per frame: hold each for a few frames.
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
# A press and release of button $1 at frame pixel ($2, $3).
click() {
  point_at "$2" "$3"
  sleep 0.2
  xdotool mousedown "$1"
  sleep 0.15
  xdotool mouseup "$1"
  sleep 0.2
}
# The number of pixels that differ between two images, within the small
# tolerance of the screen's 6-bit colours.
differing() { compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 || true; }
# Asks the window to close as a window manager's close button does.
request_close() { python3 "$e2e_dir/send_close_request.py" "$1"; }
