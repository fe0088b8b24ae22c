// A shell for the tests that drive real git: no user or system config, a
// fixed author, and grimlot-map found on the PATH as the README asks.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace grimlot::testing {

struct ShellRun {
  int status;
  std::string out;  // standard output and standard error
};

inline ShellRun sh(const std::string& command) {
  const std::string tool_folder = std::filesystem::path(GRIMLOT_MAP_EXE).parent_path().string();
  const std::string env =
      "export GIT_CONFIG_NOSYSTEM=1 HOME=\"$PWD\" GIT_AUTHOR_NAME=T GIT_AUTHOR_EMAIL=t@t GIT_COMMITTER_NAME=T "
      "GIT_COMMITTER_EMAIL=t@t PATH=\"" +
      tool_folder + ":$PATH\"; ";
  FILE* pipe = popen((env + "{ " + command + "; } 2>&1").c_str(), "r");
  std::string out;
  char chunk[4096];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, got);
  const int status = pclose(pipe);
  return ShellRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace grimlot::testing
