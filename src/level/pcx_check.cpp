#include "level/pcx_check.h"

#include <vector>

namespace grimlot {
namespace {

constexpr int PCX_MANUFACTURER = 10;  // ZSoft
constexpr int PCX_RUN_LENGTH_ENCODING = 1;
constexpr int PCX_BITS_PER_PIXEL = 8;
constexpr int PCX_PLANES = 1;
constexpr uint8_t RUN_FLAG = 0xC0;        // the top two bits mark a run
constexpr uint8_t RUN_COUNT_MASK = 0x3F;  // and the low six count it

enum HeaderOffset {
  MANUFACTURER_AT = 0,
  ENCODING_AT = 2,
  BITS_PER_PIXEL_AT = 3,
  X_MIN_AT = 4,
  Y_MIN_AT = 6,
  X_MAX_AT = 8,
  Y_MAX_AT = 10,
  PLANES_AT = 65,
  BYTES_PER_LINE_AT = 66,
};

// Header numbers are little-endian 16-bit.
long word_at(const uint8_t* bytes, int at) { return bytes[at] | bytes[at + 1] << 8; }

// Walks the run-length data from the end of the header over `rows` rows of
// `line` bytes each, as load_pcx does; *end is the first byte after it.
PcxDamage walk_rows(const uint8_t* bytes, size_t size, long rows, long line, size_t* end) {
  size_t at = PCX_HEADER_BYTES;
  for (long row = 0; row < rows; row++) {
    for (long x = 0; x < line;) {
      if (at >= size) return PcxDamage::DATA_CUT_SHORT;
      long count = 1;
      if ((bytes[at] & RUN_FLAG) == RUN_FLAG) {
        count = bytes[at] & RUN_COUNT_MASK;
        if (++at >= size) return PcxDamage::DATA_CUT_SHORT;  // the run's value is cut off
      }
      at++;
      // load_pcx drops what runs past a row, so the image would lose pixels.
      if (x + count > line) return PcxDamage::RUN_ACROSS_ROW;
      x += count;
    }
  }
  *end = at;
  return PcxDamage::NONE;
}

}  // namespace

PcxDamage check_pcx(const uint8_t* bytes, size_t size) {
  if (size < PCX_HEADER_BYTES || bytes[MANUFACTURER_AT] != PCX_MANUFACTURER ||
      bytes[ENCODING_AT] != PCX_RUN_LENGTH_ENCODING)
    return PcxDamage::NOT_PCX;
  if (bytes[BITS_PER_PIXEL_AT] != PCX_BITS_PER_PIXEL || bytes[PLANES_AT] != PCX_PLANES) return PcxDamage::NOT_8_BIT;
  const long width = word_at(bytes, X_MAX_AT) - word_at(bytes, X_MIN_AT) + 1;
  const long height = word_at(bytes, Y_MAX_AT) - word_at(bytes, Y_MIN_AT) + 1;
  const long line = word_at(bytes, BYTES_PER_LINE_AT);
  if (width < 1 || height < 1 || line < width) return PcxDamage::BAD_WINDOW;
  if (line * height > PCX_MAX_IMAGE_BYTES || size > PCX_MAX_FILE_BYTES) return PcxDamage::TOO_LARGE;
  size_t data_end = 0;
  const PcxDamage rows = walk_rows(bytes, size, height, line, &data_end);
  if (rows != PcxDamage::NONE) return rows;
  // load_pcx takes the first marker after the image data for the palette's
  // and reads the 256 colours after it; what follows them it never reads.
  for (size_t at = data_end; at < size; at++)
    if (bytes[at] == PCX_PALETTE_MARKER)
      return size - at >= PCX_PALETTE_BLOCK_BYTES ? PcxDamage::NONE : PcxDamage::NO_PALETTE;
  return PcxDamage::NO_PALETTE;
}

PcxDamage check_pcx_file(const char* name, ReadStatus* read) {
  std::vector<uint8_t> bytes;
  // One byte past the largest sound file tells a longer one.
  *read = read_file_start(name, bytes, PCX_MAX_FILE_BYTES + 1);
  if (*read != ReadStatus::OK) return PcxDamage::NONE;
  return check_pcx(bytes.data(), bytes.size());
}

const char* pcx_problem(PcxDamage damage) {
  switch (damage) {
    case PcxDamage::NONE: return nullptr;
    case PcxDamage::NOT_PCX: return "CANNOT BE READ";
    case PcxDamage::NOT_8_BIT: return "IS NOT 8-BIT";
    case PcxDamage::TOO_LARGE: return "IS TOO LARGE";
    case PcxDamage::BAD_WINDOW:
    case PcxDamage::DATA_CUT_SHORT:
    case PcxDamage::RUN_ACROSS_ROW:
    case PcxDamage::NO_PALETTE: return "IS DAMAGED";
  }
  return nullptr;
}

}  // namespace grimlot
