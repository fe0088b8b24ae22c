#!/usr/bin/env bash
# Brushes, fill and the level overview in the real editor under Xvfb,
# driven with xdotool: DEMO1 is loaded, a 3 x 2 brush is taken from its
# first shop front with a right drag and stamped twice, a picked tile fills
# the sky with Ctrl and the left button, V opens the overview and a click in
# it moves the view to column 110, a click paints a cell there; the map is
# saved and every cell of it checked against the same steps worked out
# here. The third argument is the window scale. E2E_SHOTS names a folder
# that keeps the screenshots.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/xvfb_session.sh"
start_editor

press l
type_name "demo1.map"
sleep 0.3

# The shop front of the first shop: columns 13..15, rows 7..8.
point_at 216 120
sleep 0.2
xdotool mousedown 3
sleep 0.2
point_at 232 128
sleep 0.1
point_at 248 136
sleep 0.2
xdotool mouseup 3
sleep 0.2
point_at 56 24
sleep 0.3
shot "$work/brush_preview.png"
# The preview lays the brush from the pointer's cell (3, 1): its second
# row's middle cell (from column 14, row 8) shows at cell (4, 2). The
# cursor marks the pointer's own cell, the outline the bottom pixel row.
convert "$work/brush_preview.png" -crop 16x15+224+128 +repage "$work/source_cell.png"
convert "$work/brush_preview.png" -crop 16x15+64+32 +repage "$work/preview_cell.png"
[[ $(differing "$work/source_cell.png" "$work/preview_cell.png") == 0 ]] ||
  fail "the brush preview does not show the brush under the pointer"

# Stamped twice: at (column 1, row 0) and (column 5, row 1).
click 1 24 8
click 1 88 24
# A single right click on a brick of the first house: one tile again.
click 3 88 72
# Ctrl + left click in the sky at (column 9, row 0) fills its area.
point_at 152 8
sleep 0.2
xdotool keydown ctrl
sleep 0.15
xdotool mousedown 1
sleep 0.15
xdotool mouseup 1
sleep 0.15
xdotool keyup ctrl
sleep 0.2
point_at 200 100
sleep 0.2
shot "$work/filled.png"

# DEMO1 is 128 blocks: the overview draws it at 4 pixels a cell in bands
# of 75 columns, the second band's cells from y 20 + 56 + 4. Column 110,
# row 6 is at (10 + 35 * 4 + 2, 80 + 6 * 4 + 2); the view centres on x
# 1768, so scroll_x becomes 1624.
press v
sleep 0.3
point_at 152 106
sleep 0.3
shot "$work/overview_demo1.png"
xdotool mousedown 1
sleep 0.15
xdotool mouseup 1
sleep 0.3
# A click at screen x 8 of the moved view paints column (1624 + 8) / 16 =
# 102 of row 10.
click 1 8 168
point_at 200 100
sleep 0.3
shot "$work/after_jump.png"

press s
type_name "power.map"
sleep 0.5
[[ -f POWER.MAP ]] || fail "S did not write POWER.MAP"

python3 - DEMO1.MAP POWER.MAP <<'PY' || fail "the saved cells are not what the brush, fill and jump should give"
import sys

def cells(path):
    data = open(path, 'rb').read()
    rows, row, i = [], [], 0
    while data[i] != 254:
        if data[i] == 255:
            rows.append(row)
            row = []
        else:
            row.append(data[i])
        i += 1
    return rows, data[i + 1:]

level, rest = cells(sys.argv[1])
saved, saved_rest = cells(sys.argv[2])
brush = [row[13:16] for row in level[7:9]]
assert len(brush) == 2 and len(brush[0]) == 3
for column, row in ((1, 0), (5, 1)):
    for r in range(2):
        for c in range(3):
            level[row + r][column + c] = brush[r][c]
tile = level[4][5]
target = level[0][9]
assert tile != target, "the picked tile is the sky's own"
area, waiting = {(0, 9)}, [(0, 9)]
while waiting:
    r, c = waiting.pop()
    for nr, nc in ((r - 1, c), (r + 1, c), (r, c - 1), (r, c + 1)):
        if 0 <= nr < len(level) and 0 <= nc < len(level[0]) and (nr, nc) not in area and level[nr][nc] == target:
            area.add((nr, nc))
            waiting.append((nr, nc))
for r, c in area:
    level[r][c] = tile
assert level[10][102] != tile, "the jump's cell holds the tile already"
level[10][102] = tile
if saved != level:
    for r in range(len(level)):
        for c in range(len(level[r])):
            if saved[r][c] != level[r][c]:
                print(f"cell ({r}, {c}): saved {saved[r][c]}, expected {level[r][c]}")
    sys.exit(1)
if saved_rest != rest:
    print("the map after its cells changed")
    sys.exit(1)
print(f"brush {brush}, fill of {len(area)} cells with tile {tile}")
PY

[[ -n ${E2E_SHOTS:-} ]] && cp "$work"/*.png "$E2E_SHOTS"/
press Escape
echo "PASS: power tools"
