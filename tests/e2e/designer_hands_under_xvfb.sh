#!/usr/bin/env bash
# A designer's hands in the real editor under Xvfb, driven with xdotool:
# DEMO1 is loaded by picking it in the list Tab opens at the load prompt, a
# tile is picked and a quick stroke jumps ten cells in one move, a thing is
# added and placed with a click (the placement screen unchanged by the
# pointer until then), Ctrl+Shift+click replaces the sky's tile in the
# whole level; the map is saved and checked byte by byte against the same
# steps worked out here. The third argument is the window scale.
# E2E_SHOTS names a folder that keeps the screenshots.
set -euo pipefail
source "$(dirname "$(realpath "$0")")/xvfb_session.sh"
start_editor

# L, then Tab: the list of the folder's maps, DEMO1.MAP first, at the list's
# first row (x 32, y 28 of the frame).
press l
press Tab
sleep 0.3
shot "$work/map_list.png"
click 1 36 30
press Return
sleep 0.3

# The tile of a brick of the first house, then one quick stroke: the
# button goes down on cell (2, 10) and the pointer jumps to cell (12, 10).
click 3 88 72
point_at 40 168
sleep 0.2
xdotool mousedown 1
sleep 0.15
point_at 200 168
sleep 0.15
xdotool mouseup 1
sleep 0.2

# The thing mode: N, GEM in the item chooser, then the placement.
press i
sleep 0.3
press n
sleep 0.3
click 1 80 48
point_at 300 20
sleep 0.3
shot "$work/placing_before.png"
point_at 150 100
sleep 0.3
shot "$work/placing_pointer_moved.png"
[[ $(differing "$work/placing_before.png" "$work/placing_pointer_moved.png") == 0 ]] ||
  fail "the placement screen changed before any click"
click 1 100 170
sleep 0.2
shot "$work/placed.png"
press Return
sleep 0.3
click 1 75 18  # palette 0
sleep 0.2
press i
sleep 0.3

# Ctrl+Shift+click on the sky at cell (9, 0): every sky cell takes the tile.
point_at 152 8
sleep 0.2
xdotool keydown ctrl shift
sleep 0.15
xdotool mousedown 1
sleep 0.15
xdotool mouseup 1
sleep 0.15
xdotool keyup ctrl shift
sleep 0.2
point_at 200 100
sleep 0.2
shot "$work/replaced.png"

press s
type_name "hands.map"
sleep 0.5
[[ -f HANDS.MAP ]] || fail "S did not write HANDS.MAP"

python3 - DEMO1.MAP HANDS.MAP <<'PY' || fail "the saved map is not what the stroke, placement and replace should give"
import struct
import sys

THINGS = 100
THING_BYTES = 9

def cells(data):
    rows, row, i = [], [], 0
    while data[i] != 254:
        if data[i] == 255:
            rows.append(row)
            row = []
        else:
            row.append(data[i])
        i += 1
    return rows, i + 1

def things(data):
    count = data[-THINGS * THING_BYTES - 1]
    block = data[-THINGS * THING_BYTES:]
    return [struct.unpack(">hhhBBB", block[k * THING_BYTES:(k + 1) * THING_BYTES]) for k in range(count)]

original = open(sys.argv[1], 'rb').read()
saved = open(sys.argv[2], 'rb').read()
level, rest_at = cells(original)
got, saved_rest_at = cells(saved)
length = len(level[0])
tile = level[4][5]
for column in range(2, 13):
    level[10][column] = tile
sky = level[0][9]
assert sky != tile, "the picked tile is the sky's own"
replaced = 0
for row in level:
    for c, t in enumerate(row):
        if t == sky:
            row[c] = tile
            replaced += 1
if got != level:
    for r in range(len(level)):
        for c in range(length):
            if got[r][c] != level[r][c]:
                print(f"cell ({r}, {c}): saved {got[r][c]}, expected {level[r][c]}")
    sys.exit(1)

# The mode opens on thing 0, with the view centred on it; the thing being
# placed starts at the view's centre and the click puts it 100 pixels
# into the view, 170 down.
before = things(original)
after = things(saved)
scroll = min(max(before[0][0] - 144, 0), length * 16 - 288)
added = list(after)
for t in before:
    added.remove(t)
expected = (scroll + 100, 0, 170, 5, 0, 0)
if added != [expected]:
    print(f"added things {added}, expected {[expected]}")
    sys.exit(1)
if saved[saved_rest_at:-THINGS * THING_BYTES - 1] != original[rest_at:-THINGS * THING_BYTES - 1]:
    print("the map between its cells and its things changed")
    sys.exit(1)
print(f"stroke of 11 cells and {replaced} sky cells with tile {tile}; thing placed at {expected[:3]}")
PY

[[ -n ${E2E_SHOTS:-} ]] && cp "$work"/*.png "$E2E_SHOTS"/
press Escape
echo "PASS: a designer's hands"
