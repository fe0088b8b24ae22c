// PNG files of indexed and RGB pictures, written through libpng into memory.
#include <png.h>

#include <array>
#include <csetjmp>

#include "map_tool/engine/png_file.h"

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

// The pixels to write: indexed in `colours` (a palette), or RGB when
// `colours` is null.
struct PngPixels {
  const std::vector<uint8_t>& bytes;
  int width;
  int height;
  const png_color* colours;
};

// libpng reports failure by a long jump back here; nothing with a
// destructor is made between the jump's two ends.
int write_png(png_structp png, png_infop info, const PngPixels& image, int scale, std::vector<uint8_t>* out,
              std::vector<png_byte>& row) {
  if (setjmp(png_jmpbuf(png))) return 0;
  const int channels = image.colours ? 1 : 3;
  png_set_write_fn(png, out, append_bytes, no_flush);
  png_set_user_limits(png, PNG_SIDE_MAX, PNG_SIDE_MAX);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width * scale), static_cast<png_uint_32>(image.height * scale),
               8, image.colours ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (image.colours) png_set_PLTE(png, info, image.colours, PALETTE_COLOURS);
  png_write_info(png, info);
  const size_t line_bytes = static_cast<size_t>(image.width) * channels;
  for (int y = 0; y < image.height; y++) {
    const uint8_t* source = &image.bytes[static_cast<size_t>(y) * line_bytes];
    png_bytep line = const_cast<png_bytep>(source);
    if (scale > 1) {
      for (int x = 0; x < image.width; x++)
        for (int k = 0; k < scale; k++)
          for (int c = 0; c < channels; c++)
            row[(static_cast<size_t>(x) * scale + k) * channels + c] = source[static_cast<size_t>(x) * channels + c];
      line = row.data();
    }
    for (int k = 0; k < scale; k++) png_write_row(png, line);
  }
  png_write_end(png, info);
  return 1;
}

std::vector<uint8_t> encode(const PngPixels& image, int scale) {
  std::vector<uint8_t> out;
  std::vector<png_byte> row(scale > 1 ? static_cast<size_t>(image.width) * scale * (image.colours ? 1 : 3) : 0);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  const int ok = info && write_png(png, info, image, scale, &out, row);
  png_destroy_write_struct(&png, &info);
  if (!ok) out.clear();
  return out;
}

}  // namespace

std::array<uint8_t, 3> shown_colour(const RGB* palette, int index) {
  if (index == 0) return {0, 0, 0};
  const auto eight = [](int six) { return static_cast<uint8_t>(six << 2 | six >> 4); };
  return {eight(palette[index].r), eight(palette[index].g), eight(palette[index].b)};
}

std::vector<uint8_t> encode_png(const std::vector<uint8_t>& pixels, int width, int height, const RGB* palette,
                                int scale) {
  png_color colours[PALETTE_COLOURS];
  for (int i = 0; i < PALETTE_COLOURS; i++) {
    const std::array<uint8_t, 3> c = shown_colour(palette, i);
    colours[i] = png_color{c[0], c[1], c[2]};
  }
  return encode(PngPixels{pixels, width, height, colours}, scale);
}

std::vector<uint8_t> encode_rgb_png(const std::vector<uint8_t>& rgb, int width, int height) {
  return encode(PngPixels{rgb, width, height, nullptr}, 1);
}

}  // namespace grimlot::map_tool
