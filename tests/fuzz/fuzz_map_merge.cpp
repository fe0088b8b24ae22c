// libFuzzer entry: three maps cut from one input (two 3-byte big-endian
// lengths, then BASE, OURS and THEIRS) through the three-way merge; the
// merge never crashes and what it gives is written as a file the map
// reader takes back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "level/map_file.h"
#include "map_tool/map_merge.h"

namespace {
grimlot::Level sides[3];
grimlot::Level merged;
grimlot::Level again;
constexpr size_t LENGTH_BYTES = 3;

size_t length_at(const uint8_t* p) { return static_cast<size_t>(p[0]) << 16 | static_cast<size_t>(p[1]) << 8 | p[2]; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 * LENGTH_BYTES) return 0;
  const size_t lengths[2] = {length_at(data), length_at(data + LENGTH_BYTES)};
  size_t at = 2 * LENGTH_BYTES;
  for (int i = 0; i < 3; i++) {
    const size_t n = i < 2 ? lengths[i] : size - at;
    if (n > size - at) return 0;
    if (grimlot::parse_map(data + at, n, sides[i]) != grimlot::MapDamage::NONE) return 0;
    at += n;
  }
  grimlot::map_tool::merge_levels(sides[0], sides[1], sides[2], merged);
  const std::vector<uint8_t> saved = grimlot::encode_map(merged);
  if (grimlot::parse_map(saved.data(), saved.size(), again) != grimlot::MapDamage::NONE) std::abort();
  if (grimlot::encode_map(again) != saved) std::abort();
  return 0;
}
