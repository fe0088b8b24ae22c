// The editor's 8 x 8 bitmap font, cut from "kvfonts1.pcx", and text output
// into a bitmap.
#pragma once

#include <allegro.h>

#include <cstdint>

namespace grimlot {

constexpr int GLYPH_SIZE = 8;
constexpr int GLYPH_COUNT = 92;
constexpr int FIRST_GLYPH_CODE = 32;
constexpr int LAST_GLYPH_CODE = 123;
constexpr int GLYPHS_PER_IMAGE_ROW = 26;
constexpr int FONT_IMAGE_MIN_W = 208;
constexpr int FONT_IMAGE_MIN_H = 32;
constexpr int DESCENDER_DROP = 2;

extern uint8_t font_glyphs[GLYPH_COUNT * GLYPH_SIZE * GLYPH_SIZE];

// nullptr when the font is loaded, else what is wrong with the image.
const char* load_font(const char* file_name);
void cut_glyph(BITMAP* image, int g);
void draw_char(BITMAP* target, int x, int y, int c);
void draw_text(BITMAP* target, int x, int y, const char* text);
void draw_number(BITMAP* target, int x, int y, int n);
void draw_number_padded(BITMAP* target, int x, int y, int n, int width);
void int_to_text(int n, char* buffer);
void int_to_text_padded(int n, char* buffer, int width);
void reverse_text(char* buffer);
// The next line of `text` that fits in `width` characters, upper-cased
// into `line` (at least width + 1 bytes): broken at the last blank that
// fits, or cut inside a word longer than the line. Returns where the rest
// starts, past its blanks.
const char* next_text_line(const char* text, int width, char* line);

}  // namespace grimlot
