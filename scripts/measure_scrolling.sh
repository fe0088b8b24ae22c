#!/usr/bin/env bash
# What the editor costs while the view scrolls, at scale 1 and scale 4 in
# one run: the real grimlot-editor in a 1280 x 1024 Xvfb desktop, on
# DEMO1.MAP, with Right held (one pixel a frame, so every frame changes
# and is sent whole); the time all its threads ran over the interval, as a
# percentage of one core. Beside it, at each scale, the references built on
# the spot: Allegro alone in the same window, standing still, and Allegro
# alone copying a ready-made picture of the whole window into it 70 times
# a second (the floor: the scaled frame written once a frame). Scale 1 and
# scale 4 take turns, ROUNDS times.
#
#   scripts/measure_scrolling.sh [EDITOR] [GENERATOR] [SECONDS] [ROUNDS]
#
# EDITOR and GENERATOR default to build/grimlot-editor and
# build/grimlot-demo-assets; SECONDS (default 6) is the interval, ROUNDS
# (default 2) the turns. With SHOTS=DIR in the environment, a screenshot at
# the end of each scrolling interval is left in DIR, to see that it scrolled.
# Not part of the test command: the figures depend on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
editor=$(realpath "${1:-build/grimlot-editor}")
generator=$(realpath "${2:-build/grimlot-demo-assets}")
seconds=${3:-6}
rounds=${4:-2}
shots=${SHOTS:+$(realpath "$SHOTS")}

set -- "$editor" "$generator" 1
XVFB_SCREEN=1280x1024x24 source tests/e2e/xvfb_session.sh
source "$root/scripts/measure_common.sh"

# scroll_cost SCALE ROUND: the editor at that scale, holding Right on
# DEMO1.MAP; its cost is left in $cost.
scroll_cost() {
  start_editor "$1"
  press_keys "$load_demo1"
  sleep 0.5
  xdotool keydown Right
  sleep 1  # the view is on its way
  local before after
  before=$(process_ns "$editor_pid")
  sleep "$seconds"
  after=$(process_ns "$editor_pid")
  [[ -n $shots ]] && import -window root "$shots/scrolling-scale-$1-round-$2.png"
  xdotool keyup Right
  kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended while scrolling"
  end_editor
  cost=$(percent $((after - before)))
}

echo "% of one core over ${seconds} s, holding Right (editor) or sending a whole frame 70 times a second (floor)"
printf '%-6s %-50s %9s %9s %7s\n' "round" "" "scale 1" "scale 4" "4 / 1"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b / a }'; }
row() { printf '%-6s %-50s %9s %9s %7s\n' "$1" "$2" "$3" "$4" "$(ratio "$3" "$4")"; }
for round in $(seq "$rounds"); do
  idle1=$(measure_reference 1 "$editor_slack_ns")
  idle4=$(measure_reference 4 "$editor_slack_ns")
  row "$round" "reference: Allegro alone, same window" "$idle1" "$idle4"
  floor1=$(measure_reference 1 "$editor_slack_ns" 1)
  floor4=$(measure_reference 4 "$editor_slack_ns" 1)
  row "$round" "floor: Allegro alone, writing the whole window" "$floor1" "$floor4"
  scroll_cost 1 "$round"
  editor1=$cost
  scroll_cost 4 "$round"
  editor4=$cost
  row "$round" "editor scrolling" "$editor1" "$editor4"
  printf '%-6s %-50s %9s %9s\n' "$round" "editor scrolling / floor" "$(ratio "$floor1" "$editor1")" \
    "$(ratio "$floor4" "$editor4")"
done
