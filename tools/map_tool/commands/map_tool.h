// grimlot-map's entry points: the whole tool, and each command with the
// arguments after its name.
#pragma once

#include <string>
#include <vector>

// The exit statuses every command returns.
#include "map_tool/cli/map_files.h"

namespace grimlot::map_tool {

// The whole tool: the command line without the program name.
int run_map_tool(const std::vector<std::string>& args);

// The commands, each with the arguments after its name.
int run_check(const std::vector<std::string>& args);
int run_info(const std::vector<std::string>& args);
int run_render(const std::vector<std::string>& args);
int run_to_json(const std::vector<std::string>& args);
int run_from_json(const std::vector<std::string>& args);
int run_diff(const std::vector<std::string>& args);
int run_merge(const std::vector<std::string>& args);
int run_to_text(const std::vector<std::string>& args);
int run_resolve(const std::vector<std::string>& args);
int run_replace_tiles(const std::vector<std::string>& args);
int run_columns(const std::vector<std::string>& args);

}  // namespace grimlot::map_tool
