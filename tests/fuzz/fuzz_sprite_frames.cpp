// libFuzzer entry: any bytes through the sprite frame file reader, then
// every frame it accepts read back whole.
#include <cstddef>
#include <cstdint>

#include "level/sprite_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool reserved = (grimlot::reserve_frame_pool(), true);
  (void)reserved;
  if (grimlot::parse_sprite_frames(data, size) != nullptr) return 0;
  volatile unsigned sum = 0;
  for (int i = 0; i < grimlot::MAX_FRAMES; i++) {
    grimlot::SpriteFrame f;
    if (!grimlot::get_sprite_frame(i, &f)) continue;
    for (int p = 0; p < f.width * f.height; p++) sum = sum + f.pixels[p];
  }
  return 0;
}
