// Sixteen 8-bit pixels in one SSE2 register, for the drawing loops that go
// 16 pixels at a time. Present on every x86-64; elsewhere the loops use
// their plain per-pixel forms and this header gives nothing.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstdint>

namespace grimlot {

using Pixels16 = __m128i;

inline Pixels16 load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store16(uint8_t* p, Pixels16 v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
// The first 8 pixels only; the other lanes are 0.
inline Pixels16 load8(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline void store8(uint8_t* p, Pixels16 v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
inline Pixels16 all16(int b) { return _mm_set1_epi8(static_cast<char>(b)); }
// Lanes of `a` where `mask` is set, of `b` elsewhere.
inline Pixels16 select16(Pixels16 mask, Pixels16 a, Pixels16 b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
// The lanes of colour 0 set.
inline Pixels16 zero16(Pixels16 v) { return _mm_cmpeq_epi8(v, _mm_setzero_si128()); }
// Pixels of `from` over `to` where they are not colour 0.
inline Pixels16 masked_over(Pixels16 from, Pixels16 to) { return select16(zero16(from), to, from); }

}  // namespace grimlot
#endif
