// The generated demo asset pack is what the editor needs: every file loads
// with the editor's and Allegro's own loaders and holds real pictures.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "demo_assets/demo_assets.h"
#include "level/map_file.h"
#include "level/sprite_frames.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

// Gives each test a newly generated pack in a directory of its own, so no test sees files another
// has changed. The tests open the files by bare name, which needs the scratch directory to be the
// current one.
class DemoAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start_headless_allegro();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to read a pack
    // that was not generated.
    ASSERT_EQ(demo::generate_demo_assets(scratch.path.c_str()), 1);
  }
  ScratchDir scratch;
};

struct ExpectedImage {
  const char* name;
  int width;
  int height;
};

// Returns null after recording the failure, because a function with a result can't use ASSERT;
// callers assert it again before they touch the bitmap. The caller owns the bitmap and destroys
// it.
BITMAP* load(const char* name, RGB* pal) {
  BITMAP* b = load_pcx(name, pal);
  EXPECT_NE(b, nullptr) << name;
  return b;
}

// Perceived brightness, 0..63.
int brightness(const RGB& c) { return (c.r * 30 + c.g * 59 + c.b * 11) / 100; }

// The sum of the three channel differences. Channels run from 0 to 63, so the result runs from 0
// to 189.
int colour_distance(const RGB& a, const RGB& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(DemoAssetsTest, ImagesAreEightBitAndOfTheirSizes) {
  // The sizes carry the grids used below: 256 pixels hold 16 tiles of 16 a row, and 208 by 32 hold
  // 26 glyphs of 8 a row in 4 rows.
  const ExpectedImage images[] = {{"KVBLOX1.PCX", 256, 256}, {"DEFAULTB.PCX", 640, 200}, {"kvfonts1.pcx", 208, 32}};
  for (const ExpectedImage& expected : images) {
    PALETTE pal;
    BITMAP* b = load(expected.name, pal);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(bitmap_color_depth(b), 8) << expected.name;
    EXPECT_EQ(b->w, expected.width) << expected.name;
    EXPECT_EQ(b->h, expected.height) << expected.name;
    destroy_bitmap(b);
  }
}

TEST_F(DemoAssetsTest, PaletteSuitsTheEditor) {
  PALETTE pal;
  BITMAP* b = load("KVBLOX1.PCX", pal);
  ASSERT_NE(b, nullptr);
  // Only the palette is wanted, and load_pcx has already copied it into `pal`.
  destroy_bitmap(b);
  EXPECT_EQ(pal[0].r + pal[0].g + pal[0].b, 0);
  EXPECT_GT(colour_distance(pal[1], pal[2]), 40);    // the pointer flashes between them
  EXPECT_LT(brightness(pal[26]), 20);                // chooser box
  EXPECT_GT(brightness(pal[162]), 40);               // its frame
  EXPECT_GT(colour_distance(pal[71], pal[26]), 50);  // the highlight
}

TEST_F(DemoAssetsTest, TilesAreDistinctAndTheirModesFit) {
  PALETTE pal;
  BITMAP* b = load("KVBLOX1.PCX", pal);
  ASSERT_NE(b, nullptr);
  std::vector<uint8_t> modes = read_bytes("kvblox1.tra");
  // One mode byte a tile. The sheet has room for 256 tiles, and the last two cells are left out of
  // every check here.
  ASSERT_EQ(modes.size(), 254u);
  std::set<std::vector<uint8_t>> distinct;
  int per_mode[3] = {0, 0, 0};
  for (int t = 0; t < 254; ++t) {
    std::vector<uint8_t> pixels;
    int holes = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Tile 37, for example, is in row 2 and column 5, so its pixels start at y 32 and x 80.
        int p = b->line[16 * (t / 16) + y][16 * (t % 16) + x];
        pixels.push_back(static_cast<uint8_t>(p));
        holes += p == 0;
      }
    }
    // The set compares all 256 pixels, so two equal tiles count once and the total below falls
    // short of 254.
    distinct.insert(pixels);
    // Fatal, because the mode is the index into `per_mode` on the next line.
    ASSERT_LE(modes[t], 2) << "tile " << t;
    ++per_mode[modes[t]];
    if (modes[t] == 2) {
      EXPECT_GT(holes, 0) << "masked tile " << t << " has no colour-0 pixel";
    }
    if (modes[t] == 1) {
      EXPECT_EQ(holes, 0) << "opaque tile " << t << " has colour-0 pixels";
    }
    // The first row of the sheet. Mode 0 makes no demand on colour 0, unlike the two modes above.
    if (t < 16) {
      EXPECT_EQ(modes[t], 0) << "sky tile " << t;
    }
  }
  destroy_bitmap(b);
  EXPECT_EQ(distinct.size(), 254u);
  EXPECT_GE(per_mode[0], 16);
  EXPECT_GE(per_mode[1], 100);
  EXPECT_GE(per_mode[2], 30);
}

