// The key help: its table against the README's, its pages, and the picture
// it gives back.
#include "modes/key_help.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/editing_pass.h"
#include "draw/font.h"
#include "level/level.h"
#include "modes/attribute_mode.h"
#include "modes/chooser_frame.h"
#include "modes/thing_mode.h"
#include "modes/trigger_mode.h"
#include "shell/editor_state.h"
#include "shell/frame_drawing.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

struct TableRow {
  std::string group, key, plain, with_shift;
  bool operator==(const TableRow& o) const {
    return group == o.group && key == o.key && plain == o.plain && with_shift == o.with_shift;
  }
};

std::ostream& operator<<(std::ostream& out, const TableRow& r) {
  return out << r.group << " | " << r.key << " | " << r.plain << " | " << r.with_shift;
}

std::string trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The rows of the tables under the heading `section`, each with the group
// heading (`group_mark` and a blank) above it. A section ends at the next
// heading of its own level or above.
std::vector<TableRow> readme_rows(const std::string& section, const std::string& group_mark) {
  std::ifstream in(std::string(GRIMLOT_SOURCE_DIR) + "/README.md");
  EXPECT_TRUE(in.good()) << "README.md not found";
  const std::string section_mark = section.substr(0, section.find(' ') + 1);
  std::vector<TableRow> rows;
  std::string line, group;
  bool in_keys = false;
  while (std::getline(in, line)) {
    if (line[0] == '#') {
      const std::string mark = line.substr(0, line.find(' ') + 1);
      if (mark.size() <= section_mark.size()) in_keys = line == section;
    }
    if (!in_keys) continue;
    if (line.rfind(group_mark + " ", 0) == 0) group = line.substr(group_mark.size() + 1);
    if (line.empty() || line[0] != '|' || line.rfind("| Key |", 0) == 0 || line.rfind("|---", 0) == 0) continue;
    std::vector<std::string> cells;
    std::stringstream cells_in(line.substr(1));
    std::string cell;
    while (std::getline(cells_in, cell, '|')) cells.push_back(trimmed(cell));
    EXPECT_EQ(cells.size(), 3u) << line;
    cells.resize(3);
    rows.push_back(TableRow{group, cells[0], cells[1], cells[2]});
  }
  return rows;
}

std::vector<TableRow> help_rows(const KeyHelpTable& table) {
  std::vector<TableRow> help;
  for (int i = 0; i < table.count; i++) {
    const KeyHelpRow& r = table.rows[i];
    help.push_back(TableRow{r.group, r.key, r.plain, r.with_shift});
  }
  return help;
}

TEST(KeyHelpTable, TheReadmeKeyTableSaysWhatTheHelpSays) {
  const std::vector<TableRow> readme = readme_rows("## Keys", "###");
  ASSERT_FALSE(readme.empty());
  EXPECT_EQ(readme, help_rows(MAIN_KEY_HELP));
}

// Each mode's F1 table against its section of the README.
TEST(KeyHelpTable, TheReadmeSaysWhatEachModesHelpSays) {
  const struct {
    const char* section;
    KeyHelpTable table;
  } modes[] = {
      {"### Trigger point mode (E)", TRIGGER_MODE_KEY_HELP},
      {"### Thing mode (I)", THING_MODE_KEY_HELP},
      {"### Attribute mode (A)", ATTRIBUTE_MODE_KEY_HELP},
  };
  for (const auto& mode : modes) {
    const std::vector<TableRow> readme = readme_rows(mode.section, "####");
    ASSERT_FALSE(readme.empty()) << mode.section;
    EXPECT_EQ(readme, help_rows(mode.table)) << mode.section;
  }
}

// A line of the manual page as its reader sees it.
std::string unroffed(std::string line) {
  const std::pair<const char*, const char*> escapes[] = {{"\\fB", ""}, {"\\fR", ""},        {"\\fI", ""}, {"\\&", ""},
                                                         {"\\-", "-"}, {"\\(em", "\u2014"}, {"\\e", "\\"}};
  for (const auto& [from, to] : escapes)
    for (size_t at = line.find(from); at != std::string::npos; at = line.find(from, at + std::strlen(to)))
      line.replace(at, std::strlen(from), to);
  if (line.size() > 1 && line.front() == '"' && line.back() == '"') line = line.substr(1, line.size() - 2);
  return line;
}

