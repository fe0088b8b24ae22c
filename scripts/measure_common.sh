# What scripts/measure_idle.sh and scripts/measure_scrolling.sh share,
# sourced after tests/e2e/xvfb_session.sh (in its scratch folder) with
# $root (the source tree) and $seconds (the interval measured) set: the
# time threads ran, from /proc/PID/task/*/schedstat; the reference program,
# Allegro alone in the editor's window (scripts/allegro_alone.cpp); and the
# keys that bring the editor to DEMO1.MAP, which has trigger points and
# things, and end it.

# The slack the editor gives Allegro's X event thread
# (EVENT_THREAD_SLACK_NS in src/platform/allegro_platform.cpp).
editor_slack_ns=3000000
load_demo1="l d e m o 1 period m a p Return"

# Nanoseconds a thread has run, or all threads of a process.
run_ns() { awk '{ print $1 }' "/proc/$1/schedstat"; }
process_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ t += $1 } END { printf "%.0f", t }'; }
# Nanoseconds over the interval as a percentage of one core.
percent() { awk -v t="$1" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / (1e9 * s) }'; }

c++ -O2 "$root/scripts/allegro_alone.cpp" -o allegro_alone $(allegro-config --libs 2>/dev/null || echo -lalleg) ||
  fail "the reference program did not build"

# measure_reference SCALE SLACK_NS [WRITE]: runs the reference (see
# allegro_alone.cpp) and prints its cost over the interval.
measure_reference() {
  ./allegro_alone $((seconds + 2)) "$1" "$2" "${3:-0}" &
  local pid=$! before after
  sleep 1
  before=$(process_ns "$pid")
  sleep "$seconds"
  after=$(process_ns "$pid")
  wait "$pid" || fail "the reference program failed"
  percent $((after - before))
}

# Each key of a sequence held for a few frames, one after the other.
press_keys() {
  local k
  for k in $1; do press "$k"; done
}

# Esc from the editing pass ends the editor (nothing unsaved).
end_editor() {
  press_keys Escape
  for _ in $(seq 50); do
    kill -0 "$editor_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$editor_pid" 2>/dev/null && fail "Esc did not end the editor"
  editor_pid=""
}
