/*
 * Draws small pictures from rows of text and packs them, with a colour font, into the bytes of an
 * Allegro datafile. The picture and font encoders return one object's content; put_object wraps it
 * in a name, a kind and its size, and nested_datafile_data strings the wrapped objects together
 * behind a count. encode_datafile sets the magic number before that list, and write_datafile sends
 * the result to disk through Allegro's packfile calls.
 */
#include "demo_assets/datafile.h"

#include <allegro.h>

#include <string>

#include "demo_assets/palette.h"
#include "demo_assets/small_font.h"
#include "level/byte_order.h"

namespace grimlot::demo {

namespace {

// A palette index is the band's number times the band size, plus a shade within the band. The
// offsets 13 here and 15 in WHITE need bands of at least 16 colours, or they would run into the
// next band.
constexpr int FILL = BAND_AMBER * BAND_SIZE + 13;
constexpr int EDGE = BAND_NIGHT * BAND_SIZE;
constexpr int WHITE = BAND_PALE * BAND_SIZE + 15;

// Pictures drawn as text: '#' fill, 'o' edge, '.' clear.
Picture from_rows(const std::vector<std::string>& rows, int fill) {
  // The width comes from the first row alone, so `rows` must not be empty and its rows must be
  // equally long: a short one would shift each pixel after it. marker_left has 11 rows of 12,
  // which makes 132 pixels.
  Picture p{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
  for (const std::string& row : rows) {
    for (char ch : row) p.pixels.push_back(static_cast<uint8_t>(ch == '#' ? fill : ch == 'o' ? EDGE : 0));
  }
  return p;
}

// For "POINTER" this writes 12 bytes of property header, the 7 letters without a terminator, then
// 12 bytes of kind and sizes: 31 bytes before the content.
void put_object(std::vector<uint8_t>& out, const DatafileObject& object) {
  std::string n(object.name);
  append_u32_be(out, DAT_PROPERTY);
  append_u32_be(out, DAT_NAME);
  append_u32_be(out, static_cast<uint32_t>(n.size()));
  out.insert(out.end(), n.begin(), n.end());
  append_u32_be(out, object.type);
  append_u32_be(out, static_cast<uint32_t>(object.data.size()));
  // The format has one field for the stored size and one for the unpacked size; the content is not
  // compressed, so both are the same.
  append_u32_be(out, static_cast<uint32_t>(object.data.size()));
  out.insert(out.end(), object.data.begin(), object.data.end());
}

// One range of colour glyphs (the "8" flag), the newer font layout.
std::vector<uint8_t> font_data() {
  std::vector<uint8_t> data;
  // A zero where the older layouts keep a height or a marker tells Allegro that a count of ranges
  // follows, here 1.
  append_u16_be(data, 0);
  append_u16_be(data, 1);
  data.push_back(8);
  append_u32_be(data, SMALL_FONT_FIRST);
  append_u32_be(data, SMALL_FONT_LAST);
  for (int code = SMALL_FONT_FIRST; code <= SMALL_FONT_LAST; ++code) {
    append_u16_be(data, SMALL_GLYPH_WIDTH);
    append_u16_be(data, SMALL_GLYPH_HEIGHT);
    std::vector<uint8_t> glyph = small_glyph(code);
    data.insert(data.end(), glyph.begin(), glyph.end());
  }
  return data;
}

}  // namespace

// The header takes 6 bytes, so marker_left gives 6 + 132 = 138. `pixels` must hold width times
// height entries, because no length is stored with them.
std::vector<uint8_t> bitmap_data(const Picture& p) {
  std::vector<uint8_t> data;
  append_u16_be(data, 8);
  append_u16_be(data, p.width);
  append_u16_be(data, p.height);
  data.insert(data.end(), p.pixels.begin(), p.pixels.end());
  return data;
}

// The pictures one row a line, as they look.
// clang-format off
Picture marker_left() {
  return from_rows({"....oo......",
                    "...o#o......",
                    "..o##oooooo.",
                    ".o#########o",
                    "o##########o",
                    "o##########o",
                    ".o#########o",
                    "..o##oooooo.",
                    "...o#o......",
                    "....oo......",
                    "............"},
                   FILL);
}

Picture marker_below() {
  return from_rows({"....ooooo......",
                    "....o###o......",
                    "....o###o......",
                    "....o###o......",
                    "....o###o......",
                    "oooo#####oooo..",
                    ".o##########o..",
                    "..o########o...",
                    "...o######o....",
                    "....o####o.....",
                    ".....o##o......",
                    "......oo......."},
                   FILL);
}

Picture mouse_pointer() {
  return from_rows({"o.........",
                    "oo........",
                    "o#o.......",
                    "o##o......",
                    "o###o.....",
                    "o####o....",
                    "o#####o...",
                    "o######o..",
                    "o#######o.",
                    "o####oooo.",
                    "o#o##o....",
                    "oo.o##o...",
                    "o..o##o...",
                    "....o##o..",
                    ".....oo..."},
                   WHITE);
}
// clang-format on

std::vector<uint8_t> nested_datafile_data(const std::vector<DatafileObject>& objects) {
  std::vector<uint8_t> out;
  append_u32_be(out, static_cast<uint32_t>(objects.size()));
  for (const DatafileObject& object : objects) put_object(out, object);
  return out;
}

std::vector<uint8_t> encode_datafile(const std::vector<DatafileObject>& more) {
  // The order is the object's index in the file, so a new object belongs after these four, not
  // between them.
  std::vector<DatafileObject> objects = {{"MARKER_LEFT", DAT_BITMAP, bitmap_data(marker_left())},
                                         {"MARKER_BELOW", DAT_BITMAP, bitmap_data(marker_below())},
                                         {"POINTER", DAT_BITMAP, bitmap_data(mouse_pointer())},
                                         {"CHOOSER_FONT", DAT_FONT, font_data()}};
  objects.insert(objects.end(), more.begin(), more.end());
  std::vector<uint8_t> out;
  append_u32_be(out, DAT_MAGIC);
  const std::vector<uint8_t> body = nested_datafile_data(objects);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

int write_datafile(const char* path, const std::vector<DatafileObject>& more) {
  std::vector<uint8_t> body = encode_datafile(more);
  // This mode stores the bytes uncompressed, and Allegro writes the packfile header itself, which
  // is why the body starts at the datafile magic.
  PACKFILE* f = pack_fopen(path, F_WRITE_NOPACK);
  if (!f) return 0;
  long written = pack_fwrite(body.data(), static_cast<long>(body.size()), f);
  // Read before the close, which frees `f`. Output is buffered, so an error may show only when
  // pack_fclose flushes the rest; the close also runs after a failed write, and all three results
  // count.
  bool failed = pack_ferror(f) != 0;
  bool closed = pack_fclose(f) == 0;
  return written == static_cast<long>(body.size()) && !failed && closed;
}

}  // namespace grimlot::demo