// The key rows of docs/grimlot-editor.1 in the `.SH` section `section`
// (and, for a mode, its `.SS` subsection): each `.TP` item's `.B` key and
// its text, "plain; with Shift: ...", under the group heading above it.
std::vector<TableRow> manual_rows(const std::string& section, const std::string& subsection) {
  std::ifstream in(std::string(GRIMLOT_SOURCE_DIR) + "/docs/grimlot-editor.1");
  EXPECT_TRUE(in.good()) << "docs/grimlot-editor.1 not found";
  const std::string SHIFT = "; with Shift: ";
  std::vector<TableRow> rows;
  std::string line, group;
  bool in_section = false;
  bool in_subsection = false;
  while (std::getline(in, line)) {
    if (line.rfind(".SH ", 0) == 0) {
      in_section = unroffed(line.substr(4)) == section;
      in_subsection = subsection.empty();
    } else if (in_section && line.rfind(".SS ", 0) == 0) {
      if (subsection.empty())
        group = unroffed(line.substr(4));
      else
        in_subsection = unroffed(line.substr(4)) == subsection;
    } else if (in_section && in_subsection && !subsection.empty() && line.rfind(".I ", 0) == 0) {
      group = unroffed(line.substr(3));
    } else if (in_section && in_subsection && line == ".TP") {
      std::string key, text;
      std::getline(in, key);
      std::getline(in, text);
      EXPECT_EQ(key.rfind(".B ", 0), 0u) << key;
      text = unroffed(text);
      const size_t shift = text.find(SHIFT);
      rows.push_back(TableRow{group, unroffed(key.substr(3)), text.substr(0, shift),
                              shift == std::string::npos ? "" : text.substr(shift + SHIFT.size())});
    }
  }
  return rows;
}

// The manual page says every key the F1 tables say, in the main view and
// in each mode.
TEST(KeyHelpTable, TheManualPageSaysWhatTheHelpSays) {
  const struct {
    const char* section;
    const char* subsection;
    KeyHelpTable table;
  } tables[] = {
      {"KEYS", "", MAIN_KEY_HELP},
      {"KEYS IN THE MODES", "Trigger point mode (E)", TRIGGER_MODE_KEY_HELP},
      {"KEYS IN THE MODES", "Thing mode (I)", THING_MODE_KEY_HELP},
      {"KEYS IN THE MODES", "Attribute mode (A)", ATTRIBUTE_MODE_KEY_HELP},
  };
  for (const auto& t : tables) {
    const std::vector<TableRow> manual = manual_rows(t.section, t.subsection);
    ASSERT_FALSE(manual.empty()) << t.subsection;
    EXPECT_EQ(manual, help_rows(t.table)) << t.section << " " << t.subsection;
  }
}

TEST(KeyHelpTable, EveryGroupIsOneRunOfRowsInTheGivenOrder) {
  const std::vector<std::string> order = {"View",           "Tiles",  "Files", "Level",
                                          "Trigger points", "Things", "Other", "Modes"};
  std::vector<std::string> seen;
  for (const KeyHelpRow& r : key_help_rows)
    if (seen.empty() || seen.back() != r.group) seen.push_back(r.group);
  EXPECT_EQ(seen, order);
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return s;
}
std::string first_word(const std::string& s) { return s.substr(0, s.find(' ')); }

constexpr int TEXT_LEFT = 12;
constexpr int DESCRIPTION_X = 116;
constexpr int FIRST_LINE_Y = 20;
constexpr int LAST_LINE_Y = 172;

// Whether `text` stands at (x, y) of the frame in the editor font, on the
// box colour.
bool shows_text(const ShownFrame& frame, int x, int y, const std::string& text) {
  clear_to_color(double_buffer, CHOOSER_BOX_COLOUR);
  draw_text(x, y, text.c_str());
  for (int r = y; r < y + GLYPH_SIZE; r++)
    for (int c = x; c < x + GLYPH_SIZE * static_cast<int>(text.size()); c++)
      if (frame.at(c, r) != double_buffer->line[r][c]) return false;
  return true;
}

