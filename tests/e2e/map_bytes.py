"""The parts of a map file the end-to-end scripts check: the tile rows and
the things in use, read straight from the file's bytes."""
import struct

THINGS = 100
THING_BYTES = 9
ROW_END = 255
TILES_END = 254


def cells(data):
    """The tile rows, each a list of tile numbers."""
    rows, row, i = [], [], 0
    while data[i] != TILES_END:
        if data[i] == ROW_END:
            rows.append(row)
            row = []
        else:
            row.append(data[i])
        i += 1
    return rows


def things(data):
    """The things in use, each (x, y, z, type, palette, contents)."""
    count = data[-THINGS * THING_BYTES - 1]
    block = data[-THINGS * THING_BYTES:]
    return [struct.unpack(">hhhBBB", block[k * THING_BYTES:(k + 1) * THING_BYTES]) for k in range(count)]
