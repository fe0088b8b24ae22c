/*
 * Renders each character in Allegro's font on a scratch glyph, then copies it into the image with
 * a vertical tint and a dark shadow. If either bitmap fails, the other is freed.
 */
#include "demo_assets/font_image.h"

#include <cstring>

#include "demo_assets/palette.h"

namespace grimlot::demo {

// strchr also finds the closing zero of the string, so code 0 has to be ruled out first.
bool is_descender(int code) { return code != 0 && std::strchr("gpqyj", code) != nullptr; }

BITMAP* paint_font_image() {
  BITMAP* image = create_bitmap_ex(8, FONT_IMAGE_MIN_W, FONT_IMAGE_MIN_H);
  BITMAP* glyph = create_bitmap_ex(8, GLYPH_SIZE, GLYPH_SIZE);
  if (!image || !glyph) {
    if (image) destroy_bitmap(image);
    if (glyph) destroy_bitmap(glyph);
    return nullptr;
  }
  clear_to_color(image, 0);
  for (int g = 0; g < GLYPH_COUNT; ++g) {
    int code = FIRST_GLYPH_CODE + g;
    char text[2] = {static_cast<char>(code), 0};
    clear_to_color(glyph, 0);
    textout_ex(glyph, font, text, 0, 0, 1, -1);
    int x0 = (g % GLYPHS_PER_IMAGE_ROW) * GLYPH_SIZE;
    int y0 = (g / GLYPHS_PER_IMAGE_ROW) * GLYPH_SIZE;
    int raise = is_descender(code) ? DESCENDER_DROP : 0;
    for (int y = 0; y < GLYPH_SIZE; ++y) {
      for (int x = 0; x < GLYPH_SIZE; ++x) {
        int ty = y - raise;
        // Raised rows that would leave the cell at the top are dropped.
        if (glyph->line[y][x] == 0 || ty < 0) continue;
        // Light, a shade warmer towards the foot of the glyph; a dark
        // shadow below and to the right where the cell has room.
        image->line[y0 + ty][x0 + x] = static_cast<unsigned char>(ramp(BAND_PALE, 15 - ty / 2));
        bool room = x + 1 < GLYPH_SIZE && ty + 1 < GLYPH_SIZE;
        // The shadow goes only where no ink is or will be. y + 1 needs its own check, since in a
        // raised glyph ty + 1 can fit when y + 1 does not.
        if (room && image->line[y0 + ty + 1][x0 + x + 1] == 0 &&
            (y + 1 >= GLYPH_SIZE || glyph->line[y + 1][x + 1] == 0)) {
          image->line[y0 + ty + 1][x0 + x + 1] = static_cast<unsigned char>(grey(0));
        }
      }
    }
  }
  destroy_bitmap(glyph);
  return image;
}

}  // namespace grimlot::demo
