#include "support/scripted_platform.h"

#include <allegro.h>

#include <cstring>
#include <deque>

#include "platform/click_latch.h"
#include "platform/platform.h"

namespace grimlot::testing {
namespace {

std::vector<PassInput> script;
size_t step = 0;
std::deque<int> typed;
std::vector<ShownFrame> frames;
int clear_calls = 0;
int idles = 0;
std::vector<std::string> titles;
int opened_scale = -1;
const char* display_problem = nullptr;
std::vector<RGB> palette;
int screen_clears = 0;
// The buttons go through the real platform's latch: each step's presses and
// releases are noted as the input thread would, once, when the step is
// first polled.
ButtonEvents button_events;
ClickLatch click_latch;
size_t buttons_noted = 0;  // steps whose presses and releases are noted

const PassInput& current() {
  if (step >= script.size()) throw ScriptExhausted("the input script ran out");
  return script[step];
}

// The last step may show its frame; anything after that, a read of input
// or another frame, has run past the script.
void advance() {
  if (step >= script.size()) throw ScriptExhausted("the input script ran out");
  step++;
}

int scripted_key_down(int scancode) {
  for (int k : current().keys)
    if (k == scancode) return 1;
  return 0;
}
int scripted_mouse_x() { return current().mouse_x; }
int scripted_mouse_y() { return current().mouse_y; }
// Between two passes a held button is let go before a click of its own,
// and a button held in the next pass goes down after them.
void note_step_buttons(size_t at) {
  const int before = at > 0 ? script[at - 1].mouse_b : 0;
  const PassInput& pass = script[at];
  for (int b = 0; b < LATCHED_BUTTONS; b++) {
    const int bit = 1 << b;
    int clicked = 0;
    for (int c : pass.clicks) clicked |= c;
    if ((before & bit) && (!(pass.mouse_b & bit) || (clicked & bit))) note_button_up(button_events, b);
  }
  for (int c : pass.clicks)
    for (int b = 0; b < LATCHED_BUTTONS; b++)
      if (c & (1 << b)) {
        note_button_down(button_events, b);
        note_button_up(button_events, b);
      }
  for (int b = 0; b < LATCHED_BUTTONS; b++)
    if (pass.mouse_b & (1 << b)) note_button_down(button_events, b);
}

int scripted_mouse_buttons() {
  current();
  while (buttons_noted <= step) note_step_buttons(buttons_noted++);
  return latched_buttons(click_latch, button_events, static_cast<long long>(step));
}

int scripted_read_key() {
  if (typed.empty()) {
    if (step >= script.size()) throw ScriptExhausted("read_key with no typed key queued");
    advance();
    return 0;
  }
  const int k = typed.front();
  typed.pop_front();
  return k;
}

void scripted_clear_key_buffer() { clear_calls++; }

void scripted_show_frame(BITMAP* frame, FramePace pace) {
  ShownFrame shown{std::vector<uint8_t>(320 * 200), pace == WAIT_FOR_RETRACE};
  for (int y = 0; y < 200; y++) std::memcpy(&shown.pixels[y * 320], frame->line[y], 320);
  frames.push_back(std::move(shown));
  advance();
}

void scripted_idle() {
  idles++;
  advance();
}

// Every pass so far that used the close button counts once.
int scripted_close_requested() {
  int uses = 0;
  for (size_t i = 0; i <= step && i < script.size(); i++) uses += script[i].close;
  return uses;
}
// The first signal stays, like the real handler's note.
int scripted_quit_signal() {
  for (size_t i = 0; i <= step && i < script.size(); i++)
    if (script[i].signal) return script[i].signal;
  return 0;
}
long long scripted_milliseconds() {
  long long now = 0;
  for (size_t i = 0; i <= step && i < script.size(); i++)
    if (script[i].clock >= 0) now = script[i].clock;
  return now;
}
void scripted_set_title(const char* title) { titles.emplace_back(title); }
int scripted_mouse_wheel() { return current().wheel; }

// The tests start Allegro themselves, without a display.
const char* scripted_start_library() { return nullptr; }
const char* scripted_open_display(int scale) {
  opened_scale = scale;
  return display_problem;
}
const char* scripted_install_input() { return nullptr; }
void scripted_set_palette(const RGB* colours) { palette.assign(colours, colours + PAL_SIZE); }
void scripted_clear_screen() { screen_clears++; }

const Platform scripted = {
    .key_down = scripted_key_down,
    .mouse_x = scripted_mouse_x,
    .mouse_y = scripted_mouse_y,
    .mouse_buttons = scripted_mouse_buttons,
    .read_key = scripted_read_key,
    .clear_key_buffer = scripted_clear_key_buffer,
    .show_frame = scripted_show_frame,
    .idle = scripted_idle,
    .close_requested = scripted_close_requested,
    .set_title = scripted_set_title,
    .mouse_wheel = scripted_mouse_wheel,
    .start_library = scripted_start_library,
    .open_display = scripted_open_display,
    .install_input = scripted_install_input,
    .set_palette = scripted_set_palette,
    .clear_screen = scripted_clear_screen,
    .quit_signal = scripted_quit_signal,
    .milliseconds = scripted_milliseconds,
};

}  // namespace

void use_scripted_platform() {
  script.clear();
  step = 0;
  typed.clear();
  frames.clear();
  clear_calls = 0;
  idles = 0;
  titles.clear();
  opened_scale = -1;
  display_problem = nullptr;
  palette.clear();
  screen_clears = 0;
  button_events.word = 0;
  click_latch = ClickLatch{};
  buttons_noted = 0;
  platform = &scripted;
}

void add_pass(const PassInput& pass) { script.push_back(pass); }
void add_passes(int count, const PassInput& pass) {
  for (int i = 0; i < count; i++) script.push_back(pass);
}

void queue_typed(std::initializer_list<int> keys) {
  for (int k : keys) typed.push_back(k);
}

void queue_text(const char* text) {
  for (const char* p = text; *p; p++) typed.push_back(static_cast<unsigned char>(*p));
}

const std::vector<ShownFrame>& shown_frames() { return frames; }
int passes_left() { return static_cast<int>(script.size() - step); }
int clear_key_buffer_calls() { return clear_calls; }
int idle_calls() { return idles; }
size_t typed_left() { return typed.size(); }
const std::vector<std::string>& window_titles() { return titles; }

void refuse_display(const char* problem) { display_problem = problem; }
int display_scale_asked() { return opened_scale; }
const std::vector<RGB>& screen_palette() { return palette; }
int screen_clear_calls() { return screen_clears; }

}  // namespace grimlot::testing
