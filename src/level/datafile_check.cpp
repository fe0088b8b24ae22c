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

using Bytes = std::vector<uint8_t>;

// Datafile numbers are big-endian 32-bit.
int take32(const Bytes& b, size_t* at, size_t end, uint32_t* out) {
  if (end - *at < 4) return 0;
  *out = static_cast<uint32_t>(b[*at]) << 24 | static_cast<uint32_t>(b[*at + 1]) << 16 |
         static_cast<uint32_t>(b[*at + 2]) << 8 | b[*at + 3];
  *at += 4;
  return 1;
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
    // An object: its stored size, then its size unpacked (negative when
    // the object is packed on its own), then the stored bytes.
    const uint32_t stored = first;
    const int32_t unpacked = static_cast<int32_t>(second);
    if (stored > end - at) return 0;
    if (unpacked >= 0 && static_cast<uint32_t>(unpacked) != stored) return 0;
    if (type == static_cast<uint32_t>(DAT_FILE) && unpacked >= 0 && !objects_fit(b, at, at + stored, depth + 1))
      return 0;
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
