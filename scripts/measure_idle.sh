#!/usr/bin/env bash
# What the editor costs while it waits for the designer: the real
# grimlot-editor in a 1280 x 1024 Xvfb desktop, at its default scale (4) or
# the one asked for, brought into each waiting state by xdotool and left
# standing still; the time its threads ran (from /proc/PID/task/*/schedstat)
# over a fixed interval is printed as a percentage of one core: the whole
# editor, its main thread (the editor's own loops) and Allegro's threads
# (X events and timer).
# The first lines are the references: an empty Allegro program with the
# same window and drivers, built on the spot, measured the same way, once as
# any program starts Allegro and once as the editor does (its X event
# thread started with the editor's timer slack).
#
#   scripts/measure_idle.sh [EDITOR] [GENERATOR] [SECONDS] [SCALE]
#
# EDITOR and GENERATOR default to build/grimlot-editor and
# build/grimlot-demo-assets; SECONDS (default 10) is the interval per state;
# SCALE (default: the editor's own choice) is passed as --scale. With
# SHOTS=DIR in the environment, a screenshot of each state is left in DIR,
# to see that the keys reached it.
# Not part of the test command: the figures depend on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
editor=$(realpath "${1:-build/grimlot-editor}")
generator=$(realpath "${2:-build/grimlot-demo-assets}")
seconds=${3:-10}
scale=${4:-}
shots=${SHOTS:+$(realpath "$SHOTS")}

# Each waiting state: its name | the keys that reach it from the editing
# pass | the keys that bring the editor back to the editing pass. Keys are
# xdotool key names, pressed one after the other; an empty entry presses
# nothing. Saving under DEMO1.MAP asks the overwrite question, and its next
# scene is DEMO2.MAP, so G asks yes/no. Shift+T scrolls to DEMO1's first
# trigger point, where E opens it; Right three times reaches its enemy row,
# where H opens the entrance chooser and Enter the enemy chooser. In the
# thing mode, N opens the item chooser; Esc there leaves the type at 0 and
# goes on to placement; Enter places the thing and opens the palette
# chooser. P asks a pattern length, then waits for its tiles.
states=(
  "editing pass||"
  "prompt (load name)|l|Return"
  "overwrite question|s d e m o 1 period m a p Return|n"
  "yes/no question (go to next scene)|g|n"
  "music chooser|m|Escape"
  "tile chooser|Tab|Escape"
  "key help|F1|Escape"
  "trigger point mode|shift+t e|e"
  "entrance chooser|e Right Right Right h|Escape e"
  "enemy chooser|e Right Right Right Return|Escape e"
  "thing mode|i|i"
  "item chooser|i n|Escape Return Escape i"
  "thing placement|i n Escape|Return Escape i"
  "palette chooser|i n Escape Return|Escape i"
  "attribute mode|a|a"
  "pattern tool picking|p 2 Return|Return Return"
)

# A 1280 x 1024 desktop, on which the editor's default scale is 4.
set -- "$editor" "$generator" "$scale"
XVFB_SCREEN=1280x1024x24 source tests/e2e/xvfb_session.sh
source "$root/scripts/measure_common.sh"
# The references: Allegro alone, with the same window and drivers as the
# editor and nothing to do. Its own threads set the floor of any Allegro
# program in this window. The editor's default scale on this desktop is 4.
floor_scale=${scale:-4}
floor_plain=$(measure_reference "$floor_scale" 0)
floor_slack=$(measure_reference "$floor_scale" "$editor_slack_ns")

start_editor
# The pointer rests over the level, where the cursor follows it.
xdotool mousemove --window "$window" 400 300
sleep 1

# Every state is measured on DEMO1.MAP.
press_keys "$load_demo1"
sleep 0.5
# Per state: the whole editor (every thread); its main thread, the one
# that runs the editor's loops; and the others, Allegro's X event and timer
# threads.
echo "% of one core over ${seconds} s, standing still, scale ${scale:-default}"
printf '%-48s %8s %8s %10s\n' "waiting state" "editor" "loops" "Allegro's"
printf '%-48s %8s %8s %10s\n' "(reference: Allegro alone, same window)" "$floor_plain" "" ""
printf '%-48s %8s %8s %10s\n' "(reference: the same, started as the editor does)" "$floor_slack" "" ""
number=0
for entry in "${states[@]}"; do
  IFS='|' read -r name enter leave <<<"$entry"
  press_keys "$enter"
  sleep 1  # let the state settle before measuring
  before=$(process_ns "$editor_pid")
  main_before=$(run_ns "$editor_pid/task/$editor_pid")
  sleep "$seconds"
  after=$(process_ns "$editor_pid")
  main_after=$(run_ns "$editor_pid/task/$editor_pid")
  kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended during \"$name\""
  number=$((number + 1))
  [[ -n $shots ]] && import -window root "$shots/$(printf '%02d' "$number")-${name//[^a-z]/-}.png"
  printf '%-48s %8s %8s %10s\n' "$name" "$(percent $((after - before)))" "$(percent $((main_after - main_before)))" \
    "$(percent $((after - before - main_after + main_before)))"
  press_keys "$leave"
  sleep 0.5
done

end_editor
