// The clipboard of stretches: the one stretch copied last, kept in the
// user's state folder so that it outlasts a load and the run, and moves
// between levels and between editors. Its format is the editor's own.
#pragma once

#include <cstdint>
#include <vector>

#include "level/stretch.h"

namespace grimlot {

// The stretch as the clipboard file holds it, and back; decode_stretch
// gives 0 for bytes that hold no sound stretch (every count and position
// within what a level can hold).
std::vector<uint8_t> encode_stretch(const Stretch& stretch);
int decode_stretch(const std::vector<uint8_t>& bytes, Stretch* stretch);

enum class ClipboardStatus { OK, EMPTY, UNUSABLE, DAMAGED };

// Writes the stretch through a temporary file, renamed over the old one
// once written whole; never through a link. OK or UNUSABLE.
ClipboardStatus keep_stretch(const Stretch& stretch);
// The stretch copied last: EMPTY when none was, DAMAGED when the file holds
// no sound stretch, UNUSABLE when it cannot be read (or is a link).
ClipboardStatus kept_stretch(Stretch* stretch);

}  // namespace grimlot
