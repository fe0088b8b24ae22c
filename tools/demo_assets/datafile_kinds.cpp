#include "demo_assets/datafile_kinds.h"

#include <allegro.h>

#include <cstdint>
#include <string>

#include "demo_assets/palette.h"
#include "demo_assets/small_font.h"
#include "level/byte_order.h"

namespace grimlot::demo {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int SAMPLE_RATE = 11025;
constexpr int SAMPLE_LENGTH = 64;
constexpr int SAMPLE_HALF_WAVE = 8;
constexpr int MIDI_DIVISIONS = 96;
constexpr int MIDI_TRACK_COUNT = 32;
// The fixed font layout: 224 glyphs, each 8 rows of a byte.
constexpr int FIXED_FONT_GLYPHS = 224;
constexpr int FIXED_FONT_HEIGHT = 8;
constexpr int PROPORTIONAL_FONT_FIELD = -1;
constexpr int PROPORTIONAL_FONT_GLYPHS = 10;
constexpr int MAX_RLE_RUN = 127;
constexpr uint32_t RLE_LINE_END_16 = 0xF81F;
constexpr uint32_t RLE_LINE_END_32 = 0xFF00FF;
constexpr int OPAQUE = 255;

// Allegro stores the pixels of hicolour bitmaps and the runs of RLE
// sprites low byte first.
void append_le(Bytes& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

// Colour `index` of the demo palette, 8 bits a component.
RGB colour(int index) {
  PALETTE palette;
  build_palette(palette);
  const RGB c = palette[index];
  return RGB{static_cast<unsigned char>(c.r * 4), static_cast<unsigned char>(c.g * 4),
             static_cast<unsigned char>(c.b * 4), 0};
}

// A pixel as stored at `bits` (negative: with alpha): 16 bits as 5-6-5,
// 24 and 32 as red, green, blue (and alpha).
void append_pixel(Bytes& out, int index, int bits) {
  const RGB c = colour(index);
  if (bits == 8) {
    out.push_back(static_cast<uint8_t>(index));
  } else if (bits == 16) {
    append_le(out, static_cast<uint32_t>((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3)), 2);
  } else {
    out.insert(out.end(), {c.r, c.g, c.b});
    if (bits < 0) out.push_back(OPAQUE);
  }
}

Bytes bitmap_at(const Picture& p, int bits) {
  Bytes data;
  append_u16_be(data, bits);
  append_u16_be(data, p.width);
  append_u16_be(data, p.height);
  for (uint8_t index : p.pixels) append_pixel(data, index, bits);
  return data;
}

// An RLE sprite: each line runs of clear pixels (a negative count) and of
// solid ones (a positive count, then the pixels), then the line's end. At
// 8 bits a count is a byte and the end 0; at 16 bits two bytes and the end
// the 16-bit mask colour; at 32 four bytes and the 32-bit mask colour.
// The size field counts the runs as held in memory, a unit a count or
// pixel.
Bytes rle_sprite_at(const Picture& p, int bits) {
  const int unit = bits == 8 ? 1 : bits == 16 ? 2 : 4;
  const uint32_t line_end = bits == 8 ? 0 : bits == 16 ? RLE_LINE_END_16 : RLE_LINE_END_32;
  Bytes runs;
  size_t units = 0;
  for (int y = 0; y < p.height; y++) {
    for (int x = 0; x < p.width;) {
      const int solid = p.pixels[y * p.width + x] != 0;
      int run = 0;
      while (x + run < p.width && run < MAX_RLE_RUN && (p.pixels[y * p.width + x + run] != 0) == solid) run++;
      append_le(runs, static_cast<uint32_t>(solid ? run : -run), unit);
      units += 1 + (solid ? run : 0);
      if (solid)
        for (int i = 0; i < run; i++) append_pixel(runs, p.pixels[y * p.width + x + i], bits);
      x += run;
    }
    append_le(runs, line_end, unit);
    units++;
  }
  Bytes data;
  append_u16_be(data, bits);
  append_u16_be(data, p.width);
  append_u16_be(data, p.height);
  append_u32_be(data, static_cast<uint32_t>(units * unit));
  data.insert(data.end(), runs.begin(), runs.end());
  return data;
}

Bytes palette_data() {
  Bytes data;
  for (int i = 0; i < PAL_SIZE; i++) {
    const RGB c = colour(i);
    data.insert(data.end(), {static_cast<uint8_t>(c.r / 4), static_cast<uint8_t>(c.g / 4),
                             static_cast<uint8_t>(c.b / 4), 0});
  }
  return data;
}

// A square wave; negative bits for stereo, 16-bit samples low byte first.
Bytes sample_data(int bits) {
  Bytes data;
  const int channels = bits < 0 ? 2 : 1;
  const int depth = bits < 0 ? -bits : bits;
  append_u16_be(data, bits);
  append_u16_be(data, SAMPLE_RATE);
  append_u32_be(data, SAMPLE_LENGTH);
  for (int i = 0; i < SAMPLE_LENGTH * channels; i++) {
    const int high = (i / channels / SAMPLE_HALF_WAVE) % 2;
    if (depth == 8)
      data.push_back(high ? 0xC0 : 0x40);
    else
      append_le(data, high ? 0xC000 : 0x4000, 2);
  }
  return data;
}

// One note on the first track, the other tracks empty.
Bytes midi_data() {
  const Bytes note = {0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00};
  Bytes data;
  append_u16_be(data, MIDI_DIVISIONS);
  for (int track = 0; track < MIDI_TRACK_COUNT; track++) {
    append_u32_be(data, track == 0 ? static_cast<uint32_t>(note.size()) : 0);
    if (track == 0) data.insert(data.end(), note.begin(), note.end());
  }
  return data;
}

// The small font's glyph rows as one-bit rows, high bit leftmost.
uint8_t glyph_row_bits(const Bytes& glyph, int row) {
  uint8_t bits = 0;
  for (int x = 0; x < SMALL_GLYPH_WIDTH; x++)
    if (glyph[row * SMALL_GLYPH_WIDTH + x] != 0) bits |= static_cast<uint8_t>(0x80 >> x);
  return bits;
}

Bytes fixed_font_data() {
  Bytes data;
  append_u16_be(data, FIXED_FONT_HEIGHT);
  for (int g = 0; g < FIXED_FONT_GLYPHS; g++) {
    const int code = SMALL_FONT_FIRST + g;
    const Bytes glyph = code <= SMALL_FONT_LAST ? small_glyph(code) : Bytes(SMALL_GLYPH_WIDTH * SMALL_GLYPH_HEIGHT);
    for (int row = 0; row < FIXED_FONT_HEIGHT; row++)
      data.push_back(row < SMALL_GLYPH_HEIGHT ? glyph_row_bits(glyph, row) : 0);
  }
  return data;
}

Bytes proportional_font_data() {
  Bytes data;
  append_u16_be(data, PROPORTIONAL_FONT_FIELD);
  for (int code = SMALL_FONT_FIRST; code < SMALL_FONT_FIRST + PROPORTIONAL_FONT_GLYPHS; code++) {
    const Bytes glyph = small_glyph(code);
    append_u16_be(data, SMALL_GLYPH_WIDTH);
    append_u16_be(data, SMALL_GLYPH_HEIGHT);
    data.insert(data.end(), glyph.begin(), glyph.end());
  }
  return data;
}

// One range of one-bit glyphs, the newer layout.
Bytes mono_font_data() {
  Bytes data;
  append_u16_be(data, 0);
  append_u16_be(data, 1);
  data.push_back(1);
  append_u32_be(data, SMALL_FONT_FIRST);
  append_u32_be(data, SMALL_FONT_LAST);
  for (int code = SMALL_FONT_FIRST; code <= SMALL_FONT_LAST; code++) {
    const Bytes glyph = small_glyph(code);
    append_u16_be(data, SMALL_GLYPH_WIDTH);
    append_u16_be(data, SMALL_GLYPH_HEIGHT);
    for (int row = 0; row < SMALL_GLYPH_HEIGHT; row++) data.push_back(glyph_row_bits(glyph, row));
  }
  return data;
}

Bytes text_data(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

std::vector<DatafileObject> datafile_objects_of_every_kind() {
  const Picture marker = marker_left();
  const Picture pointer = mouse_pointer();
  return {
      {"PALETTE", static_cast<uint32_t>(DAT_PALETTE), palette_data()},
      {"STEP_SAMPLE", static_cast<uint32_t>(DAT_SAMPLE), sample_data(8)},
      {"CRASH_SAMPLE", static_cast<uint32_t>(DAT_SAMPLE), sample_data(-16)},
      {"STAGE_TUNE", static_cast<uint32_t>(DAT_MIDI), midi_data()},
      {"STAGE_ART", static_cast<uint32_t>(DAT_FILE),
       nested_datafile_data({{"POINTER", static_cast<uint32_t>(DAT_BITMAP), bitmap_data(pointer)},
                             {"CREDITS", static_cast<uint32_t>(DAT_DATA), text_data("GRIMLOT")}})},
      {"MARKER_RLE", static_cast<uint32_t>(DAT_RLE_SPRITE), rle_sprite_at(marker, 8)},
      {"MARKER_RLE_16", static_cast<uint32_t>(DAT_RLE_SPRITE), rle_sprite_at(marker, 16)},
      {"MARKER_RLE_32", static_cast<uint32_t>(DAT_RLE_SPRITE), rle_sprite_at(marker, -32)},
      {"POINTER_COMPILED", static_cast<uint32_t>(DAT_C_SPRITE), bitmap_data(pointer)},
      {"POINTER_MODE_X", static_cast<uint32_t>(DAT_XC_SPRITE), bitmap_data(pointer)},
      {"MARKER_16", static_cast<uint32_t>(DAT_BITMAP), bitmap_at(marker, 16)},
      {"MARKER_32", static_cast<uint32_t>(DAT_BITMAP), bitmap_at(marker, 32)},
      {"MARKER_32_ALPHA", static_cast<uint32_t>(DAT_BITMAP), bitmap_at(marker, -32)},
      {"FIXED_FONT", static_cast<uint32_t>(DAT_FONT), fixed_font_data()},
      {"PROPORTIONAL_FONT", static_cast<uint32_t>(DAT_FONT), proportional_font_data()},
      {"MONO_FONT", static_cast<uint32_t>(DAT_FONT), mono_font_data()},
      {"LEVEL_NOTES", static_cast<uint32_t>(DAT_DATA), text_data("STAGE ONE: THE DOCKS")},
      {"INTRO", static_cast<uint32_t>(DAT_FLI), text_data("FLIC")},
      {"GAME_TABLE", static_cast<uint32_t>(DAT_ID('G', 'T', 'B', 'L')), text_data("WAVES")},
  };
}

}  // namespace grimlot::demo
