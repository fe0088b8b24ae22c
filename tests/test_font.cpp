/*
 * Checks that text lands on the right pixels of the 320 x 200 buffer, that numbers become the
 * right text, and that a font image is either cut into glyphs or refused with the old glyphs kept.
 * The drawing tests swap the real glyphs for solid blocks coloured with their own character code,
 * so that cell_rows can read a drawn cell back as letters. The conversion tests use plain buffers
 * and need no fixture.
 */
#include "draw/font.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "support/fixtures.h"

namespace grimlot {
namespace {

// Has to differ from each glyph colour, or drawn pixels would pass for untouched ones; the solid
// glyphs start at colour 33.
constexpr uint8_t PAPER = 5;  // the buffer before the text is drawn

uint8_t px(int x, int y) { return double_buffer->line[y][x]; }

void fill_buffer(uint8_t colour) {
  for (int y = 0; y < 200; y++) std::memset(double_buffer->line[y], colour, 320);
}

// Every glyph solid in its character code, except a transparent last
// column; the blank is all transparent, as in the font image.
void use_solid_glyphs() {
  // A glyph takes 64 bytes, row after row, and glyph 0 is the space. 'A' is 65, so it is glyph 33
  // and starts at byte 2112.
  for (int g = 0; g < GLYPH_COUNT; g++)
    for (int r = 0; r < 8; r++)
      for (int c = 0; c < 8; c++) font_glyphs[g * 64 + r * 8 + c] = c == 7 || g == 0 ? 0 : static_cast<uint8_t>(g + 32);
}

// The colour of each of the 8 x 10 pixels of a character cell, row by row,
// columns 0..6 only (column 7 is transparent in every glyph).
std::string cell_rows(int x, int y) {
  // Gives one letter for each row, with '.' for an untouched one. The last two rows are there for
  // lowered glyphs: a plain A reads "AAAAAAAA..". Faults come back as text, so that a failed
  // comparison tells what was wrong.
  std::string rows;
  for (int r = 0; r < 10; r++) {
    const uint8_t v = px(x, y + r);
    for (int c = 1; c < 7; c++)
      if (px(x + c, y + r) != v) return "mixed row";
    if (px(x + 7, y + r) != PAPER) return "column 7 written";
    rows += v == PAPER ? '.' : static_cast<char>(v);
  }
  return rows;
}

class Font : public testing::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    use_solid_glyphs();
    fill_buffer(PAPER);
  }
};

TEST_F(Font, TextCellsAdvanceEightPixelsAndBracketStaysEmpty) {
  // The literal is split before C because a hex escape takes in each hex digit that follows, and C
  // is one.
  draw_text(8, 20,
            "A[B|~\x7f\xc1"
            "C");
  EXPECT_EQ(cell_rows(8, 20), "AAAAAAAA..");
  EXPECT_EQ(cell_rows(16, 20), "..........");
  EXPECT_EQ(cell_rows(24, 20), "BBBBBBBB..");
  // The four characters from '|' on draw nothing but still take a cell each, which puts C at 8 + 8
  // * 7 = 64.
  for (int k = 3; k < 7; k++) EXPECT_EQ(cell_rows(8 + 8 * k, 20), "..........") << k;
  EXPECT_EQ(cell_rows(64, 20), "CCCCCCCC..");
  EXPECT_EQ(px(7, 20), PAPER);
}

TEST_F(Font, DescendersAreDrawnTwoPixelsLower) {
  draw_text(0, 10, "jigpqyh");
  // The two rows above the lowered j are not left empty as with g or p: they show the i glyph.
  EXPECT_EQ(cell_rows(0, 10), "iijjjjjjjj");
  EXPECT_EQ(cell_rows(8, 10), "iiiiiiii..");
  EXPECT_EQ(cell_rows(16, 10), "..gggggggg");
  EXPECT_EQ(cell_rows(24, 10), "..pppppppp");
  EXPECT_EQ(cell_rows(32, 10), "..qqqqqqqq");
  EXPECT_EQ(cell_rows(40, 10), "..yyyyyyyy");
  EXPECT_EQ(cell_rows(48, 10), "hhhhhhhh..");
}

