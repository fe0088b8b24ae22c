// grimlot-map diff --png: the picture of a change, checked pixel by pixel on
// the demo street, and the command and its git difftool line run for real.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "draw/font.h"
#include "level/map_file.h"
#include "map_tool/commands/diff_picture.h"
#include "map_tool/commands/map_tool.h"
#include "platform/frame.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

namespace fs = std::filesystem;
using map_tool::ChangePicture;
using map_tool::Panel;

constexpr int CELL_ROW = 5;
constexpr int MARGIN = 3 * BLOCK_SIZE;

Level before;
Level after;

class DiffPictureTest : public DemoAssetsTest {
 protected:
  ChangePicture pic;

  void SetUp() override {
    DemoAssetsTest::SetUp();
    std::string problem;
    ASSERT_EQ(map_tool::read_map_path("DEMO1.MAP", before, &problem), map_tool::MapRead::OK) << problem;
    after = before;
  }

  void draw(int waves = 0, int max_width = map_tool::DEFAULT_MAX_WIDTH) {
    ASSERT_EQ(map_tool::draw_change_picture(before, after, waves, max_width, map_tool::load_strip_assets, pic), "");
    ASSERT_EQ(pic.pixels.size(), static_cast<size_t>(pic.width) * pic.height);
  }

  int at(int x, int y) const { return pic.pixels[static_cast<size_t>(y) * pic.width + x]; }
  // The pixel of panel `p` at level x `x`, screen row `y`, in A or in B.
  int in_a(const Panel& p, int x, int y) const { return at(p.left + x - p.from, p.top_a + y); }
  int in_b(const Panel& p, int x, int y) const { return at(p.left + x - p.from, p.top_b + y); }

  void change_cell(int row, int column) {
    uint8_t& t = after.tiles[row * after.length + column];
    t = static_cast<uint8_t>((t + 17) % TILE_COUNT);
  }

  // The cell's outline in the mark colour with black inside, in A and B;
  // A and B equal everywhere outside the cell.
  void expect_only_cell_outlined(const Panel& p, int row, int column) {
    const int x0 = column * BLOCK_SIZE;
    const int y0 = row * BLOCK_SIZE;
    for (int k = 0; k < BLOCK_SIZE; k++) {
      EXPECT_EQ(in_a(p, x0 + k, y0), pic.mark_colour);
      EXPECT_EQ(in_b(p, x0 + k, y0 + BLOCK_SIZE - 1), pic.mark_colour);
      EXPECT_EQ(in_a(p, x0, y0 + k), pic.mark_colour);
      EXPECT_EQ(in_b(p, x0 + BLOCK_SIZE - 1, y0 + k), pic.mark_colour);
    }
    for (int k = 1; k < BLOCK_SIZE - 1; k++) {
      EXPECT_EQ(in_a(p, x0 + k, y0 + 1), 0);
      EXPECT_EQ(in_b(p, x0 + 1, y0 + k), 0);
    }
    int differing_inside = 0;
    for (int y = 0; y < FRAME_H; y++)
      for (int x = p.from; x < p.from + p.width; x++) {
        const bool inside = x >= x0 && x < x0 + BLOCK_SIZE && y >= y0 && y < y0 + BLOCK_SIZE;
        if (!inside) {
          ASSERT_EQ(in_a(p, x, y), in_b(p, x, y)) << "at level x " << x << ", row " << y;
        }
        differing_inside += inside && in_a(p, x, y) != in_b(p, x, y);
      }
    EXPECT_GT(differing_inside, 0);
  }

  std::string header() const {
    std::string all;
    for (const std::string& line : pic.header) all += line + "\n";
    return all;
  }
};

TEST_F(DiffPictureTest, AOneCellChangeIsOutlinedAtItsCellAndThePicturesAreEqualElsewhere) {
  change_cell(CELL_ROW, 40);
  draw();
  ASSERT_EQ(pic.panels.size(), 1u);
  const Panel& p = pic.panels[0];
  EXPECT_EQ(p.from, 40 * BLOCK_SIZE - MARGIN);
  EXPECT_EQ(p.width, BLOCK_SIZE + 2 * MARGIN);
  EXPECT_EQ(p.top_b, p.top_a + FRAME_H + 2);
  expect_only_cell_outlined(p, CELL_ROW, 40);
  EXPECT_NE(header().find("Columns 37-43: 1 cell changed."), std::string::npos) << header();
}