TEST_F(DemoAssetsTest, BackgroundRepeatsItsLeftHalf) {
  PALETTE pal;
  BITMAP* b = load("DEFAULTB.PCX", pal);
  ASSERT_NE(b, nullptr);
  std::set<int> colours;
  for (int y = 0; y < 200; ++y) {
    // Each row is 640 bytes, one a pixel; its second 320 must equal its first. That is why only
    // the left half is searched for colours.
    ASSERT_EQ(std::memcmp(b->line[y], b->line[y] + 320, 320), 0) << "row " << y;
    for (int x = 0; x < 320; ++x) colours.insert(b->line[y][x]);
  }
  destroy_bitmap(b);
  EXPECT_GT(colours.size(), 30u);
}

TEST_F(DemoAssetsTest, FontGlyphsSitInTheirCellsWithDescendersRaised) {
  PALETTE pal;
  BITMAP* image = load("kvfonts1.pcx", pal);
  ASSERT_NE(image, nullptr);
  BITMAP* glyph = create_bitmap_ex(8, 8, 8);
  // The sheet holds codes 32 to 123 in order. For 'g', code 103, g is 71: row 2, column 19, so its
  // cell starts at y 16 and x 152.
  for (int code = 32; code <= 123; ++code) {
    int g = code - 32;
    int raise = std::strchr("gpqyj", code) ? 2 : 0;
    char text[2] = {static_cast<char>(code), 0};
    // The text is drawn with a background of -1, which leaves the pixels around it alone, so the
    // glyph before would show through without this.
    clear_to_color(glyph, 0);
    textout_ex(glyph, font, text, 0, 0, 1, -1);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        int p = image->line[(g / 26) * 8 + y][(g % 26) * 8 + x];
        bool lit = p != 0 && brightness(pal[p]) > 30;  // the glyph, not its dark shadow
        // Row y of a raised letter must match row y + 2 of Allegro's built-in font. Its rows 6 and
        // 7 have no source row left and must be dark; the bound also keeps the read inside the
        // 8-row bitmap.
        bool wanted = y + raise < 8 && glyph->line[y + raise][x] != 0;
        ASSERT_EQ(lit, wanted) << "code " << code << " at " << x << "," << y;
      }
    }
  }
  destroy_bitmap(glyph);
  destroy_bitmap(image);
}

