// libFuzzer entry: any text through the map tool's JSON reader; every map
// it takes must be written as a file the map reader takes, and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "level/map_file.h"
#include "map_tool/engine/map_json.h"

namespace {
grimlot::Level from_json;
grimlot::Level again;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!grimlot::map_tool::map_from_json(text, from_json).empty()) return 0;
  const std::vector<uint8_t> saved = grimlot::encode_map(from_json);
  if (grimlot::parse_map(saved.data(), saved.size(), again) != grimlot::MapDamage::NONE) std::abort();
  if (grimlot::encode_map(again) != saved) std::abort();
  // The JSON of the map read back describes the same map.
  if (!grimlot::map_tool::map_from_json(grimlot::map_tool::map_to_json(again), again).empty()) std::abort();
  if (grimlot::encode_map(again) != saved) std::abort();
  return 0;
}
