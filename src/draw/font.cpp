#include "draw/font.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "draw/masked_square.h"
#include "level/file_names.h"
#include "level/tileset.h"

namespace grimlot {

uint8_t font_glyphs[GLYPH_COUNT * GLYPH_SIZE * GLYPH_SIZE];

namespace {

constexpr int GLYPH_BYTES = GLYPH_SIZE * GLYPH_SIZE;
// A minus sign, the ten digits of the longest int and the terminator.
constexpr int NUMBER_TEXT_BYTES = 12;
constexpr int MAX_FIELD_WIDTH = NUMBER_TEXT_BYTES - 1;
constexpr const char* FONT_TOO_SMALL = "IS SMALLER THAN 208 X 32";

char number_text[NUMBER_TEXT_BYTES];

// The digits of n, least significant first, then the minus sign; returns
// the length. The magnitude is taken in 64 bits, so the lowest int has one.
int write_reversed_digits(int n, char* buffer) {
  int64_t m = n < 0 ? -static_cast<int64_t>(n) : n;
  int length = 0;
  do {
    buffer[length++] = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (n < 0) buffer[length++] = '-';
  return length;
}

}  // namespace

const char* load_font(const char* file_name) {
  PALETTE scratch_palette;
  const char* problem = nullptr;
  BITMAP* image = load_image(file_name, scratch_palette, &problem);
  if (!image) return problem;
  // The glyph cells of the last codes lie at the image's right and bottom
  // edges; a smaller image would be read outside its rows.
  if (image->w < FONT_IMAGE_MIN_W || image->h < FONT_IMAGE_MIN_H) {
    destroy_bitmap(image);
    return FONT_TOO_SMALL;
  }
  for (int g = 0; g < GLYPH_COUNT; g++) cut_glyph(image, g);
  destroy_bitmap(image);
  return nullptr;
}

void cut_glyph(BITMAP* image, int g) {
  const int top = g / GLYPHS_PER_IMAGE_ROW * GLYPH_SIZE;
  const int left = g % GLYPHS_PER_IMAGE_ROW * GLYPH_SIZE;
  for (int r = 0; r < GLYPH_SIZE; r++)
    for (int c = 0; c < GLYPH_SIZE; c++)
      font_glyphs[g * GLYPH_BYTES + r * GLYPH_SIZE + c] = image->line[top + r][left + c];
}

// Glyph pixels that would fall outside the buffer are skipped, so a text
// too long for its row or a lowered glyph on the bottom row loses only the
// part that does not fit.
void draw_char(BITMAP* target, int x, int y, int c) {
  if (c < FIRST_GLYPH_CODE || c > LAST_GLYPH_CODE) return;
  draw_masked_square(target, &font_glyphs[(c - FIRST_GLYPH_CODE) * GLYPH_BYTES], GLYPH_SIZE, x, y);
}

void draw_text(BITMAP* target, int x, int y, const char* text) {
  for (int k = 0; text[k] != '\0'; k++) {
    const int cx = x + GLYPH_SIZE * k;
    const int c = static_cast<unsigned char>(text[k]);
    switch (c) {
      case '[': break;
      case 'g':
      case 'p':
      case 'q':
      case 'y': draw_char(target, cx, y + DESCENDER_DROP, c); break;
      case 'j':
        draw_char(target, cx, y, 'i');
        draw_char(target, cx, y + DESCENDER_DROP, 'j');
        break;
      default: draw_char(target, cx, y, c); break;
    }
  }
}

void draw_number(BITMAP* target, int x, int y, int n) {
  int_to_text(n, number_text);
  draw_text(target, x, y, number_text);
}

void draw_number_padded(BITMAP* target, int x, int y, int n, int width) {
  int_to_text_padded(n, number_text, width);
  draw_text(target, x, y, number_text);
}

void int_to_text(int n, char* buffer) {
  buffer[write_reversed_digits(n, buffer)] = '\0';
  reverse_text(buffer);
}

// A width outside 1..11 is taken as the nearest of the two: the field must
// fit the 12-byte number buffer and hold at least one digit.
void int_to_text_padded(int n, char* buffer, int width) {
  width = std::clamp(width, 1, MAX_FIELD_WIDTH);
  int length = write_reversed_digits(n, buffer);
  while (length < width) buffer[length++] = ' ';
  buffer[width] = '\0';
  reverse_text(buffer);
}

void reverse_text(char* buffer) {
  int length = 0;
  while (buffer[length] != '\0') length++;
  for (int front = 0, back = length - 1; front < back; front++, back--) std::swap(buffer[front], buffer[back]);
}

const char* next_text_line(const char* text, int width, char* line) {
  int n = static_cast<int>(std::strlen(text));
  if (n > width) {
    n = width;
    while (n > 0 && text[n] != ' ') n--;
    if (n == 0) n = width;
  }
  for (int i = 0; i < n; i++) line[i] = ascii_upper(text[i]);
  line[n] = '\0';
  text += n;
  while (*text == ' ') text++;
  return text;
}

}  // namespace grimlot