TEST_F(DemoAssetsTest, SpriteFileHoldsTheNamedFramesAndRecolours) {
  reserve_frame_pool();
  std::vector<uint8_t> bytes = read_bytes("grimlots.kff");
  // Null means no problem. The parse leaves its results in shared state, so `frame_count`, the
  // frames and `palette_remap` are worth reading only after it.
  ASSERT_EQ(parse_sprite_frames(bytes.data(), bytes.size()), nullptr);
  EXPECT_GE(frame_count, 155);
  for (int i = 0; i < frame_count; ++i) {
    SpriteFrame f;
    ASSERT_EQ(get_sprite_frame(i, &f), 1);
    EXPECT_GT(f.width * f.height, 0) << "frame " << i;
  }
  SpriteFrame cursor;
  ASSERT_EQ(get_sprite_frame(36, &cursor), 1);
  EXPECT_EQ(cursor.width, 16);
  EXPECT_EQ(cursor.height, 16);
  EXPECT_EQ(cursor.x_offset, 0);
  EXPECT_EQ(cursor.y_offset, 16);
  // Pixels run row by row, so this is column 5 of row 5 in a frame 16 wide.
  EXPECT_EQ(cursor.pixels[5 * 16 + 5], 0);  // an outline: clear inside
  EXPECT_NE(cursor.pixels[0], 0);
  std::set<std::vector<uint8_t>> figures;
  for (int n : {6, 15, 35, 68, 81, 100, 103}) {
    SpriteFrame f;
    ASSERT_EQ(get_sprite_frame(n, &f), 1);
    EXPECT_GE(f.height, 30) << "frame " << n;
    EXPECT_LE(f.height, 50) << "frame " << n;
    // Centred on the figure's x, with the half rounded towards zero: a width of 25 asks for -12.
    EXPECT_EQ(f.x_offset, -f.width / 2) << "frame " << n;
    EXPECT_EQ(f.y_offset, 0) << "frame " << n;
    figures.insert(std::vector<uint8_t>(f.pixels, f.pixels + f.width * f.height));
  }
  EXPECT_EQ(figures.size(), 7u);
  for (int band = 0; band < REMAP_BANDS; ++band) EXPECT_EQ(palette_remap[0][band], 0);
  // The cursor flashes between palettes 0 and 5, so palette 5 must move its colours.
  int k = cursor.pixels[0];
  // A band is 16 colours, so colour 37 would be in band 2. The outline's own band has to move, or
  // the flash would not show.
  EXPECT_NE(palette_remap[5][k / 16], 0);
  int recolouring = 0;
  for (int p = 1; p < REMAP_PALETTES; ++p) {
    for (int band = 0; band < REMAP_BANDS; ++band) {
      // Entries are whole multiples of 16, so a colour changes band and keeps its place within it.
      ASSERT_EQ(palette_remap[p][band] % 16, 0);
      if (palette_remap[p][band] != 0) {
        ++recolouring;
        // One changed band is enough; stopping here counts each palette once. Palette 0 is left
        // out of the loop because it must change nothing, and all the others must be counted.
        break;
      }
    }
  }
  EXPECT_EQ(recolouring, REMAP_PALETTES - 1);
}

TEST_F(DemoAssetsTest, DatafileHoldsMarkersPointerAndAColourFont) {
  DATAFILE* d = load_datafile("grimlot.dat");
  ASSERT_NE(d, nullptr);
  const int types[] = {DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_FONT};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d[i].type, types[i]) << "object " << i;
  EXPECT_EQ(d[4].type, DAT_END);
  for (int i = 0; i < 3; ++i) {
    BITMAP* b = static_cast<BITMAP*>(d[i].dat);
    EXPECT_GE(b->w, 8);
    EXPECT_LE(b->w, 16);
    // The bottom right corner stands for the surroundings of the shape; colour 0 is what a masked
    // draw leaves out.
    EXPECT_EQ(b->line[b->h - 1][b->w - 1], 0) << "object " << i << " is not clear around its shape";
  }
  FONT* f = static_cast<FONT*>(d[3].dat);
  EXPECT_TRUE(is_color_font(f));
  EXPECT_LE(text_height(f), 6);  // the choosers' rows are 6 pixels apart
  // Drawn with colour -1 the font keeps its own colours, not colour 255.
  BITMAP* b = create_bitmap_ex(8, 40, 8);
  clear_to_color(b, 0);
  textout_ex(b, f, "HEALTH", 0, 0, -1, -1);
  std::set<int> colours;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 40; ++x) colours.insert(b->line[y][x]);
  }
  EXPECT_EQ(colours.count(255), 0u);
  // The cleared background is one of the colours, so the font itself must bring at least two.
  EXPECT_GT(colours.size(), 2u);
  destroy_bitmap(b);
  // The markers and the font belong to the datafile and go with it; only the bitmap made here is
  // destroyed by itself.
  unload_datafile(d);
}

struct ExpectedMap {
  const char* name;
  const char* next_scene;
};

