#!/usr/bin/env bash
# The rooms of src depend one way, in this order, each a folder and a
# library that includes and links only the rooms before it:
#   platform <- level <- draw <- shell <- modes <- app
# Fails when a folder of src is not in the order or README.md's Layout
# table names the rooms otherwise, when a file includes a header of a room
# after its own, when the includes between folders or between files (a
# source and its header counting as one) close a cycle, when a tool
# includes the editor or the platform (only the frame size,
# platform/frame.h, is shared), when the map tool's engine includes one of
# its commands (tools/map_tool/engine includes only itself) or names the
# editor's global `level`, or its cli or git layer includes a command, or
# when a tool's executable has a NEEDED entry of its own for libX11 or
# defines editor-loop, mode or platform code, or when an object of a
# library given (the drawing, the map tool's engine: code that is handed
# the level it draws or reads) refers to the editor's global level, by name
# or through an inline helper of level/level.h.
# Usage: check_layers.sh SOURCE_DIR [TOOL_EXECUTABLE | LIBRARY.a...]
set -uo pipefail
shopt -s nullglob
source_dir=$1
shift
failures=0
ORDER="platform level draw shell modes app"

fail() {
  echo "layering: $*" >&2
  failures=$((failures + 1))
}

cd "$source_dir" || exit 2
echo "layering: checking the order ${ORDER// / <- }"

faults=$(ORDER=$ORDER python3 - <<'PY'
import glob, os, re

order = os.environ["ORDER"].split()
rank = {room: n for n, room in enumerate(order)}
include = re.compile(r'#include "([A-Za-z0-9_]+)/([A-Za-z0-9_]+)\.h"')

for folder in sorted(glob.glob("src/*/")):
    room = folder[len("src/"):-1]
    if room not in rank:
        print(f"src/{room} is not in the order {' <- '.join(order)}")

# The README's Layout table names the same rooms in the same order.
if os.path.exists("README.md"):
    named = re.findall(r"^\| `src/([A-Za-z0-9_]+)` \|", open("README.md", encoding="utf-8").read(), re.M)
    if named != order:
        print(f"README.md's Layout table names the rooms {' <- '.join(named) or 'none'}, not {' <- '.join(order)}")

files, folders = {}, {}
for path in sorted(glob.glob("src/*/*.cpp") + glob.glob("src/*/*.h")):
    room = path.split("/")[1]
    node = path[len("src/"):].rsplit(".", 1)[0]
    for line in open(path, encoding="utf-8", errors="replace"):
        m = include.match(line)
        if not m:
            continue
        target_room, target = m.group(1), m.group(1) + "/" + m.group(2)
        if room in rank and target_room in rank and rank[target_room] > rank[room]:
            print(f"{path} includes {target}.h, a room after {room}")
        if target != node:
            files.setdefault(node, set()).add(target)
        if target_room != room:
            folders.setdefault(room, {}).setdefault(target_room, f"{path} includes {target}.h")

def rings(graph):
    """The strongly connected sets of more than one node (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    def visit(v):
        index[v] = low[v] = len(index)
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
                found.append(sorted(ring))
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found

for ring in rings(folders):
    members = set(ring)
    edges = "; ".join(why for room in ring for target, why in sorted(folders[room].items()) if target in members)
    print(f"an include cycle joins the folders {', '.join(ring)}: {edges}")
for ring in rings(files):
    print(f"an include cycle joins {' '.join(ring)}")
PY
)
if [ -n "$faults" ]; then
  while IFS= read -r fault; do fail "$fault"; done <<<"$faults"
fi

for file in tools/*/*.h tools/*/*.cpp tools/*/*/*.h tools/*/*/*.cpp; do
  while IFS= read -r included; do
    case $included in
      shell/* | modes/* | app/*) fail "$file includes $included: the tools use the level and the drawing only" ;;
      platform/frame.h) ;;
      platform/*) fail "$file includes $included: the tools use no platform" ;;
    esac
    # The map tool's commands use its engine, never the reverse.
    case $file:$included in
      tools/map_tool/engine/*:map_tool/engine/*) ;;
      tools/map_tool/engine/*:map_tool/*) fail "$file includes $included: the engine uses no command" ;;
      tools/map_tool/cli/*:map_tool/commands/* | tools/map_tool/git/*:map_tool/commands/*)
        fail "$file includes $included: the commands use cli and git, never the reverse" ;;
    esac
  done < <(sed -n 's/^#include "\([A-Za-z0-9_]*\/[A-Za-z0-9_/]*\.h\)".*/\1/p' "$file")
done

# The map tool's engine draws and reads the maps it is handed, never the
# editor's one level: no engine file names the identifier `level` in its
# code (comments, texts and include lines aside; a member `x.level` or
# `x->level` is another thing). Parameters of type Level are named `lvl`,
# as in src/level.
faults=$(python3 - tools/map_tool/engine/*.h tools/map_tool/engine/*.cpp <<'PY'
import re, sys

# Comments, string and character literals and preprocessor lines, each
# blanked out with its newlines kept, so the line numbers stay.
not_code = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|^[ \t]*#[^\n]*', re.S | re.M)
for path in sys.argv[1:]:
    text = open(path, encoding="utf-8", errors="replace").read()
    code = not_code.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    for m in re.finditer(r"(\.|->)?\s*\blevel\b", code):
        if m.group(1):
            continue
        line = code.count("\n", 0, m.end()) + 1
        print(f"{path}:{line} names the editor's level: the engine draws and reads the map it is handed")
PY
)
if [ -n "$faults" ]; then
  while IFS= read -r fault; do fail "$fault"; done <<<"$faults"
fi

for tool in "$@"; do
  if [[ $tool == *.a ]]; then
    if [ ! -f "$tool" ]; then
      fail "no library $tool"
      continue
    fi
    while IFS= read -r object; do
      fail "$(basename "$tool") ${object%%:*} refers to the editor's level: it draws and reads the level it is handed"
    done < <(nm -C -A --undefined-only "$tool" 2>/dev/null | grep -E ' U grimlot::level$' | sed 's/^[^:]*://')
    continue
  fi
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
echo "layering: the rooms include and link in order, no folders include one another, the tools carry no editor and the map tool's engine names no editor level"
