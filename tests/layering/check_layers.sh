#!/usr/bin/env bash
# The rooms depend one way: platform <- level <- draw <- editor (shell and
# modes). Fails when a file includes a header of a room above its own, when
# a tool includes the editor or the platform (only the frame size,
# platform/frame.h, is shared), or when a tool's executable has a NEEDED
# entry of its own for libX11 or defines editor-loop, mode or platform code.
# Usage: check_layers.sh SOURCE_DIR TOOL_EXECUTABLE...
set -uo pipefail
source_dir=$1
shift
failures=0

fail() {
  echo "layering: $*" >&2
  failures=$((failures + 1))
}

rank() {
  case $1 in
    platform) echo 0 ;;
    level) echo 1 ;;
    draw) echo 2 ;;
    shell | modes) echo 3 ;;
    *) echo -1 ;;
  esac
}

cd "$source_dir" || exit 2
for room in platform level draw shell modes; do
  own=$(rank "$room")
  for file in src/"$room"/*.h src/"$room"/*.cpp; do
    while IFS= read -r included; do
      target=${included%%/*}
      above=$(rank "$target")
      if [ "$above" -gt "$own" ]; then fail "$file includes $included, a room above $room"; fi
    done < <(sed -n 's/^#include "\([a-z_]*\/[a-z_]*\.h\)".*/\1/p' "$file")
  done
done

# No include cycle between the files of the editor either: a source and
# its header count as one.
cycles=$(python3 - <<'PY'
import glob, re, sys
graph = {}
for path in glob.glob("src/*/*.cpp") + glob.glob("src/*/*.h"):
    node = path[len("src/"):].rsplit(".", 1)[0]
    for line in open(path):
        m = re.match(r'#include "([a-z_]+/[a-z_]+)\.h"', line)
        if m and m.group(1) != node:
            graph.setdefault(node, set()).add(m.group(1))
sys.setrecursionlimit(10000)
index, low, stack, on_stack, count = {}, {}, [], set(), [0]
def visit(v):
    index[v] = low[v] = count[0]
    count[0] += 1
    stack.append(v)
    on_stack.add(v)
    for w in graph.get(v, ()):
        if w not in index:
            visit(w)
            low[v] = min(low[v], low[w])
        elif w in on_stack:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        ring = []
        while True:
            w = stack.pop()
            on_stack.discard(w)
            ring.append(w)
            if w == v:
                break
        if len(ring) > 1:
            print(" ".join(sorted(ring)))
for v in list(graph):
    if v not in index:
        visit(v)
PY
)
if [ -n "$cycles" ]; then
  while IFS= read -r ring; do fail "an include cycle joins $ring"; done <<<"$cycles"
fi

for file in tools/*/*.h tools/*/*.cpp; do
  while IFS= read -r included; do
    case $included in
      shell/* | modes/*) fail "$file includes $included: the tools use the level and the drawing only" ;;
      platform/frame.h) ;;
      platform/*) fail "$file includes $included: the tools use no platform" ;;
    esac
  done < <(sed -n 's/^#include "\([a-z_]*\/[a-z_]*\.h\)".*/\1/p' "$file")
done

for tool in "$@"; do
  if [ ! -x "$tool" ]; then
    fail "no executable $tool"
    continue
  fi
  if readelf -d "$tool" | grep -q 'NEEDED.*libX11'; then fail "$(basename "$tool") needs libX11 itself"; fi
  defined=$(nm -C --defined-only "$tool" |
    grep -E 'grimlot::(run_editor|editing_pass|[a-z_]*_editing_mode|allegro_platform|platform\b|start_editor|key_pressed_once)')
  if [ -n "$defined" ]; then
    fail "$(basename "$tool") carries editor or platform code:"
    echo "$defined" | head -n 5 >&2
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "layering: $failures fault(s)" >&2
  exit 1
fi
echo "layering: the rooms link downward and the tools carry no editor"
