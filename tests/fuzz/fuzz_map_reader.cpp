// libFuzzer entry: any bytes through the map reader, and every map it takes
// back through the writer and the reader again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "level/map_file.h"

namespace {
grimlot::Level scratch;
grimlot::Level again;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (grimlot::parse_map(data, size, scratch) != grimlot::MapDamage::NONE) return 0;
  // A map the reader takes saves as a file it takes again, and saves back identical.
  const std::vector<uint8_t> saved = grimlot::encode_map(scratch);
  if (grimlot::parse_map(saved.data(), saved.size(), again) != grimlot::MapDamage::NONE) std::abort();
  if (grimlot::encode_map(again) != saved) std::abort();
  return 0;
}
