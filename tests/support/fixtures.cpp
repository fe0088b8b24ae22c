/*
 * Puts the editor's globals into a known start state and gives tests files, folders and picture
 * checks to work with. EditorTest runs reset_world before each test; Allegro, the datafile, the
 * frame pool and the bitmaps are made on first use and then reused, while their contents are
 * mostly refilled. The derived fixtures own a ScratchDir, built before SetUp runs, so relative
 * file names already land in the scratch folder. The text checks draw the expected text into
 * double_buffer and compare it with a recorded frame, so they overwrite whatever that buffer held.
 */
#include "support/fixtures.h"

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "app/startup.h"
#include "demo_assets/datafile.h"
#include "demo_assets/demo_assets.h"
#include "demo_assets/sprites.h"
#include "draw/font.h"
#include "level/level.h"
#include "level/sprite_frames.h"
#include "level/tileset.h"
#include "modes/chooser_frame.h"
#include "shell/editor_state.h"
#include "shell/unsaved_work.h"

namespace grimlot::testing {

void start_headless_allegro() {
  static bool started = false;
  if (started) return;
  started = true;
  install_allegro(SYSTEM_NONE, &errno, atexit);
  // Images loaded later keep their 8-bit depth, so pixel bytes remain palette indexes that tests
  // can compare.
  set_color_conversion(COLORCONV_NONE);
}

std::vector<uint8_t> make_sprite_file(const std::vector<FrameSpec>& frames,
                                      const std::vector<std::vector<int16_t>>& remap) {
  std::vector<demo::DemoFrame> encoded;
  for (const FrameSpec& f : frames) {
    std::vector<uint8_t> pixels = f.pixels;
    if (pixels.empty()) pixels.assign(static_cast<size_t>(f.width * f.height), 7);
    encoded.push_back(demo::DemoFrame{f.x_offset, f.y_offset, f.width, f.height, pixels});
  }
  // The table is static but every entry is written on each call, so no earlier remap survives.
  // Rows or bands that `remap` leaves out become 0.
  static demo::RemapTable table;
  for (int p = 0; p < REMAP_PALETTES; p++)
    for (int b = 0; b < REMAP_BANDS; b++)
      table[p][b] = p < static_cast<int>(remap.size()) && b < static_cast<int>(remap[p].size()) ? remap[p][b] : 0;
  return demo::encode_sprite_file(encoded, table);
}

std::vector<FrameSpec> default_frames() {
  std::vector<FrameSpec> frames;
  for (int i = 0; i < 160; i++) frames.push_back(FrameSpec{-4, 0, 8, 8, {}});
  std::vector<uint8_t> outline(16 * 16, 0);
  // Draws all four edges in one pass: i = 3 sets 3 (top), 243 (bottom), 48 (left) and 63 (right).
  // The inside stays 0.
  for (int i = 0; i < 16; i++) {
    outline[i] = outline[15 * 16 + i] = outline[i * 16] = outline[i * 16 + 15] = 15;
  }
  frames[36] = FrameSpec{0, 16, 16, 16, outline};
  return frames;
}

// The demo pack's datafile: the markers, the pointer and the colour font
// the choosers and modes draw with. Nothing changes it, so it is read once.
void load_demo_datafile() {
  if (game_datafile) return;
  // The process id keeps test processes running side by side from writing and removing each
  // other's file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("grimlot-fixture-" + std::to_string(getpid()) + ".dat")).string();
  ASSERT_EQ(demo::write_datafile(path.c_str()), 1);
  game_datafile = load_datafile(path.c_str());
  ASSERT_NE(game_datafile, nullptr);
  std::remove(path.c_str());
}

void reset_world() {
  start_headless_allegro();
  use_scripted_platform();
  reset_editor();
  clear_level();
  set_start_attributes();
  reset_trigger_points();
  // The size and names follow the reset calls, so none of those can undo them.
  level.rows = VIEW_ROWS;
  level.length = START_LENGTH;
  // As at start-up, the bytes after each name's terminator are 0: they are
  // saved with the map.
  for (auto [name, value] :
       {std::pair{level.tile_set_name, START_TILE_SET}, std::pair{level.next_scene_name, NO_NEXT_SCENE},
        std::pair{level.background_name, START_BACKGROUND}}) {
    std::memset(name, 0, NAME_BYTES);
    std::snprintf(name, NAME_BYTES, "%s", value);
  }

  for (int t = 0; t < TILE_COUNT; t++) {
    std::memset(&tile_set.tile_pixels[t * TILE_PIXELS], t + 1, TILE_PIXELS);
    tile_set.tile_modes[t] = TILE_OPAQUE;
  }
  // A test may have loaded a background of another size.
  if (background_image && (background_image->w != 640 || background_image->h != 200)) {
    destroy_bitmap(background_image);
    background_image = nullptr;
  }
  if (!background_image) background_image = create_bitmap_ex(8, 640, 200);
  // Colours run from 1 to 250 and never reach 0: x = 249 gives 250, x = 250 gives 1 again, and x =
  // 320 restarts the pattern.
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 640; x++) background_image->line[y][x] = static_cast<uint8_t>(x % 320 % 250 + 1);
  // Glyph 0 is blank. Each other glyph sets every third pixel, at a phase and colour taken from
  // its number: glyph 1 sets pixels 2, 5, 8 and so on to 201. The stride of 64 relies on 8 x 8
  // glyphs.
  for (int g = 0; g < GLYPH_COUNT; g++)
    for (int i = 0; i < GLYPH_SIZE * GLYPH_SIZE; i++)
      font_glyphs[g * 64 + i] = g == 0 ? 0 : ((i + g) % 3 == 0 ? static_cast<uint8_t>(200 + g % 50) : 0);

