#include "platform/scale_frame.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace grimlot {
namespace {

constexpr int BYTES_OF_24_BIT = 3;

// One pixel of BYTES bytes, `count` times from `to`; returns the byte after.
template <int BYTES>
inline uint8_t* repeat_pixel(uint8_t* to, uint32_t colour, int count) {
  for (int k = 0; k < count; k++, to += BYTES) {
    if constexpr (BYTES == 1) {
      *to = static_cast<uint8_t>(colour);
    } else if constexpr (BYTES == 2) {
      const uint16_t c = static_cast<uint16_t>(colour);
      std::memcpy(to, &c, sizeof c);
    } else if constexpr (BYTES == BYTES_OF_24_BIT) {
      to[0] = static_cast<uint8_t>(colour);
      to[1] = static_cast<uint8_t>(colour >> 8);
      to[2] = static_cast<uint8_t>(colour >> 16);
    } else {
      std::memcpy(to, &colour, sizeof colour);
    }
  }
  return to;
}

// The first scaled row of a frame row: each frame pixel looked up once and
// written SCALE times (SCALE 0: `scale` times, for scales above 4).
template <int BYTES, int SCALE>
void widen_row(const uint8_t* from, int width, const uint32_t* colours, int scale, uint8_t* to) {
  const int times = SCALE > 0 ? SCALE : scale;
  for (int i = 0; i < width; i++) to = repeat_pixel<BYTES>(to, colours[from[i]], times);
}

#if defined(__SSE2__)
// The window's usual case, a 32-bit desktop at scale 4: one 16-byte store a
// frame pixel.
template <>
void widen_row<4, 4>(const uint8_t* from, int width, const uint32_t* colours, int, uint8_t* to) {
  for (int i = 0; i < width; i++, to += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_set1_epi32(static_cast<int>(colours[from[i]])));
}
#endif

using WidenRow = void (*)(const uint8_t*, int, const uint32_t*, int, uint8_t*);

template <int BYTES>
WidenRow pick_for_scale(int scale) {
  switch (scale) {
    case 1: return widen_row<BYTES, 1>;
    case 2: return widen_row<BYTES, 2>;
    case 3: return widen_row<BYTES, 3>;
    case 4: return widen_row<BYTES, 4>;
    default: return widen_row<BYTES, 0>;
  }
}

WidenRow pick_widen_row(int bytes_per_pixel, int scale) {
  switch (bytes_per_pixel) {
    case 1: return pick_for_scale<1>(scale);
    case 2: return pick_for_scale<2>(scale);
    case BYTES_OF_24_BIT: return pick_for_scale<BYTES_OF_24_BIT>(scale);
    default: return pick_for_scale<4>(scale);
  }
}

}  // namespace

// Each frame row is widened once into its first scaled row, which is then
// copied down for the other scale - 1 rows.
void scale_frame(const uint8_t* const* source_rows, FrameArea area, int scale, const uint32_t* colours,
                 int bytes_per_pixel, uint8_t* const* destination_rows) {
  const WidenRow widen = pick_widen_row(bytes_per_pixel, scale);
  const size_t offset = static_cast<size_t>(area.x) * scale * bytes_per_pixel;
  const size_t row_bytes = static_cast<size_t>(area.width) * scale * bytes_per_pixel;
  for (int r = 0; r < area.height; r++) {
    uint8_t* const* rows = destination_rows + r * scale;
    uint8_t* first = rows[0] + offset;
    widen(source_rows[area.y + r] + area.x, area.width, colours, scale, first);
    for (int k = 1; k < scale; k++) std::memcpy(rows[k] + offset, first, row_bytes);
  }
}

}  // namespace grimlot