// Each side is drawn from its own map; the editor's level is neither read
// nor written.
TEST_F(DiffPictureTest, TheEditorsLevelIsLeftAsItWas) {
  clear_level();
  level.length = 7;
  static Level held;
  held = level;
  change_cell(CELL_ROW, 40);
  draw();
  EXPECT_EQ(encode_map(level), encode_map(held));
  ASSERT_EQ(pic.panels.size(), 1u);
  expect_only_cell_outlined(pic.panels[0], CELL_ROW, 40);
}

TEST_F(DiffPictureTest, ChangesAtTheFirstAndLastColumnKeepTheirMarginInsideTheLevel) {
  const int last = before.length - 1;
  const struct {
    int column;
    int from;
  } cases[] = {{0, 0}, {last, (last - 3) * BLOCK_SIZE}};
  for (const auto& c : cases) {
    after = before;
    change_cell(CELL_ROW, c.column);
    draw();
    ASSERT_EQ(pic.panels.size(), 1u);
    const Panel& p = pic.panels[0];
    EXPECT_EQ(p.from, c.from);
    EXPECT_EQ(p.width, 4 * BLOCK_SIZE);
    expect_only_cell_outlined(p, CELL_ROW, c.column);
  }
}

TEST_F(DiffPictureTest, TwoChangesFarApartAreTwoStretchesAndCloseOnesAreOne) {
  change_cell(2, 5);
  change_cell(9, 100);
  draw();
  ASSERT_EQ(pic.panels.size(), 2u);
  EXPECT_EQ(pic.panels[0].from, 2 * BLOCK_SIZE);
  EXPECT_EQ(pic.panels[1].from, 97 * BLOCK_SIZE);
  EXPECT_GT(pic.panels[1].left, pic.panels[0].left + pic.panels[0].width);
  EXPECT_EQ(pic.panels[1].top_a, pic.panels[0].top_a);
  expect_only_cell_outlined(pic.panels[0], 2, 5);
  expect_only_cell_outlined(pic.panels[1], 9, 100);
  EXPECT_NE(header().find("Columns 2-8, 97-103: 2 cells changed."), std::string::npos) << header();

  // Stretches fewer than 10 blocks apart are one.
  const struct {
    int column;
    size_t panels;
  } cases[] = {{21, 1u}, {22, 2u}};  // 9 and 10 blocks between 2-8 and the second's margin
  for (const auto& c : cases) {
    after = before;
    change_cell(2, 5);
    change_cell(9, c.column);
    draw();
    EXPECT_EQ(pic.panels.size(), c.panels) << c.column;
  }
  ASSERT_EQ(pic.panels.size(), 2u);
  EXPECT_EQ(pic.panels[1].from, (22 - 3) * BLOCK_SIZE);
}

TEST_F(DiffPictureTest, AnAttributeChangeIsALineOfTheHeaderInTheEditorsFont) {
  after.start_z = 170;
  after.music = 2;
  draw();
  EXPECT_TRUE(pic.panels.empty());
  ASSERT_EQ(pic.header.size(), 3u);
  EXPECT_EQ(pic.header[1], "music: 1 STOMP DOWN -> 2 MUFFLE'S THEME");
  EXPECT_EQ(pic.header[2], "START SPOT Z: 160 -> 170");
  // The line's pixels are the font's glyphs, drawn where the header puts them.
  BITMAP* expected = create_bitmap_ex(8, pic.width, pic.height);
  clear_to_color(expected, 0);
  for (size_t i = 0; i < pic.header.size(); i++)
    draw_text(expected, 4, 4 + 12 * static_cast<int>(i), pic.header[i].c_str());
  int glyph_pixels = 0;
  for (int y = 0; y < pic.height; y++)
    for (int x = 0; x < pic.width; x++) {
      ASSERT_EQ(at(x, y), expected->line[y][x]) << x << ", " << y;
      glyph_pixels += at(x, y) != 0;
    }
  destroy_bitmap(expected);
  EXPECT_GT(glyph_pixels, 100);
}

