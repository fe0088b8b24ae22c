#include <png.h>

#include <csetjmp>

#include "map_tool/render.h"

namespace grimlot::map_tool {
namespace {

constexpr int PALETTE_COLOURS = 256;
// The largest width and height the format can say; libpng's own default
// stops at a million pixels, below a long level's picture.
constexpr png_uint_32 PNG_SIDE_MAX = 0x7FFFFFFF;

void append_bytes(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

void no_flush(png_structp) {}

// Allegro keeps 6 bits per channel.
png_byte eight_bits(int six) { return static_cast<png_byte>(six << 2 | six >> 4); }

// libpng reports failure by a long jump back here; nothing with a
// destructor is made between the jump's two ends.
int write_png(png_structp png, png_infop info, const std::vector<uint8_t>& pixels, int width, int height,
              const png_color* colours, int scale, std::vector<uint8_t>* out, std::vector<png_byte>& row) {
  if (setjmp(png_jmpbuf(png))) return 0;
  png_set_write_fn(png, out, append_bytes, no_flush);
  png_set_user_limits(png, PNG_SIDE_MAX, PNG_SIDE_MAX);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width * scale), static_cast<png_uint_32>(height * scale), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, PALETTE_COLOURS);
  png_write_info(png, info);
  for (int y = 0; y < height; y++) {
    const uint8_t* source = &pixels[static_cast<size_t>(y) * width];
    png_bytep line = const_cast<png_bytep>(source);
    if (scale > 1) {
      for (int x = 0; x < width; x++)
        for (int k = 0; k < scale; k++) row[static_cast<size_t>(x) * scale + k] = source[x];
      line = row.data();
    }
    for (int k = 0; k < scale; k++) png_write_row(png, line);
  }
  png_write_end(png, info);
  return 1;
}

}  // namespace

std::vector<uint8_t> encode_png(const std::vector<uint8_t>& pixels, int width, int height, const RGB* palette,
                                int scale) {
  std::vector<uint8_t> out;
  png_color colours[PALETTE_COLOURS];
  for (int i = 0; i < PALETTE_COLOURS; i++)
    colours[i] = png_color{eight_bits(palette[i].r), eight_bits(palette[i].g), eight_bits(palette[i].b)};
  colours[0] = png_color{0, 0, 0};
  std::vector<png_byte> row(scale > 1 ? static_cast<size_t>(width) * scale : 0);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  const int ok = info && write_png(png, info, pixels, width, height, colours, scale, &out, row);
  png_destroy_write_struct(&png, &info);
  if (!ok) out.clear();
  return out;
}

}  // namespace grimlot::map_tool
