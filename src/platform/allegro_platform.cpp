// The real platform: Allegro's keyboard, mouse and timer drivers, and a
// window that shows the 320 x 200 frame scaled by a whole factor.
#include "platform/platform.h"

#include <csignal>

namespace grimlot {
namespace {

constexpr int FRAME_WIDTH = 320;
constexpr int FRAME_HEIGHT = 200;
constexpr int MAX_SCALE = 4;
constexpr int FRAMES_PER_SECOND = 70;  // the refresh rate of the game's display mode

int scale = 1;
volatile int frame_ticks = 0;
volatile int close_button_used = 0;
volatile sig_atomic_t quit_signal_seen = 0;
int shown_tick = 0;

void count_frame_tick() { frame_ticks++; }
END_OF_FUNCTION(count_frame_tick)

// Allegro calls this from its own thread: it only raises a flag that the
// editor's loops read.
void note_close_button() { close_button_used = 1; }

// SIGTERM and SIGHUP end the editor the way the close button does: the
// handler only raises a flag, and the main loop leaves through its usual
// way out. The handler is used once; a second signal ends the editor at
// once, should the first find it waiting in a prompt.
void note_quit_signal(int) { quit_signal_seen = 1; }

void install_quit_signals() {
  struct sigaction action = {};
  action.sa_handler = note_quit_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  // The last line on the way out must not end the editor when nobody reads it.
  signal(SIGPIPE, SIG_IGN);
}

int allegro_key_down(int scancode) { return scancode > 0 && scancode < KEY_MAX && key[scancode]; }
int allegro_mouse_x() { return mouse_x / scale; }
int allegro_mouse_y() { return mouse_y / scale; }
int allegro_mouse_buttons() { return mouse_b; }
int allegro_read_key() { return readkey(); }
void allegro_clear_key_buffer() { clear_keybuf(); }

// A window has no retrace to wait for, so the pass is paced by a timer
// tick at the game's frame rate, sleeping rather than spinning.
void wait_for_frame_tick() {
  while (frame_ticks == shown_tick) rest(1);
  shown_tick = frame_ticks;
  vsync();
}

void allegro_show_frame(BITMAP* frame, int wait_retrace) {
  if (wait_retrace) wait_for_frame_tick();
  acquire_screen();
  if (scale == 1)
    blit(frame, screen, 0, 0, 0, 0, FRAME_WIDTH, FRAME_HEIGHT);
  else
    stretch_blit(frame, screen, 0, 0, FRAME_WIDTH, FRAME_HEIGHT, 0, 0, FRAME_WIDTH * scale,
                 FRAME_HEIGHT * scale);
  release_screen();
}

void allegro_idle() { rest(1); }
int allegro_close_requested() { return close_button_used || quit_signal_seen; }
void allegro_set_title(const char* title) { set_window_title(title); }
int allegro_mouse_wheel() { return mouse_z; }

}  // namespace

const Platform allegro_platform = {
    allegro_key_down,         allegro_mouse_x,   allegro_mouse_y, allegro_mouse_buttons,
    allegro_read_key,         allegro_clear_key_buffer, allegro_show_frame, allegro_idle,
    allegro_close_requested,  allegro_set_title,  allegro_mouse_wheel,
};

int pick_scale(int desktop_width, int desktop_height) {
  int s = MAX_SCALE;
  while (s > 1 && (FRAME_WIDTH * s > desktop_width || FRAME_HEIGHT * s > desktop_height)) s--;
  return s;
}

int open_display(int requested_scale) {
  scale = requested_scale;
  if (scale <= 0) {
    int w = 0, h = 0;
    scale = get_desktop_resolution(&w, &h) == 0 ? pick_scale(w, h) : 1;
  }
  set_color_depth(8);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, FRAME_WIDTH * scale, FRAME_HEIGHT * scale, 0, 0) != 0 &&
      set_gfx_mode(GFX_AUTODETECT, FRAME_WIDTH * scale, FRAME_HEIGHT * scale, 0, 0) != 0)
    return 0;
  set_window_title("grimlot-editor");
  set_close_button_callback(note_close_button);
  install_quit_signals();
  return 1;
}

// Without a mouse the editor still loads, saves and scrolls; without the
// keyboard or the timer it cannot run at all.
const char* install_input_drivers() {
  if (install_keyboard() != 0) return "Could not install the keyboard";
  if (install_timer() != 0) return "Could not install the timer";
  install_mouse();
  LOCK_VARIABLE(frame_ticks);
  LOCK_FUNCTION(count_frame_tick);
  if (install_int_ex(count_frame_tick, BPS_TO_TIMER(FRAMES_PER_SECOND)) != 0)
    return "Could not install the frame timer";
  return nullptr;
}

int display_scale() { return scale; }

}  // namespace grimlot
