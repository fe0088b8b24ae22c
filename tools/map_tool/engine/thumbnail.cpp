// The thumbnail: a picture shrunk by averaging, so a shop front still reads
// as one at a third of its size.
#include <algorithm>

#include "map_tool/engine/render.h"

namespace grimlot::map_tool {

// Maps each output pixel back to a block of source pixels and averages their colours, looked up in
// a table converted once, since a mean of palette indexes would be no colour.
std::vector<uint8_t> fit_in_square(const std::vector<uint8_t>& pixels, int width, int height, const RGB* palette,
                                   int size, int* fitted_width, int* fitted_height) {
  const int longer = std::max(width, height);
  // The floor of 1 keeps a thin picture from vanishing: 5000 x 20 into 100 gives 100 wide and 20 *
  // 100 / 5000 = 0, raised to 1, high.
  const int w = longer > size ? std::max(1, static_cast<int>(static_cast<long>(width) * size / longer)) : width;
  const int h = longer > size ? std::max(1, static_cast<int>(static_cast<long>(height) * size / longer)) : height;
  std::array<std::array<uint8_t, 3>, 256> colours;
  for (int i = 0; i < 256; i++) colours[i] = shown_colour(palette, i);
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int oy = 0; oy < h; oy++) {
    const int y0 = oy * height / h;
    // One block ends where the next starts, so no row is skipped or counted twice: 5 rows into 2
    // gives 0..1 and 2..4.
    const int y1 = std::max(y0 + 1, (oy + 1) * height / h);
    for (int ox = 0; ox < w; ox++) {
      const int x0 = static_cast<int>(static_cast<long>(ox) * width / w);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long>(ox + 1) * width / w));
      int sum[3] = {0, 0, 0};
      for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
          const std::array<uint8_t, 3>& c = colours[pixels[static_cast<size_t>(y) * width + x]];
          for (int k = 0; k < 3; k++) sum[k] += c[k];
        }
      const int count = (y1 - y0) * (x1 - x0);
      // Half of `count` rounds to nearest: sum 11 over 4 pixels gives 13 / 4 = 3, not 2.
      for (int k = 0; k < 3; k++)
        rgb[(static_cast<size_t>(oy) * w + ox) * 3 + k] = static_cast<uint8_t>((sum[k] + count / 2) / count);
    }
  }
  *fitted_width = w;
  *fitted_height = h;
  return rgb;
}

}  // namespace grimlot::map_tool
