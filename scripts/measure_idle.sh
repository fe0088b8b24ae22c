#!/usr/bin/env bash
# What the editor costs while it waits for the designer: the real
# grimlot-editor in a 1280 x 1024 Xvfb desktop at its default scale (4),
# brought into each waiting state by xdotool and left standing still; its
# CPU time (user and system) is read from /proc over a fixed interval and
# printed as a percentage of one core: the whole editor, its main thread
# (the editor's own loops) and Allegro's threads (X events and timer).
# The first line is the reference: an empty Allegro program with the same
# window and drivers, built on the spot, measured the same way.
#
#   scripts/measure_idle.sh [EDITOR] [GENERATOR] [SECONDS]
#
# EDITOR and GENERATOR default to build/grimlot-editor and
# build/grimlot-demo-assets; SECONDS (default 10) is the interval per state.
# Not part of the test command: the figures depend on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
editor=$(realpath "${1:-build/grimlot-editor}")
generator=$(realpath "${2:-build/grimlot-demo-assets}")
seconds=${3:-10}

# Each waiting state: its name | the keys that reach it from the editing
# pass | the keys that bring the editor back to the editing pass. Keys are
# xdotool key names, pressed one after the other; an empty entry presses
# nothing. The demo assets hold DEMO1.MAP, so saving under that name asks
# the overwrite question, and its next scene is DEMO2.MAP, so G asks yes/no.
states=(
  "editing pass||"
  "prompt (load name)|l|Return"
  "overwrite question|s d e m o 1 period m a p Return|n"
  "yes/no question (go to next scene)|l d e m o 1 period m a p Return g|n"
)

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
  echo "FAIL: $*" >&2
  exit 1
}

"$generator" "$work" >/dev/null || fail "the demo assets could not be generated"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"

cd "$work"
# utime + stime in clock ticks of a process, or of one thread of it.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
ticks_per_second=$(getconf CLK_TCK)
percent() { awk -v t="$1" -v hz="$ticks_per_second" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / (hz * s) }'; }

# The reference: Allegro alone, with the same window and drivers as the
# editor and nothing to do. Its own threads set the floor of any Allegro
# program in this window.
cat >floor.cpp <<'CPP'
#include <allegro.h>
#include <unistd.h>
#include <cstdlib>
int main(int argc, char** argv) {
  allegro_init();
  set_color_depth(8);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 1280, 800, 0, 0) != 0) return 1;
  install_keyboard();
  install_timer();
  install_mouse();
  for (int tenths = 10 * std::atoi(argv[1]); tenths > 0; tenths--) usleep(100000);
  return 0;
}
END_OF_MAIN()
CPP
c++ -O2 floor.cpp -o floor $(allegro-config --libs 2>/dev/null || echo -lalleg) || fail "the reference program did not build"
./floor $((seconds + 2)) &
floor_pid=$!
sleep 1
floor_before=$(ticks "$floor_pid")
sleep "$seconds"
floor_after=$(ticks "$floor_pid")
wait "$floor_pid" || fail "the reference program failed"

"$editor" >"$work/editor.log" 2>&1 &
editor_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^grimlot-editor$' 2>/dev/null | head -n 1) && [[ -n $window ]] && break
  kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended at start-up"
  sleep 0.1
done
[[ -n $window ]] || fail "no editor window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
# The pointer rests over the level, where the cursor follows it.
xdotool mousemove --window "$window" 400 300
sleep 1

# The editor polls keys once per frame: each key is held for a few frames.
press_keys() {
  local k
  for k in $1; do
    xdotool keydown "$k"
    sleep 0.1
    xdotool keyup "$k"
    sleep 0.1
  done
}
# Per state: the whole editor (every thread); its main thread, the one
# that runs the editor's loops; and the others, Allegro's X event and timer
# threads.
echo "% of one core over ${seconds} s, standing still"
printf '%-42s %8s %8s %10s\n' "waiting state" "editor" "loops" "Allegro's"
printf '%-42s %8s %8s %10s\n' "(reference: Allegro alone, same window)" "$(percent $((floor_after - floor_before)))" "" ""
for entry in "${states[@]}"; do
  IFS='|' read -r name enter leave <<<"$entry"
  press_keys "$enter"
  sleep 1  # let the state settle before measuring
  before=$(ticks "$editor_pid")
  main_before=$(ticks "$editor_pid/task/$editor_pid")
  sleep "$seconds"
  after=$(ticks "$editor_pid")
  main_after=$(ticks "$editor_pid/task/$editor_pid")
  kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended during \"$name\""
  printf '%-42s %8s %8s %10s\n' "$name" "$(percent $((after - before)))" "$(percent $((main_after - main_before)))" \
    "$(percent $((after - before - main_after + main_before)))"
  press_keys "$leave"
  sleep 0.5
done

press_keys Escape
for _ in $(seq 50); do
  kill -0 "$editor_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$editor_pid" 2>/dev/null && fail "Esc did not end the editor"
editor_pid=""
