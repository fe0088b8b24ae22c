#!/usr/bin/env bash
# The map list at the load prompt by keys alone, in the real editor under
# Xvfb: "DE" and Tab complete to DEMO, a second Tab lists DEMO1.MAP and
# DEMO2.MAP with the first highlighted, Down and Enter take DEMO2.MAP into
# the prompt and Enter loads it; Esc in the list goes back to the prompt
# with what it held; End reaches the last map. The third argument is the
# window scale. E2E_SHOTS names a folder that keeps the screenshots.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/xvfb_session.sh"
start_editor
# Keep the pointer off the list, so only the keys move its highlight.
point_at 300 190

loaded() {
  sleep 0.4
  local title
  title=$(xdotool getwindowname "$window")
  [[ $title == "$1 - GRIMLOT EDITOR"* ]] || fail "$2: the title is '$title'"
}

press l
xdotool type --delay 60 "de"
press Tab
press Tab
sleep 0.3
shot "$work/list_first.png"
press Down
sleep 0.3
shot "$work/list_down.png"
[[ $(differing "$work/list_first.png" "$work/list_down.png") != 0 ]] || fail "Down did not move the highlight"
press Return
sleep 0.2
press Return
loaded DEMO2.MAP "DE, Tab, Tab, Down, Enter, Enter"

press l
xdotool type --delay 60 "d"
press Tab
press Tab
press Escape
xdotool type --delay 60 "1.map"
sleep 0.2
press Return
loaded DEMO1.MAP "D, Tab, Tab, Esc, 1.MAP, Enter"

press l
press Tab
press End
press Return
sleep 0.2
press Return
loaded DEMO2.MAP "Tab, End, Enter, Enter"

[[ -n ${E2E_SHOTS:-} ]] && cp "$work"/*.png "$E2E_SHOTS"/
press Escape
status=0
wait "$editor_pid" || status=$?
editor_pid=""
[[ $status == 0 ]] || fail "the editor ended with status $status"
echo "PASS: the map list by keys"
