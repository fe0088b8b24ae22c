// Runs git for the commands that set up a repository or read its index.
#pragma once

#include <string>
#include <vector>

namespace grimlot::map_tool {

// Runs `git ARGS...` in the working directory, its standard output caught
// in `out` (when given) and its standard error passed on. git's exit
// status, or -1 when git cannot be run.
int run_git(const std::vector<std::string>& args, std::string* out);

}  // namespace grimlot::map_tool