TEST_F(DiffPictureTest, AnAddedTriggerPointAndAMovedThingAreMarkedWithTheirNumbers) {
  int slot = 0;
  while (after.trigger_points[slot].x != FREE_TRIGGER_X) slot++;
  after.trigger_points[slot].x = 700;
  const Thing old_thing = before.things[0];
  after.things[0].x = static_cast<int16_t>(old_thing.x + 40);
  draw();
  EXPECT_NE(header().find("trigger points: 1 added; things: 1 changed."), std::string::npos) << header();
  ASSERT_EQ(pic.panels.size(), 2u);
  // The trigger point's line in B only, below its label.
  const Panel& tp = pic.panels[1];
  int marked_in_b = 0;
  int marked_in_a = 0;
  for (int y = 20; y < FRAME_H; y++) {
    marked_in_b += in_b(tp, 700, y) == pic.mark_colour && in_b(tp, 701, y) == 0;
    marked_in_a += in_a(tp, 700, y) == pic.mark_colour && in_a(tp, 701, y) == 0;
  }
  EXPECT_EQ(marked_in_b, FRAME_H - 20);
  EXPECT_LT(marked_in_a, 10);
  // The thing's ring where it was in A and where it is in B.
  const Panel& th = pic.panels[0];
  const int row = old_thing.y + old_thing.z;
  for (int k = -5; k <= 5; k++) {
    EXPECT_EQ(in_a(th, old_thing.x + k, row - 5), pic.mark_colour);
    EXPECT_EQ(in_b(th, old_thing.x + 40 + k, row + 5), pic.mark_colour);
  }
  EXPECT_NE(in_b(th, old_thing.x - 5, row - 5), pic.mark_colour);
}

// The editor's Del: the trigger points after it move up one slot.
void delete_trigger_point(Level& l, int slot) {
  for (int s = slot; s + 1 < TRIGGER_POINT_SLOTS; s++) l.trigger_points[s] = l.trigger_points[s + 1];
  l.trigger_points[TRIGGER_POINT_SLOTS - 1].x = FREE_TRIGGER_X;
}

TEST_F(DiffPictureTest, OnlyRealChangesOfTriggerPointsAreCountedNotTheirNewNumbers) {
  const struct {
    void (*change)(Level&);
    const char* counts;
  } cases[] = {
      {[](Level& l) { delete_trigger_point(l, 0); }, "; trigger points: 1 removed."},
      {[](Level& l) {
         delete_trigger_point(l, 0);
         l.trigger_points[1].max_at_once++;
       },
       "; trigger points: 1 removed, 1 changed."},
      {[](Level& l) { l.trigger_points[1].x += 8; }, "; trigger points: 1 changed."},
  };
  for (const auto& c : cases) {
    after = before;
    c.change(after);
    draw();
    EXPECT_NE(header().find(c.counts), std::string::npos) << c.counts << "\n" << header();
  }
}

// Two trigger points a few pixels apart: the second label goes a line
// lower, on its own black, and both are written.
TEST_F(DiffPictureTest, LabelsOfMarksCloseTogetherDoNotCoverOneAnother) {
  int slot = 0;
  while (after.trigger_points[slot].x != FREE_TRIGGER_X) slot++;
  after.trigger_points[slot].x = 700;
  after.trigger_points[slot + 1].x = 704;
  change_cell(CELL_ROW, 50);  // widens the stretch, so the labels go right of their lines
  draw();
  ASSERT_EQ(pic.panels.size(), 1u);
  const Panel& p = pic.panels[0];
  const int width = GLYPH_SIZE * static_cast<int>(std::string("trigger #00").size());
  auto glyphs_in_line = [&](int x0, int line_top) {
    int lit = 0;
    for (int y = line_top; y < line_top + GLYPH_SIZE; y++)
      for (int x = x0; x < x0 + width; x++) lit += in_b(p, x, y) != 0;
    return lit;
  };
  // Where the two labels' black boxes meet: right of the second's start,
  // left of the first's end.
  auto black_row = [&](int x0, int y) {
    for (int x = x0; x < x0 + width - 2 * GLYPH_SIZE; x++)
      if (in_b(p, x, y) != 0) return false;
    return true;
  };
  EXPECT_GT(glyphs_in_line(703, 2), 10);
  EXPECT_GT(glyphs_in_line(707, 15), 10);
  // The second label's black pad runs under the first's lowered glyphs.
  EXPECT_TRUE(black_row(707, 14));
}