TEST_F(DemoAssetsTest, DemoMapsAreDesignedLevels) {
  static Level map;
  std::vector<uint8_t> modes = read_bytes("kvblox1.tra");
  ASSERT_EQ(modes.size(), 254u);
  // The maps form a chain: the first leads to the second, and the second ends the game.
  const ExpectedMap maps[] = {{"DEMO1.MAP", "DEMO2.MAP"}, {"DEMO2.MAP", "END"}};
  for (const ExpectedMap& expected : maps) {
    SCOPED_TRACE(expected.name);
    std::vector<uint8_t> bytes = read_bytes(expected.name);
    ASSERT_EQ(parse_map(bytes.data(), bytes.size(), map), MapDamage::NONE);
    EXPECT_STREQ(map.next_scene_name, expected.next_scene);
    EXPECT_STREQ(map.tile_set_name, "KVBLOX1.PCX");
    EXPECT_STREQ(map.background_name, "DEFAULTB.PCX");
    EXPECT_EQ(map.rows, 13);
    EXPECT_GE(map.length, 120);
    EXPECT_EQ(map.transparency, 1);
    EXPECT_NE(map.scroll_rate, 0);
    EXPECT_EQ(map.top_end_z, 128);
    EXPECT_EQ(map.bottom_end_z, 199);

    int used_modes[3] = {0, 0, 0};
    for (int i = 0; i < map.rows * map.length; ++i) {
      // Fatal, because the tile number is the index into the 254 modes on the next line.
      ASSERT_LT(map.tiles[i], 254);
      ++used_modes[modes[map.tiles[i]]];
    }
    EXPECT_GT(used_modes[0], 0);
    EXPECT_GT(used_modes[2], 0);

    // Starts below 0 so that a first trigger point at x 0 still counts as further right.
    int triggers = 0, previous_x = -1;
    std::set<int> kinds;
    for (const TriggerPoint& tp : map.trigger_points) {
      // A free slot must look untouched. Skipping it leaves `previous_x` alone, so the order is
      // checked between used slots even with free ones in between.
      if (tp.x == FREE_TRIGGER_X) {
        EXPECT_EQ(tp.enemy_count, 0);
        EXPECT_EQ(tp.enemies[0].z, FRESH_ENEMY_Z);
        continue;
      }
      ++triggers;
      EXPECT_GT(tp.x, previous_x);
      EXPECT_EQ(tp.x % 16, 0);
      // The last 320 pixels are kept clear: a level of 120 columns is 1920 wide and allows trigger
      // points up to x 1600.
      EXPECT_LE(tp.x, map.length * 16 - 320);
      EXPECT_GE(tp.max_at_once, 1);
      EXPECT_LE(tp.max_at_once, 6);
      EXPECT_GE(tp.enemy_count, 1);
      EXPECT_LE(tp.enemy_count, 16);
      previous_x = tp.x;
      // Only the first `enemy_count` slots are in use; what the others hold is not checked.
      for (int k = 0; k < tp.enemy_count; ++k) {
        const EnemySlot& e = tp.enemies[k];
        kinds.insert(e.kind);
        EXPECT_LE(e.kind, 23);
        EXPECT_LE(e.entrance, 12);
        EXPECT_LE(e.difficulty, 2);
        EXPECT_GE(e.z, 128);
        EXPECT_LE(e.z, 199);
      }
    }
    EXPECT_GE(triggers, 4);
    EXPECT_GE(kinds.size(), 5u);

    std::set<int> types;
    int filled_containers = 0;
    for (int i = 0; i < map.thing_count; ++i) {
      const Thing& t = map.things[i];
      types.insert(t.type);
      EXPECT_GE(t.x, 0);
      EXPECT_LT(t.x, map.length * 16);
      EXPECT_GE(t.z, 128);
      EXPECT_LE(t.z, 199);
      EXPECT_LT(t.palette, 200);
      // Counts things of type 3 that hold something; contents of 0 means empty.
      if (t.type == 3 && t.contents != 0) ++filled_containers;
    }
    // Equality, not a minimum: each of the six types must occur in each map, and no other type
    // may.
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_GE(filled_containers, 2);
  }
}

}  // namespace
}  // namespace grimlot::testing
