// grimlot-editor [--scale N]: the GRIMLOT level editor, on the assets in
// the working directory.
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/editing_pass.h"
#include "shell/startup.h"

namespace {

constexpr int MAX_SCALE_OPTION = 4;

int usage() {
  std::printf("Usage: grimlot-editor [--scale N]   (N from 1 to %d)\n", MAX_SCALE_OPTION);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // 0 stays when no --scale is given, a value the option itself cannot set.
  int scale = 0;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--scale") != 0 || i + 1 >= argc) return usage();
    char* end = nullptr;
    const long n = std::strtol(argv[++i], &end, 10);
    // "3x" stops at the x, so *end refuses it; an empty argument passes that test but gives n = 0,
    // below 1.
    if (*end || n < 1 || n > MAX_SCALE_OPTION) return usage();
    scale = static_cast<int>(n);
  }
  if (!grimlot::start_editor(scale)) return 1;
  grimlot::run_editor();
  return 0;
}
END_OF_MAIN()