TEST_F(Font, GlyphPixelsOfColourZeroLeaveTheBuffer) {
  font_glyphs[('A' - 32) * 64 + 3 * 8 + 2] = 0;
  draw_char(100, 100, 'A');
  EXPECT_EQ(px(102, 103), PAPER);
  EXPECT_EQ(px(103, 103), 'A');
}

TEST_F(Font, NumbersAndPaddedFields) {
  const struct {
    int n;
    int width;  // 0: draw_number
    const char* cells;
  } cases[] = {
      {0, 0, "0"},      {-45, 0, "-45"},  {7, 3, "  7"},  {253, 3, "253"},
      {1234, 3, "234"}, {-12, 4, " -12"}, {-12, 2, "12"}, {5, 1, "5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.n << " width " << c.width);
    // Spaces are transparent, so without a refill the digits of the case before would show through
    // the padding.
    fill_buffer(PAPER);
    if (c.width == 0)
      draw_number(0, 0, c.n);
    else
      draw_number_padded(0, 0, c.n, c.width);
    const int cells = static_cast<int>(std::strlen(c.cells));
    // Looks one cell past the text as well, to show that nothing more was drawn. The first row is
    // enough, since digits and the minus sign are not lowered.
    for (int k = 0; k < cells + 1; k++) {
      const char want = k < cells && c.cells[k] != ' ' ? c.cells[k] : '.';
      EXPECT_EQ(cell_rows(8 * k, 0)[0], want) << "cell " << k;
    }
  }
}

TEST(FontText, DecimalTextIncludingTheExtremes) {
  const struct {
    int n;
    const char* text;
  } cases[] = {{0, "0"}, {-45, "-45"}, {9, "9"}, {10, "10"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
  for (const auto& c : cases) {
    // INT_MIN needs 11 characters and the closing zero, which fills the 12 bytes exactly.
    char buffer[12];
    std::memset(buffer, 'x', sizeof buffer);
    int_to_text(c.n, buffer);
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST(FontText, PaddedTextIsExactlyTheWidthClampedToTheBuffer) {
  const struct {
    int n;
    int width;
    const char* text;
  } cases[] = {
      {7, 3, "  7"},
      {1234, 3, "234"},
      {-5, 3, " -5"},
      {INT_MIN, 11, "-2147483648"},
      {INT_MIN, 10, "2147483648"},
      {42, 0, "2"},
      {42, -7, "2"},
      {42, 12, "         42"},
      {42, 1000, "         42"},
  };
  // Widths are held to 1..11: 0 and -7 give one digit, 12 and 1000 give eleven characters. A
  // number too long loses its left end, so INT_MIN at width 10 loses its minus sign.
  for (const auto& c : cases) {
    char buffer[13];
    std::memset(buffer, 'x', sizeof buffer);
    int_to_text_padded(c.n, buffer, c.width);
    EXPECT_STREQ(buffer, c.text) << c.n << " width " << c.width;
    EXPECT_EQ(buffer[12], 'x') << "wrote past the 12-byte number buffer";
  }
}

TEST(FontText, ReverseTextMeetsInTheMiddle) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"", ""}, {"a", "a"}, {"ab", "ba"}, {"abc", "cba"}, {"abcd", "dcba"}};
  // Lengths 0 and 1 leave nothing to swap, and an odd length leaves its middle character in place.
  for (const auto& c : cases) {
    char buffer[8];
    std::strcpy(buffer, c.in);
    reverse_text(buffer);
    EXPECT_STREQ(buffer, c.out);
  }
}

// Pixels that would fall outside the 320 x 200 buffer are skipped; the
// rest of the glyph is drawn.
TEST_F(Font, GlyphsAreClippedAtTheBufferEdges) {
  draw_text(312, 196, "AB");  // B lies wholly right of the buffer
  draw_text(0, 192, "g");     // lowered past the bottom row
  // Covers columns -4..2 and rows -5..2 once the transparent column is left out, so 3 x 3 pixels
  // are visible.
  draw_char(-4, -5, 'C');
  draw_char(400, 50, 'D');
  draw_char(50, -30, 'E');
  // Counting over the whole buffer also catches pixels that wrapped into the next row, which a
  // look at the expected spots would miss.
  int changed = 0;
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++) changed += px(x, y) != PAPER;
  // A: 7 columns x 4 rows; g: 7 x 6 (rows 194..199); C: 3 x 3.
  EXPECT_EQ(changed, 7 * 4 + 7 * 6 + 3 * 3);
  EXPECT_EQ(px(318, 199), 'A');
  EXPECT_EQ(px(6, 199), 'g');
  EXPECT_EQ(px(6, 193), PAPER);
  EXPECT_EQ(px(2, 2), 'C');
}

// A 208 x 32 image whose pixel at (column x, row y) is x / 8 + 26 * (y / 8)
// + 1 in the top-left pixel of each cell and (x + y) % 7 elsewhere.
BITMAP* make_font_image(int w, int h) {
  // The caller owns the bitmap and destroys it.
  BITMAP* image = create_bitmap_ex(8, w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      image->line[y][x] = static_cast<uint8_t>(x % 8 == 0 && y % 8 == 0 ? x / 8 + 26 * (y / 8) + 1 : (x + y) % 7);
  return image;
}

TEST_F(Font, LoadFontCutsTwentySixGlyphsPerImageRow) {
  testing::ScratchDir dir;
  PALETTE palette;
  for (int i = 0; i < 256; i++) palette[i] = RGB{static_cast<unsigned char>(i / 4), 0, 0, 0};
  BITMAP* image = make_font_image(208, 32);
  ASSERT_EQ(save_pcx("kvfonts1.pcx", image, palette), 0);
  EXPECT_EQ(load_font("kvfonts1.pcx"), nullptr);
  for (int g = 0; g < GLYPH_COUNT; g++) {
    EXPECT_EQ(font_glyphs[g * 64], g + 1) << g;
    // Glyph 27 is the second cell of the second row, so its pixel (5, 3) is at x 13, y 11 of the
    // image. Unequal offsets catch a cut that swaps rows and columns.
    const int x = g % 26 * 8 + 5;
    const int y = g / 26 * 8 + 3;
    EXPECT_EQ(font_glyphs[g * 64 + 3 * 8 + 5], image->line[y][x]) << g;
  }
  destroy_bitmap(image);
}

TEST_F(Font, RefusedFontImageKeepsTheGlyphs) {
  testing::ScratchDir dir;
  PALETTE palette{};
  // Each size is one pixel short in one direction only, so both limits are tested apart.
  for (const auto& size : {std::pair{207, 32}, std::pair{208, 31}}) {
    BITMAP* image = make_font_image(size.first, size.second);
    ASSERT_EQ(save_pcx("SMALL.PCX", image, palette), 0);
    destroy_bitmap(image);
    const char* problem = load_font("SMALL.PCX");
    ASSERT_NE(problem, nullptr);
    EXPECT_STREQ(problem, "IS SMALLER THAN 208 X 32");
    // The solid A from SetUp is still there, so no part of the refused image was copied.
    EXPECT_EQ(font_glyphs[('A' - 32) * 64], 'A');
  }
  const char* problem = load_font("NOFONT.PCX");
  ASSERT_NE(problem, nullptr);
  EXPECT_STREQ(problem, "NOT FOUND");
  EXPECT_EQ(font_glyphs[('A' - 32) * 64], 'A');
}

}  // namespace
}  // namespace grimlot
