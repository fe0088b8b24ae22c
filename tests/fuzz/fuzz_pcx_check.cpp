// libFuzzer entry: any bytes through the PCX structure check, which must
// never read outside them whatever the header claims.
#include <cstddef>
#include <cstdint>

#include "level/pcx_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  grimlot::check_pcx(data, size);
  return 0;
}
