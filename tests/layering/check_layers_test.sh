#!/usr/bin/env bash
# The layering check run on small scratch trees: one in order passes, and
# each fault planted in it fails with its own message.
# Usage: check_layers_test.sh CHECK_LAYERS_SCRIPT
set -uo pipefail
check=$1
failures=0

# The rooms in order, each including the one before it.
IN_ORDER=(
  src/platform/frame.h:
  src/level/level.cpp:platform/frame.h
  src/draw/view.cpp:level/level.h,platform/frame.h
  src/shell/prompt.cpp:draw/view.h
  src/modes/thing_mode.cpp:shell/prompt.h,draw/view.h
  src/app/key_map.cpp:modes/thing_mode.h,shell/prompt.h
  tools/map_tool/commands/render.cpp:draw/view.h,platform/frame.h
  tools/map_tool/engine/map_merge.cpp:map_tool/engine/map_json.h,level/level.h
  tools/map_tool/commands/merge.cpp:map_tool/engine/map_merge.h,map_tool/commands/map_tool.h
)

# A tree of FILE:INCLUDE,INCLUDE... entries, and FILE|LINE entries that add
# one line of code to FILE, in a new scratch folder; prints the folder.
plant_tree() {
  local tree entry file included
  tree=$(mktemp -d)
  for entry in "$@"; do
    if [[ $entry == *"|"* ]]; then
      file=${entry%%|*}
      mkdir -p "$tree/$(dirname "$file")"
      echo "${entry#*|}" >>"$tree/$file"
      continue
    fi
    file=${entry%%:*}
    mkdir -p "$tree/$(dirname "$file")"
    : >"$tree/$file"
    IFS=, read -ra included <<<"${entry#*:}"
    for header in "${included[@]}"; do echo "#include \"$header\"" >>"$tree/$file"; done
  done
  echo "$tree"
}

# NAME, the status the check must end with, a text its output must hold,
# the scratch tree (removed afterwards), then what else the check is given.
judge() {
  local name=$1 status=$2 text=$3 tree=$4 output ended
  shift 4
  output=$(bash "$check" "$tree" "$@" 2>&1)
  ended=$?
  rm -rf "$tree"
  if [ "$ended" -ne "$status" ] || ! grep -qF -- "$text" <<<"$output"; then
    echo "FAILED: $name: ended $ended (expected $status), output:" >&2
    echo "$output" >&2
    failures=$((failures + 1))
  fi
}

# NAME, the status, the text, then the entries planted on top of the tree
# in order.
expect() {
  local name=$1 status=$2 text=$3
  shift 3
  judge "$name" "$status" "$text" "$(plant_tree "${IN_ORDER[@]}" "$@")"
}

expect "rooms in order pass and the order is stated" 0 \
  "checking the order platform <- level <- draw <- shell <- modes <- app"
expect "two folders including one another" 1 \
  "an include cycle joins the folders modes, shell" \
  src/shell/side_panel.cpp:modes/thing_mode.h
expect "a cycle through a folder outside the order" 1 \
  "an include cycle joins the folders loop, shell" \
  src/loop/editing_pass.cpp:shell/prompt.h src/shell/undo.cpp:loop/editing_pass.h
expect "a folder outside the order" 1 "src/loop is not in the order" \
  src/loop/editing_pass.cpp:shell/prompt.h
expect "an include of a room after its own" 1 "src/level/level.cpp includes draw/view.h, a room after level" \
  src/level/level.cpp:draw/view.h
expect "an include of a room after its own, no cycle" 1 "src/shell/prompt.cpp includes app/key_map.h, a room after shell" \
  src/shell/prompt.cpp:app/key_map.h
expect "two files of one room including one another" 1 "an include cycle joins shell/prompt shell/undo" \
  src/shell/prompt.cpp:shell/undo.h src/shell/undo.h:shell/prompt.h
expect "a README whose Layout table misses the rooms" 1 "README.md's Layout table names the rooms none" \
  README.md:
expect "a tool including the loop" 1 "tools/map_tool/commands/render.cpp includes app/key_map.h" \
  tools/map_tool/commands/render.cpp:app/key_map.h
expect "a tool including the platform" 1 "the tools use no platform" \
  tools/map_tool/commands/render.cpp:platform/platform.h
expect "the map tool's git layer including a command" 1 \
  "tools/map_tool/git/git_setup.cpp includes map_tool/commands/map_tool.h: the commands use cli and git" \
  tools/map_tool/git/git_setup.cpp:map_tool/commands/map_tool.h
expect "the map tool's engine including a command" 1 \
  "tools/map_tool/engine/map_merge.cpp includes map_tool/commands/map_tool.h: the engine uses no command" \
  tools/map_tool/engine/map_merge.cpp:map_tool/commands/map_tool.h
expect "the map tool's engine writing the editor's level" 1 \
  "tools/map_tool/engine/change_picture.cpp:1 names the editor's level" \
  "tools/map_tool/engine/change_picture.cpp|  level = a;"
expect "the map tool's engine reading the editor's level, line by line" 1 \
  "tools/map_tool/engine/render.cpp:3 names the editor's level" \
  "tools/map_tool/engine/render.cpp|// Draws the level." \
  "tools/map_tool/engine/render.cpp|int length(const Level& lvl) { return lvl.length; }" \
  "tools/map_tool/engine/render.cpp|int rate() { return grimlot::level.scroll_rate; }"
expect "the word level in the engine's comments, texts, includes and members" 0 \
  "the map tool's engine names no editor level" \
  "tools/map_tool/engine/render.cpp|#include \"level/level.h\"  // the level = the map" \
  "tools/map_tool/engine/render.cpp|/* level. level = */ const char* words = \"the whole level = \\\"level\\\".\";" \
  "tools/map_tool/engine/render.cpp|int depth(const Merge& m) { return m.level + m.part->level + m . level; }"

# NAME, the status, a text the output must hold, and C++ source compiled
# into the one object, level_picture.o, of a scratch library
# libgrimlot_draw.a, which the check is given with a tree in order.
expect_library() {
  local name=$1 status=$2 text=$3 source=$4 tree
  tree=$(plant_tree "${IN_ORDER[@]}")
  if ! g++ -std=c++17 -c -x c++ - -o "$tree/level_picture.o" <<<"$source" ||
    ! ar rcs "$tree/libgrimlot_draw.a" "$tree/level_picture.o"; then
    echo "FAILED: $name: the scratch library was not built" >&2
    failures=$((failures + 1))
    rm -rf "$tree"
    return
  fi
  judge "$name" "$status" "$text" "$tree" "$tree/libgrimlot_draw.a"
}

LEVEL_RECORD='namespace grimlot { struct Level { int length; }; extern Level level;
inline int level_width() { return level.length * 16; } }'
expect_library "a library drawing the editor's level through an inline helper" 1 \
  "libgrimlot_draw.a level_picture.o refers to the editor's level" \
  "$LEVEL_RECORD
namespace grimlot { int picture_width() { return level_width(); } }"
expect_library "a library drawing the level it is handed" 0 \
  "the map tool's engine names no editor level" \
  "$LEVEL_RECORD
namespace grimlot { int picture_width(const Level& lvl) { return lvl.length * 16; } }"

if [ "$failures" -gt 0 ]; then
  echo "layering check: $failures case(s) failed" >&2
  exit 1
fi
echo "layering check: every planted fault is refused"
