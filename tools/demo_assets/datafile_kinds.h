// A game's datafile holds more than the editor's four objects: one object
// of each kind Allegro's datafile loader reads, for trying the editor on
// such a file.
#pragma once

#include <vector>

#include "demo_assets/datafile.h"

namespace grimlot::demo {

// A palette, samples at 8 and 16 bits, a MIDI tune, a nested datafile, RLE
// sprites at 8, 16 and 32 bits (with alpha), compiled sprites (CMP and
// XCMP), bitmaps at 16 and 32 bits, fonts of the fixed, proportional and
// one-bit range layouts, raw data, an FLI and a kind of the game's own,
// which Allegro reads as raw bytes.
std::vector<DatafileObject> datafile_objects_of_every_kind();

}  // namespace grimlot::demo
