// The change picture: the stretches of the level that changed, A above B,
// drawn by the strip drawing, with the changed cells outlined and the
// trigger points and things that changed marked.
#include "map_tool/engine/change_picture.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "draw/font.h"
#include "map_tool/engine/map_diff.h"
#include "platform/frame.h"

namespace grimlot::map_tool {
namespace {

constexpr int MARGIN_BLOCKS = 3;  // shown on each side of a change
// Stretches fewer blocks apart than this are drawn as one.
constexpr int JOIN_BLOCKS = 10;
constexpr int GUTTER = 16;      // left of the panels, for the letters A and B
constexpr int TEXT_LEFT = 4;    // the header's text and the letters
constexpr int LINE_PITCH = 12;  // a line of the font with its lowered glyphs
constexpr int HEADER_TOP = 4;
constexpr int SEPARATOR = 2;     // rows between A and B
constexpr int PANEL_GAP = 10;    // rows below a panel's B
constexpr int PANEL_SPACE = 16;  // columns between panels side by side
constexpr int BAND_HEIGHT = LINE_PITCH + FRAME_H + SEPARATOR + FRAME_H + PANEL_GAP;
constexpr int CUT_MARK_WIDTH = 8;
constexpr int CUT_STRIPE = 4;
constexpr int RING_HALF = 5;  // a thing's ring: 11 x 11 around its place
constexpr int LABEL_PAD = 1;
// Labels stacked to keep apart: a line of the font with its black pad.
constexpr int LABEL_PITCH = LINE_PITCH + LABEL_PAD;
// Colours used by fewer than one pixel in this many do not keep the
// marks' colour away from them.
constexpr int RARE_COLOUR = 1000;
constexpr int BLACK = 0;  // colour 0, black in every picture the tool writes
constexpr int NO_ROW = -1;

struct Mark {
  int x;
  int y;  // the screen row of a thing's place; NO_ROW for a trigger point
  int number;
};

struct Span {
  int first;  // block columns, both included
  int last;
};

struct Changes {
  std::vector<Span> spans;
  std::vector<Mark> marks[2];  // in A, in B
  int cells;
  int trigger_points[3];  // added, removed, changed
  int things[3];
  const char* whole;  // why the whole level changed, or null
};

enum ChangeKind { ADDED, REMOVED, CHANGED };

int level_columns(const Level& a, const Level& b) { return std::max(1, std::max(a.length, b.length)); }

int column_of(int x, int columns) { return std::clamp(x / BLOCK_SIZE, 0, columns - 1); }

bool names_differ(const char* a, const char* b) { return std::strncmp(a, b, NAME_BYTES) != 0; }

// A change that shows in every column: other rows, another tile set, the
// background shown or moved otherwise.
const char* whole_level_change(const Level& a, const Level& b) {
  if (a.rows != b.rows) return "the rows changed";
  if (names_differ(a.tile_set_name, b.tile_set_name)) return "the tile set changed";
  if (a.transparency != b.transparency) return "the transparency changed";
  const bool background_shown = a.transparency != 0;
  if (background_shown && names_differ(a.background_name, b.background_name)) return "the background changed";
  if (background_shown && a.scroll_rate != b.scroll_rate) return "the background's scroll rate changed";
  return nullptr;
}

bool cell_differs(const Level& a, const Level& b, int row, int column) {
  return a.tiles[row * a.length + column] != b.tiles[row * b.length + column];
}

void find_cell_changes(const Level& a, const Level& b, Changes& c) {
  const int rows = std::min(a.rows, b.rows);
  const int length = std::min(a.length, b.length);
  std::vector<uint8_t> changed(static_cast<size_t>(std::max(length, 0)), 0);
  for (int r = 0; r < rows; r++)
    for (int col = 0; col < length; col++)
      if (cell_differs(a, b, r, col)) {
        changed[col] = 1;
        c.cells++;
      }
  for (int col = 0; col < length;) {
    if (!changed[col]) {
      col++;
      continue;
    }
    const int first = col;
    while (col < length && changed[col]) col++;
    c.spans.push_back({first, col - 1});
  }
  if (a.length != b.length) c.spans.push_back({length, std::max(a.length, b.length) - 1});
}

// A trigger point's x, and with the waves shown each enemy's.
void add_trigger_point(const TriggerPoint& tp, int number, int side, int waves, int columns, Changes& c) {
  c.marks[side].push_back({tp.x, NO_ROW, number});
  c.spans.push_back({column_of(tp.x, columns), column_of(tp.x, columns)});
  if (waves)
    for (int e = 0; e < tp.enemy_count && e < ENEMY_SLOTS; e++) {
      const int column = column_of(tp.x + tp.enemies[e].x, columns);
      c.spans.push_back({column, column});
    }
}

void find_trigger_point_changes(const Level& a, const Level& b, int waves, Changes& c) {
  const int columns = level_columns(a, b);
  int match[TRIGGER_POINT_SLOTS];
  match_trigger_points(a, b, match);
  bool b_matched[TRIGGER_POINT_SLOTS] = {};
  for (int i = 0; i < TRIGGER_POINT_SLOTS; i++) {
    const TriggerPoint& p = a.trigger_points[i];
    if (p.x == FREE_TRIGGER_X) continue;
    const int j = match[i];
    if (j >= 0) b_matched[j] = true;
    // The same wave at the same x is no change, though a deletion before it
    // gave it another number.
    if (j >= 0 && same_wave(p, b.trigger_points[j]) && p.x == b.trigger_points[j].x) continue;
    add_trigger_point(p, i, 0, waves, columns, c);
    if (j >= 0) add_trigger_point(b.trigger_points[j], j, 1, waves, columns, c);
    c.trigger_points[j >= 0 ? CHANGED : REMOVED]++;
  }
  for (int j = 0; j < TRIGGER_POINT_SLOTS; j++)
    if (b.trigger_points[j].x != FREE_TRIGGER_X && !b_matched[j]) {
      add_trigger_point(b.trigger_points[j], j, 1, waves, columns, c);
      c.trigger_points[ADDED]++;
    }
}

void add_thing(const Thing& t, int number, int side, int columns, Changes& c) {
  c.marks[side].push_back({t.x, t.y + t.z, number});
  c.spans.push_back({column_of(t.x, columns), column_of(t.x, columns)});
}

void find_thing_changes(const Level& a, const Level& b, Changes& c) {
  const int columns = level_columns(a, b);
  int match[THING_SLOTS];
  const bool reordered = match_things(a, b, match);
  bool b_matched[THING_SLOTS] = {};
  for (int i = 0; i < a.thing_count; i++) {
    const int j = match[i];
    if (j >= 0) b_matched[j] = true;
    if (j >= 0 && same_thing(a.things[i], b.things[j]) && !(reordered && j != i)) continue;
    add_thing(a.things[i], i, 0, columns, c);
    if (j >= 0) add_thing(b.things[j], j, 1, columns, c);
    c.things[j >= 0 ? CHANGED : REMOVED]++;
  }
  for (int j = 0; j < b.thing_count; j++)
    if (!b_matched[j]) {
      add_thing(b.things[j], j, 1, columns, c);
      c.things[ADDED]++;
    }
}

// The spans widened by the margin and joined where they come close.
std::vector<Span> stretches_of(std::vector<Span> spans, int columns) {
  std::sort(spans.begin(), spans.end(), [](const Span& x, const Span& y) { return x.first < y.first; });
  std::vector<Span> out;
  for (const Span& s : spans) {
    const Span wide{std::max(0, s.first - MARGIN_BLOCKS), std::min(columns - 1, s.last + MARGIN_BLOCKS)};
    if (!out.empty() && wide.first <= out.back().last + JOIN_BLOCKS)
      out.back().last = std::max(out.back().last, wide.last);
    else
      out.push_back(wide);
  }
  return out;
}

Changes find_changes(const Level& a, const Level& b, int waves) {
  Changes c{};
  const int columns = level_columns(a, b);
  find_cell_changes(a, b, c);
  find_trigger_point_changes(a, b, waves, c);
  find_thing_changes(a, b, c);
  c.whole = whole_level_change(a, b);
  if (c.whole) c.spans.push_back({0, columns - 1});
  c.spans = stretches_of(c.spans, columns);
  return c;
}

std::string plural(int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

std::string range_words(int first, int last) {
  return std::to_string(first) + (last > first ? "-" + std::to_string(last) : "");
}

// "trigger points: 1 added, 2 changed", or "" when none changed.
std::string record_words(const char* what, const int counts[3]) {
  const char* kinds[3] = {"added", "removed", "changed"};
  std::string words;
  for (int k = 0; k < 3; k++)
    if (counts[k] > 0) words += (words.empty() ? "" : ", ") + std::to_string(counts[k]) + " " + kinds[k];
  return words.empty() ? "" : "; " + std::string(what) + ": " + words;
}

std::string legend(const Changes& c) {
  std::string text = "A above, B below.";
  if (c.spans.empty()) return text + " Nothing along the level changed.";
  text += " Columns ";
  for (size_t i = 0; i < c.spans.size(); i++) text += (i ? ", " : "") + range_words(c.spans[i].first, c.spans[i].last);
  if (c.whole) text += std::string(" (the whole level: ") + c.whole + ")";
  text += ": " + plural(c.cells, "cell") + " changed";
  text += record_words("trigger points", c.trigger_points);
  text += record_words("things", c.things);
  return text + ".";
}

// Words at spaces into lines of at most `chars` characters; a longer word
// is broken.
std::vector<std::string> wrapped(const std::string& text, size_t chars) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    const size_t room = line.empty() ? chars : chars - std::min(chars, line.size() + 1);
    if (word.size() > room && !line.empty()) {
      lines.push_back(line);
      line.clear();
    }
    while (word.size() > chars) {
      lines.push_back(word.substr(0, chars));
      word.erase(0, chars);
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

int text_width(const std::string& text) { return TEXT_LEFT * 2 + GLYPH_SIZE * static_cast<int>(text.size()); }

std::string panel_label(const Panel& p) {
  const int first = p.from / BLOCK_SIZE;
  std::string label = "columns " + range_words(first, (p.from + p.full_width) / BLOCK_SIZE - 1);
  if (p.width < p.full_width)
    label += ", cut after column " + std::to_string((p.from + p.width - 1) / BLOCK_SIZE) +
             " (--max-width): the rest is not drawn";
  return label;
}

int panel_room(const Panel& p) { return std::max(p.width, text_width(panel_label(p)) - TEXT_LEFT); }

// The panels' places, the header's lines and the picture's size.
void lay_out(const Level& a, const Level& b, const Changes& c, int max_width, ChangePicture& out) {
  const int allowed = max_width - GUTTER;
  int widest = 0;
  for (const Span& s : c.spans) {
    const int full = (s.last - s.first + 1) * BLOCK_SIZE;
    out.panels.push_back({s.first * BLOCK_SIZE, std::min(full, allowed), full, 0, 0, 0});
    widest = std::max(widest, GUTTER + std::min(panel_room(out.panels.back()), allowed));
  }
  std::vector<std::string> lines{legend(c)};
  for (const std::string& line : header_change_lines(a, b)) lines.push_back(line);
  if (lines.size() == 1 && c.spans.empty()) lines.push_back("only data the game does not use changed: see the text");
  for (const std::string& line : lines) widest = std::max(widest, text_width(line));
  out.width = std::clamp(widest, MIN_PICTURE_WIDTH, max_width);
  for (const std::string& line : lines)
    for (const std::string& part : wrapped(line, static_cast<size_t>((out.width - 2 * TEXT_LEFT) / GLYPH_SIZE)))
      out.header.push_back(part);
  int top = HEADER_TOP + static_cast<int>(out.header.size()) * LINE_PITCH;
  int x = GUTTER;
  for (Panel& p : out.panels) {
    if (x > GUTTER && x + panel_room(p) > out.width) {
      x = GUTTER;
      top += BAND_HEIGHT;
    }
    p.left = x;
    p.top_a = top + LINE_PITCH;
    p.top_b = p.top_a + FRAME_H + SEPARATOR;
    x += panel_room(p) + PANEL_SPACE;
  }
  out.height = top + (out.panels.empty() ? 0 : BAND_HEIGHT);
}

// What B needs that A's files do not give.
bool needs_own_files(const Level& a, const Level& b, int waves) {
  const bool a_sprites = waves || a.thing_count > 0;
  const bool b_sprites = waves || b.thing_count > 0;
  return names_differ(a.tile_set_name, b.tile_set_name) || names_differ(a.background_name, b.background_name) ||
         a.transparency != b.transparency || (b_sprites && !a_sprites);
}

void draw_panels(BITMAP* picture, const Level& lvl, const ChangePicture& pic, int side, int waves) {
  std::vector<uint8_t> strip;
  for (const Panel& p : pic.panels) {
    render_strip(lvl, Strip{p.from, p.width, 1, waves}, strip);
    const int top = side == 0 ? p.top_a : p.top_b;
    for (int y = 0; y < FRAME_H; y++)
      std::memcpy(picture->line[top + y] + p.left, &strip[static_cast<size_t>(y) * p.width],
                  static_cast<size_t>(p.width));
  }
}

int distance(const RGB& x, const RGB& y) {
  const int r = x.r - y.r;
  const int g = x.g - y.g;
  const int b = x.b - y.b;
  return r * r + g * g + b * b;
}

// A's pixels in B's palette: each colour as the nearest of B's.
void take_to_palette(BITMAP* picture, const ChangePicture& pic, const RGB* from, const RGB* to) {
  uint8_t nearest[PAL_SIZE];
  nearest[BLACK] = BLACK;
  for (int k = 1; k < PAL_SIZE; k++) {
    int best = 1;
    for (int m = 2; m < PAL_SIZE; m++)
      if (distance(from[k], to[m]) < distance(from[k], to[best])) best = m;
    nearest[k] = static_cast<uint8_t>(best);
  }
  for (const Panel& p : pic.panels)
    for (int y = 0; y < FRAME_H; y++) {
      uint8_t* row = picture->line[p.top_a + y] + p.left;
      for (int x = 0; x < p.width; x++) row[x] = nearest[row[x]];
    }
}

// The colour farthest from every colour the pictures use, so that the
// marks stand out on A and on B alike.
int mark_colour(BITMAP* picture, const ChangePicture& pic) {
  long count[PAL_SIZE] = {};
  long total = 0;
  for (const Panel& p : pic.panels)
    for (int top : {p.top_a, p.top_b})
      for (int y = 0; y < FRAME_H; y++) {
        const uint8_t* row = picture->line[top + y] + p.left;
        for (int x = 0; x < p.width; x++) count[row[x]]++;
        total += p.width;
      }
  RGB colours[PAL_SIZE];
  std::memcpy(colours, pic.palette, sizeof colours);
  colours[BLACK] = RGB{0, 0, 0, 0};
  int best = 1;
  int best_distance = -1;
  for (int k = 1; k < PAL_SIZE; k++) {
    int nearest = INT_MAX;
    for (int m = 0; m < PAL_SIZE; m++)
      if (count[m] > 0 && count[m] * RARE_COLOUR >= total)
        nearest = std::min(nearest, distance(colours[k], colours[m]));
    if (nearest > best_distance) {
      best = k;
      best_distance = nearest;
    }
  }
  return best;
}

// A ring of the mark colour with a black ring inside it, clipped to the
// picture's clip rectangle: it shows on light and dark pixels alike.
void ring(BITMAP* picture, int x0, int y0, int x1, int y1, int colour) {
  rect(picture, x0, y0, x1, y1, colour);
  rect(picture, x0 + 1, y0 + 1, x1 - 1, y1 - 1, BLACK);
}

struct Box {
  int x0, y0, x1, y1;  // both corners included
};

bool overlap(const Box& a, const Box& b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; }

// Text on black right of x, or left of `x_before` where the panel has no
// room on the right, kept inside the panel's columns, and a line lower
// (from the top again past the panel's foot) wherever it would cover a
// label already drawn.
void label(BITMAP* picture, const Panel& p, int top, int x, int x_before, int y, const std::string& text,
           std::vector<Box>& drawn) {
  const int w = GLYPH_SIZE * static_cast<int>(text.size());
  if (x + w > p.left + p.width) x = x_before - w;
  x = std::max(p.left, std::min(x, p.left + p.width - w));
  const int lines = std::max(1, (FRAME_H - 2 * LABEL_PAD) / LABEL_PITCH);
  const int first_line = std::clamp((y - top - 2 * LABEL_PAD) / LABEL_PITCH, 0, lines - 1);
  Box box{};
  for (int tried = 0; tried < lines; tried++) {
    const int line = (first_line + tried) % lines;
    const int line_y = tried == 0 ? y : top + 2 * LABEL_PAD + line * LABEL_PITCH;
    box = Box{x - LABEL_PAD, line_y - LABEL_PAD, x + w, line_y + LINE_PITCH - 1};
    if (std::none_of(drawn.begin(), drawn.end(), [&box](const Box& d) { return overlap(box, d); })) break;
  }
  drawn.push_back(box);
  rectfill(picture, box.x0, box.y0, box.x1, box.y1, BLACK);
  draw_text(picture, x, box.y0 + LABEL_PAD, text.c_str());
}

void outline_cells(BITMAP* picture, const Level& a, const Level& b, const Panel& p, int top, int colour) {
  const int rows = std::min(std::min(a.rows, b.rows), (FRAME_H + BLOCK_SIZE - 1) / BLOCK_SIZE);
  const int length = std::min(a.length, b.length);
  const int last = std::min(length - 1, (p.from + p.width - 1) / BLOCK_SIZE);
  for (int col = p.from / BLOCK_SIZE; col <= last; col++)
    for (int r = 0; r < rows; r++)
      if (cell_differs(a, b, r, col)) {
        const int x = p.left + col * BLOCK_SIZE - p.from;
        const int y = top + r * BLOCK_SIZE;
        ring(picture, x, y, x + BLOCK_SIZE - 1, y + BLOCK_SIZE - 1, colour);
      }
}

// The lines and rings first, then every label over them, so that no mark
// crosses another's label.
void mark_records(BITMAP* picture, const std::vector<Mark>& marks, const Panel& p, int top, int colour) {
  for (bool labels : {false, true}) {
    std::vector<Box> drawn;
    for (const Mark& m : marks) {
      const int x = p.left + m.x - p.from;
      if (m.x < p.from || m.x >= p.from + p.width) continue;
      const int y = top + m.y;
      if (m.y == NO_ROW && !labels) {
        vline(picture, x, top, top + FRAME_H - 1, colour);
        vline(picture, x + 1, top, top + FRAME_H - 1, BLACK);
      } else if (m.y == NO_ROW) {
        label(picture, p, top, x + 3, x - 1, top + 2, "trigger #" + std::to_string(m.number), drawn);
      } else if (!labels) {
        ring(picture, x - RING_HALF, y - RING_HALF, x + RING_HALF, y + RING_HALF, colour);
      } else {
        label(picture, p, top, x + RING_HALF + 3, x - RING_HALF - 2,
              std::clamp(y - GLYPH_SIZE / 2, top + 1, top + FRAME_H - GLYPH_SIZE - 3),
              "thing #" + std::to_string(m.number), drawn);
      }
    }
  }
}

// Stripes down the right edge where a stretch is cut.
void cut_mark(BITMAP* picture, const Panel& p, int top, int colour) {
  for (int y = 0; y < FRAME_H; y++)
    for (int x = p.width - CUT_MARK_WIDTH; x < p.width; x++)
      picture->line[top + y][p.left + x] = static_cast<uint8_t>((x + y) / CUT_STRIPE % 2 ? BLACK : colour);
}

void draw_marks(BITMAP* picture, const Level& a, const Level& b, const Changes& c, const ChangePicture& pic) {
  for (const Panel& p : pic.panels) {
    draw_text(picture, p.left, p.top_a - LINE_PITCH + 1, panel_label(p).c_str());
    const int tops[2] = {p.top_a, p.top_b};
    for (int side = 0; side < 2; side++) {
      const int top = tops[side];
      if (p.left == GUTTER) draw_text(picture, TEXT_LEFT, top + TEXT_LEFT, side == 0 ? "A" : "B");
      set_clip_rect(picture, p.left, top, p.left + p.width - 1, top + FRAME_H - 1);
      outline_cells(picture, a, b, p, top, pic.mark_colour);
      mark_records(picture, c.marks[side], p, top, pic.mark_colour);
      if (p.width < p.full_width) cut_mark(picture, p, top, pic.mark_colour);
      set_clip_rect(picture, 0, 0, picture->w - 1, picture->h - 1);
    }
  }
  for (size_t i = 0; i < pic.header.size(); i++)
    draw_text(picture, TEXT_LEFT, HEADER_TOP + static_cast<int>(i) * LINE_PITCH, pic.header[i].c_str());
}

std::string draw_picture(BITMAP* picture, const Level& a, const Level& b, const Changes& c, int waves, AssetLoader load,
                         ChangePicture& out) {
  const Strip needs{0, 0, 1, waves};
  PALETTE palette_a;
  std::string problem = load(a, needs, palette_a);
  if (!problem.empty()) return "map A: " + problem;
  draw_panels(picture, a, out, 0, waves);
  std::memcpy(out.palette, palette_a, sizeof(PALETTE));
  if (needs_own_files(a, b, waves)) {
    problem = load(b, needs, out.palette);
    if (!problem.empty()) return "map B: " + problem;
  }
  draw_panels(picture, b, out, 1, waves);
  if (std::memcmp(palette_a, out.palette, sizeof(PALETTE)) != 0) take_to_palette(picture, out, palette_a, out.palette);
  out.mark_colour = mark_colour(picture, out);
  draw_marks(picture, a, b, c, out);
  return "";
}

}  // namespace

std::string draw_change_picture(const Level& a, const Level& b, int waves, int max_width, AssetLoader load,
                                ChangePicture& out) {
  const Changes c = find_changes(a, b, waves);
  out = ChangePicture{};
  lay_out(a, b, c, max_width, out);
  BITMAP* const picture = create_bitmap_ex(8, out.width, out.height);
  if (!picture) return "no memory for a picture of " + std::to_string(out.width) + " x " + std::to_string(out.height);
  clear_to_color(picture, BLACK);
  const std::string problem = draw_picture(picture, a, b, c, waves, load, out);
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; y++)
    std::memcpy(&out.pixels[static_cast<size_t>(y) * out.width], picture->line[y], static_cast<size_t>(out.width));
  destroy_bitmap(picture);
  return problem;
}

}  // namespace grimlot::map_tool
