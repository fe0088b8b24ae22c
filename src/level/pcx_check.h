// The structure of an 8-bit PCX image, checked before Allegro's load_pcx
// decodes it: load_pcx takes a file that ends early, reading the missing
// rows and palette as rubbish, so a cut image would turn into stripes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "level/file_names.h"

namespace grimlot {

constexpr int PCX_HEADER_BYTES = 128;
// The 256-colour palette block after the image data: its marker byte, then
// 256 colours of three bytes.
constexpr int PCX_PALETTE_MARKER = 12;
constexpr int PCX_PALETTE_BLOCK_BYTES = 1 + 256 * 3;
// The largest image the editor takes, in decoded bytes (bytes per line x
// rows): 4096 x 4096, or a background 65,535 pixels wide and 256 high.
constexpr long PCX_MAX_IMAGE_BYTES = 1L << 24;
// No sound image of that size is longer: every decoded byte can take two
// bytes of run-length data.
constexpr size_t PCX_MAX_FILE_BYTES = PCX_HEADER_BYTES + 2 * PCX_MAX_IMAGE_BYTES + PCX_PALETTE_BLOCK_BYTES;

enum class PcxDamage {
  NONE,
  NOT_PCX,         // shorter than its header, or not a run-length PCX
  NOT_8_BIT,       // not one plane of 8 bits per pixel
  BAD_WINDOW,      // the window is upside down, or a line is narrower than the image
  TOO_LARGE,       // more than PCX_MAX_IMAGE_BYTES decoded, or a longer file
  DATA_CUT_SHORT,  // the run-length data ends before the last row is filled
  RUN_ACROSS_ROW,  // a run goes on past the end of its row
  NO_PALETTE,      // no marker 12 after the image data with 256 colours after it
};

// What is wrong with the PCX image in `bytes`; NONE when load_pcx will
// decode every row and a whole 256-colour palette from these bytes (bytes
// after the palette are never read).
PcxDamage check_pcx(const uint8_t* bytes, size_t size);
// check_pcx on the file `name` stands for (found as find_file finds it);
// *read says whether it could be read at all (NONE when it could not).
PcxDamage check_pcx_file(const char* name, ReadStatus* read);
// The loaders' words for the damage: "CANNOT BE READ", "IS NOT 8-BIT",
// "IS TOO LARGE" or "IS DAMAGED"; nullptr for NONE.
const char* pcx_problem(PcxDamage damage);

}  // namespace grimlot