TEST_F(DiffPictureTest, AStretchWiderThanTheLimitIsCutWithStripesAndSaidSo) {
  after.scroll_rate = before.scroll_rate + 1;  // the background moves otherwise in every column
  draw(0, 640);
  ASSERT_EQ(pic.panels.size(), 1u);
  const Panel& p = pic.panels[0];
  EXPECT_EQ(pic.width, 640);
  EXPECT_EQ(p.full_width, before.length * BLOCK_SIZE);
  EXPECT_EQ(p.width, 640 - p.left);
  EXPECT_NE(header().find("the whole level"), std::string::npos) << header();
  int stripes = 0;
  for (int y = 0; y < FRAME_H; y++)
    for (int x = p.width - 8; x < p.width; x++) {
      const int a = at(p.left + x, p.top_a + y);
      EXPECT_EQ(a, at(p.left + x, p.top_b + y));
      EXPECT_TRUE(a == 0 || a == pic.mark_colour);
      stripes += a == pic.mark_colour;
    }
  EXPECT_EQ(stripes, 8 * FRAME_H / 2);

  draw();  // the default limit holds the whole demo level
  EXPECT_EQ(pic.panels[0].width, pic.panels[0].full_width);
}

TEST_F(DiffPictureTest, ANewTileSetShowsTheWholeLevelInBsPaletteAsEachMapDrawsIt) {
  write_pcx("REDS.PCX", 256, 256, 200);  // every tile colour 200, a palette of reds
  std::strncpy(after.tile_set_name, "REDS.PCX", NAME_BYTES);
  after.thing_count = 0;
  draw();
  ASSERT_EQ(pic.panels.size(), 1u);
  const Panel& p = pic.panels[0];
  EXPECT_EQ(p.from, 0);
  EXPECT_EQ(p.width, before.length * BLOCK_SIZE);
  EXPECT_NE(header().find("the tile set changed"), std::string::npos) << header();
  for (int k = 1; k < PAL_SIZE; k++) ASSERT_EQ(pic.palette[k].r, k / 4) << k;
  // B in its own tiles; A still in its many colours, taken to the nearest reds.
  int b_tile_colour = 0;
  bool a_colours[PAL_SIZE] = {};
  for (int y = 0; y < FRAME_H; y++)
    for (int x = BLOCK_SIZE; x < p.width - BLOCK_SIZE; x++) {
      b_tile_colour += in_b(p, x, y) == 200;
      a_colours[in_a(p, x, y)] = true;
    }
  EXPECT_GT(b_tile_colour, (p.width - 2 * BLOCK_SIZE) * FRAME_H * 9 / 10);
  EXPECT_GT(std::count(a_colours, a_colours + PAL_SIZE, true), 20);
}

// --- the command ---

struct ShellRun {
  int status;
  std::string out;
};

std::string text_of(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ShellRun run_shell(const std::string& command) {
  const int raw = std::system((command + " >run.out 2>run.err").c_str());
  return ShellRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text_of("run.out")};
}

std::string tool() { return std::string("'") + GRIMLOT_MAP_EXE + "'"; }

void write_map(const std::string& path, const Level& lvl) { write_bytes(path, encode_map(lvl)); }

// Width and height from a PNG's header.
std::pair<int, int> png_size(const std::string& path) {
  const std::vector<uint8_t> b = read_bytes(path);
  auto word = [&b](size_t at) { return b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]; };
  return {word(16), word(20)};
}

TEST_F(DiffPictureTest, TheCommandWritesThePictureKeepsItsTextAndStatusAndWritesNoneForIdenticalOrDamagedMaps) {
  change_cell(CELL_ROW, 40);
  write_map("B.MAP", after);
  const ShellRun text = run_shell(tool() + " diff DEMO1.MAP B.MAP");
  const ShellRun drawn = run_shell(tool() + " diff DEMO1.MAP B.MAP --png change.png --scale 2");
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(drawn.status, 1);
  EXPECT_EQ(drawn.out, text.out);
  draw();
  EXPECT_EQ(png_size("change.png"), std::make_pair(2 * pic.width, 2 * pic.height));

  EXPECT_EQ(run_shell(tool() + " diff DEMO1.MAP DEMO1.MAP --png same.png").status, 0);
  EXPECT_FALSE(fs::exists("same.png"));
  std::vector<uint8_t> damaged = read_bytes("DEMO1.MAP");
  damaged.resize(3000);
  write_bytes("CUT.MAP", damaged);
  EXPECT_EQ(run_shell(tool() + " diff DEMO1.MAP CUT.MAP --png cut.png").status, 2);
  EXPECT_FALSE(fs::exists("cut.png"));
  EXPECT_EQ(
      run_shell(tool() + " diff DEMO1.MAP B.MAP --png font.png --assets " + fs::current_path().string() + "/nowhere")
          .status,
      2);
  fs::remove("kvfonts1.pcx");
  EXPECT_EQ(run_shell(tool() + " diff DEMO1.MAP B.MAP --png font.png").status, 2);
  EXPECT_NE(text_of("run.err").find("kvfonts1.pcx"), std::string::npos);
  EXPECT_FALSE(fs::exists("font.png"));
  EXPECT_EQ(run_shell(tool() + " diff DEMO1.MAP B.MAP --waves").status, 2);
}

