#include "level/datafile_check.h"

#include <allegro.h>

#include <cstdint>
#include <vector>

namespace grimlot {
namespace {

// No datafile the editor needs comes near this; a longer one is refused
// rather than read into memory.
constexpr long MAX_DATAFILE_BYTES = 64L << 20;
constexpr long READ_CHUNK_BYTES = 16384;
// Objects nest in FILE objects; deeper than this is taken for damage.
constexpr int MAX_NESTING = 8;
constexpr uint32_t OLD_FONT_GLYPHS = 224;
constexpr uint32_t UNICODE_CHARACTERS = 0x110000;

using Bytes = std::vector<uint8_t>;

// Datafile numbers are big-endian 32-bit.
int take32(const Bytes& b, size_t* at, size_t end, uint32_t* out) {
  if (end - *at < 4) return 0;
  *out = static_cast<uint32_t>(b[*at]) << 24 | static_cast<uint32_t>(b[*at + 1]) << 16 |
         static_cast<uint32_t>(b[*at + 2]) << 8 | b[*at + 3];
  *at += 4;
  return 1;
}

// Datafile numbers are big-endian; a 16-bit one read as Allegro's
// pack_mgetw reads it.
int take16(const Bytes& b, size_t* at, size_t end, uint32_t* out) {
  if (end - *at < 2) return 0;
  *out = static_cast<uint32_t>(b[*at]) << 8 | b[*at + 1];
  *at += 2;
  return 1;
}

// `count` bytes more, within [at, end).
int skip(size_t* at, size_t end, uint64_t count) {
  if (count > end - *at) return 0;
  *at += static_cast<size_t>(count);
  return 1;
}

// The bytes of a pixel at a colour depth Allegro can make a bitmap of; 0
// for any other depth, where its loader fails half-way.
int pixel_bytes(int depth) {
  return depth == 8 ? 1 : depth == 15 || depth == 16 ? 2 : depth == 24 ? 3 : depth == 32 ? 4 : 0;
}

// A bitmap as Allegro's loader reads it: its depth, width and height,
// then every pixel.
int bitmap_fits(const Bytes& b, size_t at, size_t end) {
  uint32_t bits = 0, w = 0, h = 0;
  if (!take16(b, &at, end, &bits) || !take16(b, &at, end, &w) || !take16(b, &at, end, &h)) return 0;
  const int depth = static_cast<int16_t>(bits) < 0 ? -static_cast<int16_t>(bits) : static_cast<int16_t>(bits);
  const int bytes_per_pixel = pixel_bytes(depth);
  return bytes_per_pixel > 0 && skip(&at, end, static_cast<uint64_t>(w) * h * bytes_per_pixel);
}

// A font as Allegro's loader reads it: the old fixed 8 x 8 and 8 x 16
// layouts (224 glyphs of 8 or 16 bytes), or the newer one of ranges, each
// its depth, its first and last character, and for each character its
// width, height and pixels. The loader makes every glyph of a range at
// once, so a range may hold no more characters than Unicode has.
int font_fits(const Bytes& b, size_t at, size_t end) {
  uint32_t layout = 0;
  if (!take16(b, &at, end, &layout)) return 0;
  if (layout == 8 || layout == 16) return skip(&at, end, uint64_t{OLD_FONT_GLYPHS} * layout);
  uint32_t ranges = 0;
  if (layout != 0 || !take16(b, &at, end, &ranges) || ranges == 0) return 0;
  for (uint32_t r = 0; r < ranges; r++) {
    if (at >= end) return 0;
    // The range's depth: 1 (or 255) for one bit a pixel, else the colour
    // depth of its glyphs' bitmaps.
    const int depth = b[at++];
    const int mono = depth == 1 || depth == 255;
    if (!mono && pixel_bytes(depth) == 0) return 0;
    uint32_t first = 0, last = 0;
    if (!take32(b, &at, end, &first) || !take32(b, &at, end, &last)) return 0;
    if (last < first || last - first >= UNICODE_CHARACTERS) return 0;
    for (uint64_t c = first; c <= last; c++) {
      uint32_t w = 0, h = 0;
      if (!take16(b, &at, end, &w) || !take16(b, &at, end, &h)) return 0;
      if (!skip(&at, end, mono ? uint64_t{(w + 7) / 8} * h : uint64_t{w} * h * pixel_bytes(depth))) return 0;
    }
  }
  return 1;
}

// The kinds of object the check walks, and raw data, which the loader
// reads as bytes. Any other kind is refused: its content would reach a
// loader of its own unchecked, and a kind no loader is registered for
// (DAT_END among them) sends Allegro's loader through a null pointer.
int walked_type(uint32_t type) {
  for (const int known : {DAT_FILE, DAT_BITMAP, DAT_FONT, DAT_DATA})
    if (type == static_cast<uint32_t>(known)) return 1;
  return 0;
}

// The object count at `at`, then that many objects, each after its
// properties, all within [at, end).
int objects_fit(const Bytes& b, size_t at, size_t end, int depth) {
  uint32_t count = 0;
  if (depth > MAX_NESTING || !take32(b, &at, end, &count)) return 0;
  for (uint32_t c = 0; c < count;) {
    uint32_t type = 0;
    uint32_t first = 0;
    uint32_t second = 0;
    if (!take32(b, &at, end, &type) || !take32(b, &at, end, &first) || !take32(b, &at, end, &second)) return 0;
    // A property: its id, then its size and bytes.
    if (type == static_cast<uint32_t>(DAT_PROPERTY)) {
      if (second > end - at) return 0;
      at += second;
      continue;
    }
    // An object: its stored size, then its size unpacked, then the stored
    // bytes. An object packed on its own (a negative unpacked size) is
    // refused: its content cannot be walked without unpacking it, and
    // Allegro's loader trusts whatever its unpacking gives.
    const uint32_t stored = first;
    const int32_t unpacked = static_cast<int32_t>(second);
    if (stored > end - at || unpacked < 0 || static_cast<uint32_t>(unpacked) != stored) return 0;
    if (!walked_type(type)) return 0;
    if (type == static_cast<uint32_t>(DAT_FILE) && !objects_fit(b, at, at + stored, depth + 1)) return 0;
    if (type == static_cast<uint32_t>(DAT_BITMAP) && !bitmap_fits(b, at, at + stored)) return 0;
    if (type == static_cast<uint32_t>(DAT_FONT) && !font_fits(b, at, at + stored)) return 0;
    at += stored;
    c++;
  }
  return 1;
}

}  // namespace

const char* datafile_problem(const char* path) {
  PACKFILE* f = pack_fopen(path, F_READ_PACKED);
  if (!f) return "CANNOT BE READ";
  Bytes bytes;
  uint8_t chunk[READ_CHUNK_BYTES];
  long got = 0;
  while (static_cast<long>(bytes.size()) <= MAX_DATAFILE_BYTES && (got = pack_fread(chunk, READ_CHUNK_BYTES, f)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  pack_fclose(f);
  size_t at = 0;
  uint32_t magic = 0;
  if (!take32(bytes, &at, bytes.size(), &magic) || magic != static_cast<uint32_t>(DAT_MAGIC)) return "CANNOT BE READ";
  if (static_cast<long>(bytes.size()) > MAX_DATAFILE_BYTES) return "IS TOO LARGE";
  return objects_fit(bytes, at, bytes.size(), 0) ? nullptr : "IS DAMAGED";
}

}  // namespace grimlot