// Whether the row's key and the start of its description share a line.
bool shows_row(const ShownFrame& frame, const KeyHelpRow& row) {
  const std::string key = upper(std::strlen(row.key) <= 12 ? row.key : first_word(row.key));
  const std::string plain = upper(first_word(row.plain));
  for (int y = FIRST_LINE_Y; y <= LAST_LINE_Y; y += GLYPH_SIZE)
    if (shows_text(frame, TEXT_LEFT, y, key) && shows_text(frame, DESCRIPTION_X, y, plain)) return true;
  return false;
}

std::vector<uint8_t> buffer_pixels() {
  std::vector<uint8_t> pixels(FRAME_W * FRAME_H);
  for (int y = 0; y < FRAME_H; y++) std::memcpy(&pixels[y * FRAME_W], double_buffer->line[y], FRAME_W);
  return pixels;
}

class KeyHelpTest : public EditorTest {
 protected:
  // A caller's picture that the help must give back.
  std::vector<uint8_t> paint_caller_picture() {
    for (int y = 0; y < FRAME_H; y++)
      for (int x = 0; x < FRAME_W; x++) double_buffer->line[y][x] = static_cast<uint8_t>((x * 7 + y * 3) % 251);
    return buffer_pixels();
  }
};

PassInput keys(std::initializer_list<int> held) { return PassInput{held, 0, 0, 0}; }

TEST_F(KeyHelpTest, EveryRowStandsOnExactlyOnePage) {
  paint_caller_picture();
  constexpr int PGDN_PRESSES = 20;  // more than the table has pages
  for (int i = 0; i < PGDN_PRESSES; i++) {
    add_pass(keys({}));
    add_pass(keys({KEY_PGDN}));
  }
  add_pass(keys({KEY_ESC}));
  show_key_help();
  std::vector<ShownFrame> pages;
  for (const ShownFrame& f : shown_frames())
    if (pages.empty() || f.pixels != pages.back().pixels) pages.push_back(f);
  ASSERT_GE(pages.size(), 2u) << "the table does not fit one frame, so it must page";
  EXPECT_LT(pages.size(), static_cast<size_t>(PGDN_PRESSES)) << "PgDn stops at the last page";
  for (const KeyHelpRow& row : key_help_rows) {
    int on = 0;
    for (const ShownFrame& page : pages) on += shows_row(page, row);
    EXPECT_EQ(on, 1) << row.key << " " << row.plain;
  }
  // The keys that open the modes have the last page to themselves.
  for (const KeyHelpRow& row : key_help_rows)
    EXPECT_EQ(shows_row(pages.back(), row), std::string(row.group) == "Modes") << row.key << " " << row.plain;
}

TEST_F(KeyHelpTest, EachPairOfKeysPagesAndEachCloseKeyGivesThePictureBack) {
  const int forward_back[][2] = {{KEY_DOWN, KEY_UP}, {KEY_PGDN, KEY_PGUP}};
  const int closers[] = {KEY_ESC, KEY_F1, KEY_ENTER, KEY_ENTER_PAD};
  for (const auto& keys_pair : forward_back)
    for (int closer : closers) {
      reset_world();
      const std::vector<uint8_t> picture = paint_caller_picture();
      status_message = "KEEP ME";
      add_pass(keys({}));
      add_pass(keys({keys_pair[0]}));
      add_pass(keys({}));
      add_pass(keys({keys_pair[1]}));
      add_pass(keys({}));
      add_pass(keys({keys_pair[1]}));  // no page before the first
      add_pass(keys({closer}));
      show_key_help();
      const std::vector<ShownFrame>& f = shown_frames();
      ASSERT_EQ(f.size(), 6u) << closer;
      EXPECT_NE(f[0].pixels, picture);
      EXPECT_NE(f[1].pixels, f[0].pixels) << "forward " << keys_pair[0];
      EXPECT_EQ(f[2].pixels, f[1].pixels);
      EXPECT_EQ(f[3].pixels, f[0].pixels) << "back " << keys_pair[1];
      EXPECT_EQ(f[5].pixels, f[0].pixels);
      for (const ShownFrame& frame : f) EXPECT_TRUE(frame.waited_for_retrace);
      EXPECT_EQ(buffer_pixels(), picture) << "closed with " << closer;
      EXPECT_STREQ(status_message, "KEEP ME");
      EXPECT_EQ(passes_left(), 1) << "closed on its key, without another frame";
    }
}

