// The merge as the `merge` and `resolve` commands run it: three map images
// in, one map out, the conflicts said under the map's own name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace grimlot::map_tool {

// The three versions, in the order merge takes them.
constexpr const char* MERGE_SIDES[3] = {"base", "ours", "theirs"};

struct MergeOptions {
  std::string name;  // the map's path in the repository, for every report line
  std::string out;   // where the result is written
  int json = 0;      // the report as JSON, on standard output
  int mark = -1;     // a tile painted over each conflicting cell
};

// Reads merge's options (-o, --json, --mark) from `args`, the other words
// into `words`. EXIT_OK, or a usage error said for `command`.
int parse_merge_options(const char* command, const std::vector<std::string>& args, MergeOptions& options,
                        std::vector<std::string>& words);

// Merges BASE, OURS and THEIRS (a BASE of no bytes: both sides added the
// map, merged against an empty level) and writes the result to
// options.out. EXIT_OK clean, EXIT_PROBLEM with conflicts (written),
// EXIT_USAGE for a damaged side, named as base, ours or theirs, or an
// output that cannot be written (nothing written).
int merge_images(const std::vector<uint8_t> (&images)[3], const MergeOptions& options);

}  // namespace grimlot::map_tool
