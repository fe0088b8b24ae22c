#!/usr/bin/env bash
# Quick clicks and a column put in, in the real editor under Xvfb: DEMO1 is
# loaded, a right click as quick as xdotool makes it picks a brick's tile
# and a quick left click paints it on the sky; Ctrl+Insert puts an empty
# column in at the pointer, and Shift+S writes the map back. The saved map
# is checked byte by byte against the same steps worked out here. The
# third argument is the window scale. E2E_SHOTS names a folder that keeps
# the screenshots.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/xvfb_session.sh"
start_editor

press l
type_name "demo1.map"
sleep 0.3
cp DEMO1.MAP ORIGINAL.MAP

# Press and release with nothing between them: both fall between two of
# the editor's frames.
point_at 88 72
sleep 0.2
xdotool click 3
sleep 0.2
point_at 152 8
sleep 0.2
xdotool click 1
sleep 0.3
shot "$work/quick_click.png"

# Ctrl+Insert with the pointer over column 5.
point_at 88 100
sleep 0.2
xdotool keydown ctrl Insert
sleep 0.15
xdotool keyup Insert ctrl
sleep 0.3
shot "$work/column_inserted.png"

xdotool keydown shift s
sleep 0.15
xdotool keyup s shift
sleep 0.5

PYTHONPATH="$e2e_dir" python3 - ORIGINAL.MAP DEMO1.MAP <<'PY' || fail "the saved map is not the quick clicks and the column put in"
import sys

from map_bytes import cells, things

COLUMN = 5

original = open(sys.argv[1], 'rb').read()
saved = open(sys.argv[2], 'rb').read()
level = cells(original)
tile = level[4][5]
assert level[0][9] != tile, "the picked tile is the sky's own"
level[0][9] = tile
for row in level:
    row.insert(COLUMN, 0)
got = cells(saved)
if got != level:
    for r, (a, b) in enumerate(zip(got, level)):
        if a != b:
            print(f"row {r}: saved {a[:12]}..., expected {b[:12]}...")
    sys.exit(1)
moved = [(x + 16 if x >= COLUMN * 16 else x, y, z, t, p, c) for x, y, z, t, p, c in things(original)]
if things(saved) != moved:
    print(f"things {things(saved)}, expected {moved}")
    sys.exit(1)
print(f"tile {tile} painted by a quick click; a column in at {COLUMN}, now {len(got[0])} columns")
PY

[[ -n ${E2E_SHOTS:-} ]] && cp "$work"/*.png "$E2E_SHOTS"/
press Escape
echo "PASS: quick clicks and a column put in"
