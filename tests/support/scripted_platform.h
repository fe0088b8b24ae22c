// A scripted stand-in for the platform layer: the test sets the key, Shift,
// Ctrl and mouse states pass by pass, queues typed keys, and reads every
// frame shown. Running past the script throws ScriptExhausted, so a test
// fails instead of hanging.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace grimlot::testing {

struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct PassInput {
  std::vector<int> keys;  // scancodes held during the pass
  int mouse_x = 0;
  int mouse_y = 0;
  int mouse_b = 0;        // the buttons held during the pass (1 left, 2 right)
  int wheel = 0;         // the wheel's position (mouse_z) during the pass
  int close = 0;         // 1: the window's close button has been used by this pass
  int signal = 0;        // a quit signal (SIGTERM, SIGHUP, SIGINT) that has come by this pass
  long long clock = -1;  // the clock in milliseconds from this pass on; -1 keeps it
  std::vector<int> clicks = {};  // buttons pressed and released since the pass before, in order
};

struct ShownFrame {
  std::vector<uint8_t> pixels;  // 320 x 200, row by row
  int waited_for_retrace;
  uint8_t at(int x, int y) const { return pixels[y * 320 + x]; }
};

// Installs the double as `platform` and forgets any earlier script.
void use_scripted_platform();

// Appends passes. The script advances one step each time a frame is shown
// or a waiting loop idles; the state seen before the first advance is the
// first step's. Reading input after the last step, or showing a second
// frame after it, throws.
void add_pass(const PassInput& pass);
void add_passes(int count, const PassInput& pass);
// Typed keys for read_key (with none queued it waits one step and returns
// 0): each character's Unicode value, as ureadkey() gives it.
void queue_typed(std::initializer_list<int> keys);
void queue_text(const char* text);  // each character, then nothing more

const std::vector<ShownFrame>& shown_frames();
int passes_left();
int clear_key_buffer_calls();
int idle_calls();
size_t typed_left();
// Every title the editor gave the window, in order.
const std::vector<std::string>& window_titles();

// Start-up: the display opens (with the scale asked for) unless refused;
// the palette last set on the screen (empty before any), and how often
// the screen was cleared.
void refuse_display(const char* problem);
int display_scale_asked();
const std::vector<RGB>& screen_palette();
int screen_clear_calls();

}  // namespace grimlot::testing