TEST_F(KeyHelpTest, TheCloseButtonClosesIt) {
  const std::vector<uint8_t> picture = paint_caller_picture();
  add_pass(keys({}));
  PassInput closing = keys({});
  closing.close = 1;
  add_pass(closing);
  show_key_help();
  EXPECT_EQ(shown_frames().size(), 1u);
  EXPECT_EQ(buffer_pixels(), picture);
}

// F1 opens it from the pass; the F1 that opened it does not close it, and
// the pass's frame after it is the frame the pass would have shown.
TEST_F(KeyHelpTest, F1InThePassOpensItAndThePassFrameComesBackByteForByte) {
  level.length = 40;
  scroll_x = 30;
  add_pass(keys({}));
  editing_pass();
  add_pass(keys({}));
  editing_pass();
  const ShownFrame before = shown_frames()[0];  // same flash phase as the third pass

  add_pass(keys({KEY_F1}));  // opens; the help's first frame
  add_pass(keys({KEY_F1}));  // still held: stays open
  add_pass(keys({}));
  add_pass(keys({KEY_F1}));  // a new press closes; the pass shows its frame
  editing_pass();
  const std::vector<ShownFrame>& f = shown_frames();
  ASSERT_EQ(f.size(), 2u + 4u);
  EXPECT_NE(f[2].pixels, before.pixels);
  EXPECT_EQ(f[3].pixels, f[2].pixels);
  EXPECT_EQ(f[5].pixels, before.pixels);
  EXPECT_STREQ(status_message, BANNER);
  EXPECT_EQ(scroll_x, 30);

  add_pass(keys({KEY_F1}));  // held on after closing: no new help
  editing_pass();
  EXPECT_EQ(shown_frames().size(), 7u);
}

// F1 in each mode shows that mode's keys under its title; the Esc that
// closes the help does not leave the mode, and the mode's next frame is
// the one it showed before the help.
TEST_F(KeyHelpTest, F1InEachModeShowsThatModesKeys) {
  const struct {
    const char* what;
    void (*mode)();
    KeyHelpTable table;
  } modes[] = {
      {"trigger point mode", trigger_editing_mode, TRIGGER_MODE_KEY_HELP},
      {"thing mode", thing_editing_mode, THING_MODE_KEY_HELP},
      {"attribute mode", attribute_editing_mode, ATTRIBUTE_MODE_KEY_HELP},
  };
  for (const auto& m : modes) {
    reset_world();
    level.trigger_points[0].x = 0;
    add_pass(keys({}));
    add_pass(keys({KEY_F1}));   // the help's first frame
    add_pass(keys({KEY_ESC}));  // closes it; the mode shows its frame
    add_pass(keys({KEY_ESC}));  // still held: the mode goes on
    add_pass(keys({}));
    add_pass(keys({KEY_ESC}));  // a new press leaves
    add_pass(keys({}));
    m.mode();
    const std::vector<ShownFrame>& f = shown_frames();
    ASSERT_GE(f.size(), 5u) << m.what;
    EXPECT_TRUE(shows_text(f[1], TEXT_LEFT, 8, m.table.title)) << m.what;
    EXPECT_TRUE(shows_row(f[1], m.table.rows[0])) << m.what;
    EXPECT_FALSE(shows_text(f[0], TEXT_LEFT, 8, m.table.title)) << m.what;
    EXPECT_EQ(f[2].pixels, f[0].pixels) << m.what << ": the mode's frame again";
    EXPECT_EQ(passes_left(), 1) << m.what << ": left on the second Esc";
  }
}

TEST_F(KeyHelpTest, TheEscThatClosesItDoesNotEndTheEditor) {
  add_pass(keys({KEY_F1}));
  add_pass(keys({KEY_ESC}));  // closes the help; the pass shows its frame
  add_pass(keys({KEY_ESC}));  // still held: the editor goes on
  add_pass(keys({}));
  add_pass(keys({KEY_ESC}));  // a new press ends it
  run_editor();
  EXPECT_EQ(shown_frames().size(), 4u);
  EXPECT_EQ(passes_left(), 1);
}

}  // namespace
}  // namespace grimlot::testing
