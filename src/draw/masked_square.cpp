#include "draw/masked_square.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace grimlot {
namespace {

#if defined(__SSE2__)
// Pixels of `from` over `to` where they are not 0.
inline __m128i masked_over(__m128i from, __m128i to) {
  const __m128i zero = _mm_cmpeq_epi8(from, _mm_setzero_si128());
  return _mm_or_si128(_mm_and_si128(zero, to), _mm_andnot_si128(zero, from));
}
#endif

}  // namespace

// Rows go 16 pixels at a time (a tile), then 8 (a glyph), then one by one.
void draw_masked_square(BITMAP* target, const uint8_t* pixels, int size, int x, int y) {
  const int r_first = std::max(0, -y);
  const int r_end = std::min(size, target->h - y);
  const int c_first = std::max(0, -x);
  const int c_end = std::min(size, target->w - x);
  for (int r = r_first; r < r_end; r++) {
    uint8_t* out = target->line[y + r];
    const uint8_t* row = pixels + r * size;
    int c = c_first;
#if defined(__SSE2__)
    for (; c + 16 <= c_end; c += 16) {
      __m128i* to = reinterpret_cast<__m128i*>(out + x + c);
      _mm_storeu_si128(to, masked_over(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + c)), _mm_loadu_si128(to)));
    }
    for (; c + 8 <= c_end; c += 8) {
      __m128i* to = reinterpret_cast<__m128i*>(out + x + c);
      _mm_storel_epi64(to, masked_over(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + c)), _mm_loadl_epi64(to)));
    }
#endif
    for (; c < c_end; c++)
      if (row[c] != 0) out[x + c] = row[c];
  }
}

}  // namespace grimlot
