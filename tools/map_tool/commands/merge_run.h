// The merge as the `merge` and `resolve` commands run it: three map images
// in, one map out, the conflicts said under the map's own name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map_tool/cli/command_line.h"

namespace grimlot::map_tool {

// The three versions, in the order merge takes them.
constexpr const char* MERGE_SIDES[3] = {"base", "ours", "theirs"};

struct MergeOptions {
  std::string name;  // the map's path in the repository, for every report line
  std::string out;   // where the result is written
  int json = 0;      // the report as JSON, on standard output
  int mark = -1;     // a tile painted over each conflicting cell
};

// The report's options, which merge and resolve share.
constexpr Option JSON_OPTION{"--json"};
constexpr Option MARK_OPTION{"--mark", "TILE"};

// The report's options given on `line` into `options`. EXIT_OK, or a usage
// error said for `command`.
int read_report_options(const char* command, const CommandLine& line, MergeOptions& options);

// Merges BASE, OURS and THEIRS (a BASE of no bytes: both sides added the
// map, merged against an empty level) and writes the result to
// options.out. EXIT_OK clean, EXIT_PROBLEM with conflicts (written),
// EXIT_USAGE for a damaged side, named as base, ours or theirs, or an
// output that cannot be written (nothing written).
int merge_images(const std::vector<uint8_t> (&images)[3], const MergeOptions& options);

}  // namespace grimlot::map_tool
