// grimlot-demo-assets DIR: writes the demo asset pack into DIR.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "demo_assets/demo_assets.h"

// Exits with 1 on a wrong argument count, failed set-up or failed generation. SYSTEM_NONE is
// enough for memory bitmaps, and COLORCONV_NONE keeps loaded images at their own colour depth.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("Usage: grimlot-demo-assets DIR\n");
    return 1;
  }
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::printf("Error: Could not initialise Allegro\n");
    return 1;
  }
  set_color_conversion(COLORCONV_NONE);
  return grimlot::demo::generate_demo_assets(argv[1]) ? 0 : 1;
}
END_OF_MAIN()
