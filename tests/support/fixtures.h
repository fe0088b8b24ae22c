// Headless set-up shared by the tests: Allegro without a display, memory
// bitmaps, a small synthetic tile set, background, font and sprite store,
// and the start-up level.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/scripted_platform.h"

namespace grimlot::testing {

struct FrameSpec {
  int x_offset;
  int y_offset;
  int width;
  int height;
  std::vector<uint8_t> pixels;  // width x height, empty: filled with colour 7
};

// Allegro with SYSTEM_NONE and no colour conversion; idempotent.
void start_headless_allegro();
// The bytes of a sprite frame file with these frames and a zero remap table
// (blocks 4 and 5 zero too). `remap` may override palette_remap rows.
std::vector<uint8_t> make_sprite_file(const std::vector<FrameSpec>& frames,
                                      const std::vector<std::vector<int16_t>>& remap = {});
// 160 small frames; frame 36 a 16 x 16 outline, the item frames 8 x 8.
std::vector<FrameSpec> default_frames();

// The demo pack's datafile ("grimlot.dat") as game_datafile, read once.
void load_demo_datafile();

// The start-up state without files or a display: level, editor state, a
// tile set whose tile t is colour t + 1 (modes all opaque), a 640 x 200
// background, a font, the default frames, the demo datafile, cleared
// buffers, scripted input.
void reset_world();

// A level palette of 256 different colours, so that the fixture's tiles
// (tile t all colour t + 1) each reduce to their own colour.
void use_distinct_palette();

// A fresh folder under the test's temporary directory; the working
// directory moves there for the test and back in the destructor.
// A scratch folder made the working directory, with a user's state folder
// of its own elsewhere (XDG_STATE_HOME), so no test reads or writes the
// real user's and the folder holds only what a test puts there.
struct ScratchDir {
  std::string path;
  std::string state_home;
  std::string previous;
  std::string previous_state_home;
  ScratchDir();
  ~ScratchDir();
};
void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);
// An 8-bit PCX image of one colour, with a palette of reds.
void write_pcx(const char* name, int w, int h, int colour);
std::vector<uint8_t> read_bytes(const std::string& path);

// Whether the frame shows the text as the datafile font draws it on the
// choosers' box colour at (x, y); draws into double_buffer.
bool shows_datafile_text(const ShownFrame& frame, int x, int y, const char* text);
// Whether the frame shows the text in the editor font on `background`
// at (x, y); draws into double_buffer.
bool shows_editor_text(const ShownFrame& frame, int x, int y, const char* text, int background = 0);

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_world(); }
};

// A test in a scratch folder that holds the demo assets, made without a
// word on standard output.
class DemoAssetsTest : public EditorTest {
 protected:
  ScratchDir dir;
  void SetUp() override;
};

// A test in a scratch folder that holds the level's tile set and
// background, with a level of 100 blocks: a check of the level finds only
// the problems the test plants.
class LevelFolderTest : public EditorTest {
 protected:
  ScratchDir dir;
  void SetUp() override;
};

}  // namespace grimlot::testing