// The README's indented line that starts with `start`, without its indent.
std::string readme_line(const std::string& start) {
  std::ifstream in(std::string(GRIMLOT_SOURCE_DIR) + "/README.md");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("    " + start, 0) == 0) return line.substr(4);
  ADD_FAILURE() << "no line " << start << " in the README";
  return "";
}

// The README's indented lines from the one that starts with `first` to the
// one that starts with `last`, as one script.
std::string readme_block(const std::string& first, const std::string& last) {
  std::ifstream in(std::string(GRIMLOT_SOURCE_DIR) + "/README.md");
  std::string script;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    inside = inside || line.rfind("    " + first, 0) == 0;
    if (!inside) continue;
    script += line.substr(std::min<size_t>(4, line.size())) + "\n";
    if (line.rfind("    " + last, 0) == 0) return script;
  }
  ADD_FAILURE() << "no block from " << first << " to " << last << " in the README";
  return "";
}

TEST_F(DiffPictureTest, TheReadmesDifftoolLineDrawsTheChangeOfACommitAndOpensIt) {
  const std::string repo = fs::current_path().string();
  change_cell(CELL_ROW, 40);
  draw();
  fs::create_directory("levels");
  for (const char* f : {"DEMO1.MAP", "KVBLOX1.PCX", "kvblox1.tra", "DEFAULTB.PCX", "grimlots.kff", "kvfonts1.pcx"})
    fs::rename(f, std::string("levels/") + f);
  // A viewer that notes what it was asked to open.
  fs::create_directory("bin");
  std::ofstream("bin/xdg-open") << "#!/bin/sh\necho \"$1\" >>'" << repo << "/opened'\n";
  fs::permissions("bin/xdg-open", fs::perms::owner_all);
  const std::string git = "git -c user.name=Tester -c user.email=tester@example.com ";
  ASSERT_EQ(run_shell("git init -q . && " + git + "add levels && " + git + "commit -qm one").status, 0);
  write_map("levels/DEMO1.MAP", after);
  ASSERT_EQ(run_shell(git + "commit -qam two").status, 0);

  const std::string path =
      "PATH='" + repo + "/bin':'" + fs::path(GRIMLOT_MAP_EXE).parent_path().string() + "':\"$PATH\"";
  const std::string config = readme_line("git config difftool.grimlot.cmd");
  const std::string difftool = readme_line("git difftool");
  ASSERT_EQ(run_shell(config).status, 0);
  ASSERT_EQ(run_shell("export " + path + " && cd levels && " + difftool).status, 0) << text_of("run.err");

  std::string opened = text_of("opened");
  ASSERT_FALSE(opened.empty());
  opened.pop_back();
  EXPECT_EQ(fs::path(opened).filename(), "DEMO1.MAP.png");
  EXPECT_EQ(png_size(opened), std::make_pair(pic.width, pic.height));
  fs::remove_all(fs::path(opened).parent_path());

  // The recipe for continuous integration: one picture per changed map.
  std::ofstream("ci.sh") << readme_block("mkdir -p map-changes", "done");
  ASSERT_EQ(run_shell("export " + path + " BASE=HEAD~1 HEAD=HEAD && sh ci.sh").status, 0) << text_of("run.err");
  EXPECT_EQ(png_size("map-changes/levels_DEMO1.MAP.png"), std::make_pair(pic.width, pic.height));
}

}  // namespace
}  // namespace grimlot::testing
