// grimlot-map: the map tool's entry. Allegro runs without a display, only
// for the image loader.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "map_tool/commands/map_tool.h"

int main(int argc, char** argv) {
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "grimlot-map: could not initialise Allegro\n");
    return grimlot::map_tool::EXIT_USAGE;
  }
  set_color_conversion(COLORCONV_NONE);
  return grimlot::map_tool::run_map_tool(std::vector<std::string>(argv + 1, argv + argc));
}
END_OF_MAIN()
