// libFuzzer entry: any bytes as grimlot.dat. The check must never read
// outside them, and a file it lets through must load with Allegro's own
// loader without a fault.
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "level/datafile_check.h"

namespace {

// Allegro without a display, as the tests run it; images keep their
// 8-bit colour indices, as in the editor.
int start_allegro() {
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 0;
  set_color_conversion(COLORCONV_NONE);
  return 1;
}

std::string scratch_file() { return "/tmp/fuzz-datafile-" + std::to_string(getpid()) + ".dat"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int started = start_allegro();
  static const std::string path = scratch_file();
  if (!started) return 0;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  const size_t written = std::fwrite(data, 1, size, f);
  std::fclose(f);
  if (written != size) return 0;
  if (grimlot::datafile_problem(path.c_str()) == nullptr) {
    if (DATAFILE* loaded = load_datafile(path.c_str())) unload_datafile(loaded);
  }
  return 0;
}
