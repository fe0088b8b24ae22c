// grimlot-map git-setup: the repository's attributes, drivers and hook for
// maps, set by the git layer itself so that it needs none of the commands.
#pragma once

#include <string>
#include <vector>

namespace grimlot::map_tool {

int run_git_setup(const std::vector<std::string>& args);

}  // namespace grimlot::map_tool
