#include "draw/masked_square.h"

#include <algorithm>

#include "shell/editor_state.h"

namespace grimlot {

void draw_masked_square(const uint8_t* pixels, int size, int x, int y) {
  const int r_first = std::max(0, -y);
  const int r_end = std::min(size, FRAME_H - y);
  const int c_first = std::max(0, -x);
  const int c_end = std::min(size, FRAME_W - x);
  for (int r = r_first; r < r_end; r++) {
    uint8_t* out = double_buffer->line[y + r];
    const uint8_t* row = pixels + r * size;
    for (int c = c_first; c < c_end; c++)
      if (row[c] != 0) out[x + c] = row[c];
  }
}

}  // namespace grimlot