  // The pool is reserved once and must exist before the frames are parsed into it.
  if (!frame_pool) reserve_frame_pool();
  const std::vector<uint8_t> sprites = make_sprite_file(default_frames());
  EXPECT_EQ(parse_sprite_frames(sprites.data(), sprites.size()), nullptr);

  load_demo_datafile();
  if (!double_buffer) double_buffer = create_bitmap_ex(8, 320, 200);
  if (!saved_screen) saved_screen = create_bitmap_ex(8, 320, 200);
  clear_to_color(double_buffer, 0);
  clear_to_color(saved_screen, 0);
  // As at start-up, nothing of the level is unsaved.
  note_level_replaced(map_name);
}

// Remembers the working directory and XDG_STATE_HOME before changing either. The state folder lies
// beside the scratch folder, not in it, so listing the scratch folder shows nothing of it.
ScratchDir::ScratchDir() {
  previous = std::filesystem::current_path().string();
  std::string templ = (std::filesystem::temp_directory_path() / "grimlot-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in a zero
  // byte.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  path = mkdtemp(buf.data());
  std::string state_templ = (std::filesystem::temp_directory_path() / "grimlot-state-XXXXXX").string();
  std::vector<char> state_buf(state_templ.begin(), state_templ.end());
  state_buf.push_back('\0');
  state_home = mkdtemp(state_buf.data());
  // Copied into a string at once, because the setenv below may invalidate the pointer. An empty
  // copy stands for a variable that was not set.
  if (const char* old = std::getenv("XDG_STATE_HOME")) previous_state_home = old;
  setenv("XDG_STATE_HOME", state_home.c_str(), 1);
  std::filesystem::current_path(path);
}

ScratchDir::~ScratchDir() {
  // Leaves the scratch folder before deleting it. The error_code overloads keep a failed removal
  // from throwing out of the destructor.
  std::filesystem::current_path(previous);
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
  std::filesystem::remove_all(state_home, ignored);
  if (previous_state_home.empty())
    unsetenv("XDG_STATE_HOME");
  else
    setenv("XDG_STATE_HOME", previous_state_home.c_str(), 1);
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_pcx(const char* name, int w, int h, int colour) {
  BITMAP* image = create_bitmap_ex(8, w, h);
  clear_to_color(image, colour);
  PALETTE pal;
  // Allegro palette components run from 0 to 63, hence the division: entry 255 gets red 63. Four
  // neighbouring entries share each red.
  for (int i = 0; i < 256; i++) pal[i] = RGB{static_cast<unsigned char>(i / 4), 0, 0, 0};
  ASSERT_EQ(save_pcx(name, image, pal), 0);
  destroy_bitmap(image);
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Red counts 0 to 63 within each block of 64 entries and green tells the four blocks apart: entry
// 130 is red 2, green 32.
void use_distinct_palette() {
  for (int i = 0; i < 256; i++)
    level_palette[i] = RGB{static_cast<unsigned char>(i % 64), static_cast<unsigned char>(i / 64 * 16), 0, 0};
}

void DemoAssetsTest::SetUp() {
  EditorTest::SetUp();
  ::testing::internal::CaptureStdout();
  // The result is kept until the capture has ended, since a failing ASSERT returns at once and
  // would leave standard output captured.
  const int made = demo::generate_demo_assets(".");
  ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(made);
}

// The base set-up must come first: it puts in the names that the two images are saved under, and
// it would reset the length.
void LevelFolderTest::SetUp() {
  EditorTest::SetUp();
  write_pcx(level.tile_set_name, 16, 16, 1);
  write_pcx(level.background_name, 16, 16, 1);
  level.length = 100;
}

// Compares the whole text box, background pixels included, so a stray pixel fails as well as a
// missing one. The box must lie inside the 320 x 200 buffer, as the loop reads it without
// clipping.
bool shows_datafile_text(const ShownFrame& frame, int x, int y, const char* text) {
  clear_to_color(double_buffer, CHOOSER_BOX_COLOUR);
  draw_datafile_text(x, y, text);
  const int w = text_length(static_cast<FONT*>(game_datafile[DATAFILE_FONT].dat), text);
  const int h = text_height(static_cast<FONT*>(game_datafile[DATAFILE_FONT].dat));
  for (int r = y; r < y + h; r++)
    for (int c = x; c < x + w; c++)
      if (frame.at(c, r) != double_buffer->line[r][c]) return false;
  return true;
}

// The box is GLYPH_SIZE pixels wide per character. An empty text compares nothing and gives true.
bool shows_editor_text(const ShownFrame& frame, int x, int y, const char* text, int background) {
  clear_to_color(double_buffer, background);
  draw_text(double_buffer, x, y, text);
  for (int r = y; r < y + GLYPH_SIZE; r++)
    for (int c = x; c < x + GLYPH_SIZE * static_cast<int>(std::strlen(text)); c++)
      if (frame.at(c, r) != double_buffer->line[r][c]) return false;
  return true;
}

}  // namespace grimlot::testing
