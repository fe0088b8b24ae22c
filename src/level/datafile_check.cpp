#include "level/datafile_check.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace grimlot {
namespace {

// No datafile the editor needs comes near this; a longer one is refused
// rather than read into memory.
constexpr long MAX_DATAFILE_BYTES = 64L << 20;
// What Allegro's loader may allocate for the objects: a few fields can ask
// for far more memory than the file holds (a bitmap of no width is a line
// pointer a row), and past this the file is taken for damage.
constexpr uint64_t MAX_LOADED_BYTES = 256ULL << 20;
constexpr uint64_t MAX_BYTES_PER_PIXEL = 4;
constexpr uint64_t LINE_POINTER_BYTES = 8;
constexpr long READ_CHUNK_BYTES = 16384;
// Objects nest in FILE objects; deeper than this is taken for damage.
constexpr int MAX_NESTING = 8;
// The glyphs of the two older font layouts, from the space on.
constexpr uint32_t OLD_FONT_GLYPHS = 224;
constexpr uint32_t UNICODE_CHARACTERS = 0x110000;
constexpr uint64_t PROPORTIONAL_FILL_WIDTH = 8;
constexpr int MIDI_TRACK_COUNT = 32;
// Where a line of an RLE sprite's runs ends, as its loader reads it at 15
// and 16 bits, and at 24 and 32.
constexpr uint32_t RLE_LINE_END_16 = 0xF81F;
constexpr uint32_t RLE_LINE_END_32 = 0xFF00FF;

using Bytes = std::vector<uint8_t>;

// The bytes of one object, how far the loader has read them, and what it
// has allocated for the whole file so far.
struct Cursor {
  const Bytes& b;
  size_t at;
  size_t end;
  uint64_t* loaded;
};

// `bytes` more allocated by the loader, within MAX_LOADED_BYTES.
int allocate(Cursor* c, uint64_t bytes) {
  if (bytes > MAX_LOADED_BYTES - *c->loaded) return 0;
  *c->loaded += bytes;
  return 1;
}

// The memory of a bitmap Allegro makes, at most.
int allocate_bitmap(Cursor* c, uint64_t w, uint64_t h) {
  return allocate(c, h * LINE_POINTER_BYTES + w * h * MAX_BYTES_PER_PIXEL);
}

// Datafile numbers are big-endian, as Allegro's pack_mgetw and pack_mgetl
// read them; an RLE sprite's runs are little-endian (pack_igetw,
// pack_igetl). Each returns 0 when the object ends first.
int take(Cursor* c, int bytes, int big_endian, uint32_t* out) {
  if (c->end - c->at < static_cast<size_t>(bytes)) return 0;
  *out = 0;
  for (int i = 0; i < bytes; i++) {
    const uint32_t byte = c->b[c->at + (big_endian ? i : bytes - 1 - i)];
    *out = *out << 8 | byte;
  }
  c->at += bytes;
  return 1;
}

int take8(Cursor* c, uint32_t* out) { return take(c, 1, 1, out); }
int take16(Cursor* c, uint32_t* out) { return take(c, 2, 1, out); }
int take32(Cursor* c, uint32_t* out) { return take(c, 4, 1, out); }

// `count` bytes more, within the object.
int skip(Cursor* c, uint64_t count) {
  if (count > c->end - c->at) return 0;
  c->at += static_cast<size_t>(count);
  return 1;
}

// The bytes one pixel takes in the file, as Allegro's loader reads a
// bitmap whose depth field is `bits` (negative: with an alpha byte); 0 for
// a depth it cannot make a bitmap of, where it fails half-way.
int stored_pixel_bytes(int bits) {
  const int alpha = bits < 0;
  const int depth = alpha ? -bits : bits;
  if (depth == 8) return 1;
  if (depth == 15 || depth == 16) return 2;
  if (depth == 24 || depth == 32) return 3 + alpha;
  return 0;
}

// A bitmap after its depth field: its width and height, then every pixel.
// Compiled sprites are stored the same way.
int pixels_fit(Cursor* c, int bits) {
  uint32_t w = 0, h = 0;
  const int bytes_per_pixel = stored_pixel_bytes(bits);
  return bytes_per_pixel > 0 && take16(c, &w) && take16(c, &h) && allocate_bitmap(c, w, h) &&
         skip(c, uint64_t{w} * h * bytes_per_pixel);
}

int bitmap_fits(Cursor* c) {
  uint32_t bits = 0;
  return take16(c, &bits) && pixels_fit(c, static_cast<int16_t>(bits));
}

// The newer font layout: ranges of characters, each its depth (1 or 255
// for one bit a pixel, 0 for 8 bits, else the colour depth of its glyphs'
// bitmaps), its first and last character, and for each character its
// width, height and pixels. The loader makes every glyph of a range at
// once, so a range may hold no more characters than Unicode has. It gives
// the font the drawing of its last range, so every range must be of one
// kind, and a font of no range has none.
int font_ranges_fit(Cursor* c) {
  uint32_t ranges = 0;
  if (!take16(c, &ranges) || ranges == 0) return 0;
  int first_mono = -1;
  for (uint32_t r = 0; r < ranges; r++) {
    uint32_t depth = 0, first = 0, last = 0;
    if (!take8(c, &depth) || !take32(c, &first) || !take32(c, &last)) return 0;
    const int mono = depth == 1 || depth == 255;
    const int pixel_bytes = depth == 0 ? 1 : stored_pixel_bytes(static_cast<int>(depth));
    if ((!mono && pixel_bytes == 0) || (first_mono >= 0 && mono != first_mono)) return 0;
    first_mono = mono;
    if (last < first || last - first >= UNICODE_CHARACTERS) return 0;
    for (uint64_t ch = first; ch <= last; ch++) {
      uint32_t w = 0, h = 0;
      if (!take16(c, &w) || !take16(c, &h) || (!mono && !allocate_bitmap(c, w, h))) return 0;
      if (!skip(c, mono ? uint64_t{(w + 7) / 8} * h : uint64_t{w} * h * pixel_bytes)) return 0;
    }
  }
  return 1;
}

// A font as Allegro's loader reads it, by its first field: a positive
// glyph height for the oldest layout (224 glyphs, a byte a row), a
// negative one for the proportional layout (up to 224 8-bit bitmaps, to
// the object's end, the glyphs it lacks made 8 pixels wide and as high as
// the highest), 0 for ranges.
int font_fits(Cursor* c) {
  uint32_t field = 0;
  if (!take16(c, &field)) return 0;
  const int height = static_cast<int16_t>(field);
  if (height > 0) return skip(c, uint64_t{OLD_FONT_GLYPHS} * height);
  if (height == 0) return font_ranges_fit(c);
  uint32_t glyph = 0;
  uint32_t highest = 0;
  for (; glyph < OLD_FONT_GLYPHS && c->at < c->end; glyph++) {
    Cursor glyph_size = *c;  // read ahead, for the height
    uint32_t w = 0, h = 0;
    if (!take16(&glyph_size, &w) || !take16(&glyph_size, &h) || !pixels_fit(c, 8)) return 0;
    highest = std::max(highest, h);
  }
  return allocate(c, uint64_t{OLD_FONT_GLYPHS - glyph} * highest * (LINE_POINTER_BYTES + PROPORTIONAL_FILL_WIDTH));
}

// A sample: its bits (negative: stereo), its frequency and its length in
// samples, then the samples, a byte each at 8 bits and two at any other.
int sample_fits(Cursor* c) {
  uint32_t bits = 0, freq = 0, len = 0;
  if (!take16(c, &bits) || !take16(c, &freq) || !take32(c, &len)) return 0;
  const int signed_bits = static_cast<int16_t>(bits);
  const int channels = signed_bits < 0 ? 2 : 1;
  const int sample_bytes = signed_bits == 8 || signed_bits == -8 ? 1 : 2;
  return skip(c, uint64_t{len} * channels * sample_bytes);
}

// A MIDI tune: its divisions, then each track's length and bytes; a track
// of no positive length holds none.
int midi_fits(Cursor* c) {
  uint32_t divisions = 0;
  if (!take16(c, &divisions)) return 0;
  for (int track = 0; track < MIDI_TRACK_COUNT; track++) {
    uint32_t len = 0;
    if (!take32(c, &len)) return 0;
    if (static_cast<int32_t>(len) > 0 && !skip(c, len)) return 0;
  }
  return 1;
}

// The runs of `lines` lines of an RLE sprite at 15 to 32 bits, as the
// loader copies them into the `size` bytes it allocated, a count or a
// pixel a unit of `unit_bytes`: each line counts (negative: a skip,
// positive: that many pixels of `pixel_bytes` follow) up to its end
// marker. The loader neither stops at the object's end nor at its
// allocation, so both are checked here; and it allocates what the size
// says, which must be the runs' own.
int rle_runs_fit(Cursor* c, uint32_t lines, int unit_bytes, int pixel_bytes, uint32_t size) {
  const uint32_t line_end = unit_bytes == 2 ? RLE_LINE_END_16 : RLE_LINE_END_32;
  uint64_t units = 0;
  for (uint32_t y = 0; y < lines; y++) {
    uint32_t count = 0;
    while (take(c, unit_bytes, 0, &count) && count != line_end) {
      const int64_t signed_count = unit_bytes == 2 ? int64_t{static_cast<int16_t>(count)} : static_cast<int32_t>(count);
      units++;
      if (signed_count > 0) {
        if (!skip(c, static_cast<uint64_t>(signed_count) * pixel_bytes)) return 0;
        units += static_cast<uint64_t>(signed_count);
      }
    }
    if (count != line_end) return 0;
    units++;
  }
  return units * unit_bytes == size;
}

// An RLE sprite: its depth (negative: with alpha), width, height and the
// size of its runs, then the runs: at 8 bits copied whole, at more read
// run by run. The loader converts a sprite of alpha at a depth other than
// 32 by drawing its runs before it fails; such a sprite is refused.
int rle_sprite_fits(Cursor* c) {
  uint32_t bits = 0, w = 0, h = 0, size = 0;
  if (!take16(c, &bits) || !take16(c, &w) || !take16(c, &h) || !take32(c, &size)) return 0;
  if (static_cast<int32_t>(size) < 0 || !allocate(c, size)) return 0;
  const int signed_bits = static_cast<int16_t>(bits);
  if (signed_bits == 8) return skip(c, size);
  if (signed_bits == 15 || signed_bits == 16) return rle_runs_fit(c, h, 2, 2, size);
  if (signed_bits == 24 || signed_bits == 32 || signed_bits == -32)
    return rle_runs_fit(c, h, 4, stored_pixel_bytes(signed_bits), size);
  return 0;
}

int objects_fit(Cursor* c, int depth);

// An object's content as the loader registered for its kind reads it;
// every kind without a loader (a palette among them) is read as raw
// bytes, all but DAT_END, which sends Allegro's loader through a null
// pointer.
int content_fits(uint32_t type, Cursor* c, int depth) {
  switch (static_cast<int32_t>(type)) {
    case DAT_FILE:
      return objects_fit(c, depth + 1);
    case DAT_BITMAP:
    case DAT_C_SPRITE:
    case DAT_XC_SPRITE:
      return bitmap_fits(c);
    case DAT_FONT:
      return font_fits(c);
    case DAT_SAMPLE:
      return sample_fits(c);
    case DAT_MIDI:
      return midi_fits(c);
    case DAT_RLE_SPRITE:
      return rle_sprite_fits(c);
    case DAT_END:
      return 0;
    default:
      return 1;
  }
}

// The object count, then that many objects, each after its properties,
// all within the cursor's bytes.
int objects_fit(Cursor* c, int depth) {
  uint32_t count = 0;
  if (depth > MAX_NESTING || !take32(c, &count)) return 0;
  for (uint32_t n = 0; n < count;) {
    uint32_t type = 0;
    uint32_t first = 0;
    uint32_t second = 0;
    if (!take32(c, &type) || !take32(c, &first) || !take32(c, &second)) return 0;
    // A property: its id, then its size and bytes.
    if (type == static_cast<uint32_t>(DAT_PROPERTY)) {
      if (!skip(c, second)) return 0;
      continue;
    }
    // An object: its stored size, then its size unpacked, then the stored
    // bytes. An object packed on its own (a negative unpacked size) is
    // refused: its content cannot be walked without unpacking it, and
    // Allegro's loader trusts whatever its unpacking gives.
    const uint32_t stored = first;
    const int32_t unpacked = static_cast<int32_t>(second);
    if (stored > c->end - c->at || unpacked < 0 || static_cast<uint32_t>(unpacked) != stored) return 0;
    Cursor content{c->b, c->at, c->at + stored, c->loaded};
    if (!content_fits(type, &content, depth)) return 0;
    c->at += stored;
    n++;
  }
  return 1;
}

}  // namespace

const char* datafile_problem(const char* path) {
  PACKFILE* f = pack_fopen(path, F_READ_PACKED);
  if (!f) return "CANNOT BE READ";
  Bytes bytes;
  uint8_t chunk[READ_CHUNK_BYTES];
  long got = 0;
  while (static_cast<long>(bytes.size()) <= MAX_DATAFILE_BYTES && (got = pack_fread(chunk, READ_CHUNK_BYTES, f)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  pack_fclose(f);
  uint64_t loaded = 0;
  Cursor file{bytes, 0, bytes.size(), &loaded};
  uint32_t magic = 0;
  if (!take32(&file, &magic) || magic != static_cast<uint32_t>(DAT_MAGIC)) return "CANNOT BE READ";
  if (static_cast<long>(bytes.size()) > MAX_DATAFILE_BYTES) return "IS TOO LARGE";
  return objects_fit(&file, 0) ? nullptr : "IS DAMAGED";
}

}  // namespace grimlot
