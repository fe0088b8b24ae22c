#include "draw/masked_square.h"

#include <algorithm>

#include "draw/pixels16.h"

namespace grimlot {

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
    for (; c + 16 <= c_end; c += 16) store16(out + x + c, masked_over(load16(row + c), load16(out + x + c)));
    for (; c + 8 <= c_end; c += 8) store8(out + x + c, masked_over(load8(row + c), load8(out + x + c)));
#endif
    for (; c < c_end; c++)
      if (row[c] != 0) out[x + c] = row[c];
  }
}

}  // namespace grimlot
