// The real platform: Allegro's keyboard, mouse and timer drivers, and a
// window that shows the 320 x 200 frame scaled by a whole factor.
#include "platform/platform.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "platform/click_latch.h"
#include "platform/lost_window.h"
#include "platform/scale_frame.h"

namespace grimlot {
namespace {

constexpr int FRAMES_PER_SECOND = 70;  // the refresh rate of the game's display mode
// The screen's depth when the desktop's is not known: the frame's own.
constexpr int FALLBACK_DEPTH = 8;
// Frame rows scaled and sent at a time: at scale 4 on a 32-bit desktop a
// band of 160 KB, which stays in the processor's cache between the scaling
// and the copy into the screen.
constexpr int BAND_ROWS = 8;
// The share of the desktop, in percent, that a window of the default scale
// may take: the rest is left to the window's frame, its title bar and the
// desktop's panels.
constexpr int DESKTOP_WIDTH_PERCENT = 95;
constexpr int DESKTOP_HEIGHT_PERCENT = 90;
// Allegro's X event thread wakes every millisecond to see whether its 10 ms
// input round is due. Started with this much timer slack, it may sleep on
// until the round is due, and the round still comes at least once a frame.
constexpr unsigned long EVENT_THREAD_SLACK_NS = 3000000;

constexpr std::chrono::milliseconds START_RETRY_WAIT{500};

using PaceClock = std::chrono::steady_clock;
constexpr PaceClock::duration FRAME_PERIOD =
    std::chrono::duration_cast<PaceClock::duration>(std::chrono::seconds(1)) / FRAMES_PER_SECOND;

int scale = 1;
// Presses and releases as Allegro's input thread reports them, and the
// buttons as the editor's polls see them. A poll is the stretch between two
// frames or waits: each loop reads the buttons once a poll.
ButtonEvents button_events;
ClickLatch click_latch;
long long poll_number = 0;
volatile int close_button_uses = 0;
volatile sig_atomic_t quit_signal_seen = 0;
// Ticks are whole frame periods since start-up; the pass shows at most one
// frame per tick.
const PaceClock::time_point pace_start = PaceClock::now();
long long shown_tick = -1;
// The frame last put into the window, so that only what changed is scaled
// and sent again.
BITMAP* shown = nullptr;
int shown_valid = 0;
// The screen has the desktop's colour depth, so that Allegro's X driver
// converts nothing on the way to the window: each frame colour's pixel
// value at that depth (from the palette last set), and a band of scaled
// rows that each changed rectangle goes through.
uint32_t screen_colours[PAL_SIZE];
BITMAP* band = nullptr;

// Allegro calls this from its own thread: it only raises a flag that the
// editor's loops read.
void note_close_button() { close_button_uses = close_button_uses + 1; }

constexpr int QUIT_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT};

// SIGTERM, SIGHUP and SIGINT end the editor: the handler only notes the
// signal, and every waiting loop and the main loop leave through their
// usual way out. The handler is used once: a second quit signal, of any of
// the three kinds, ends the editor at once, should the first find it stuck.
// The second says what the work comes to before the signal ends the editor.
std::atomic<LastWords> last_words{nullptr};

void end_on_second_quit_signal(int signal_number) {
  if (const LastWords say = last_words.load()) say();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void note_quit_signal(int signal_number) {
  quit_signal_seen = signal_number;
  struct sigaction second = {};
  second.sa_handler = end_on_second_quit_signal;
  sigemptyset(&second.sa_mask);
  second.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int s : QUIT_SIGNALS) sigaction(s, &second, nullptr);
}

void install_quit_signals() {
  struct sigaction action = {};
  action.sa_handler = note_quit_signal;
  sigemptyset(&action.sa_mask);
  for (int s : QUIT_SIGNALS) sigaction(s, &action, nullptr);
  // The last line on the way out must not end the editor when nobody reads it.
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace

void on_second_quit_signal(LastWords say) { last_words = say; }

namespace {

int allegro_key_down(int scancode) { return scancode > 0 && scancode < KEY_MAX && key[scancode]; }
int allegro_mouse_x() { return mouse_x / scale; }
int allegro_mouse_y() { return mouse_y / scale; }
int allegro_mouse_buttons() { return latched_buttons(click_latch, button_events, poll_number); }

// Allegro calls this from its input thread on every change of the mouse;
// it only notes the buttons' presses and releases, without waiting.
void note_mouse_flags(int flags) {
  if (flags & MOUSE_FLAG_LEFT_DOWN) note_button_down(button_events, 0);
  if (flags & MOUSE_FLAG_LEFT_UP) note_button_up(button_events, 0);
  if (flags & MOUSE_FLAG_RIGHT_DOWN) note_button_down(button_events, 1);
  if (flags & MOUSE_FLAG_RIGHT_UP) note_button_up(button_events, 1);
}

long long current_tick() { return (PaceClock::now() - pace_start) / FRAME_PERIOD; }

// Sleeps until the next tick begins: every waiting loop polls at most once
// per frame, which is as often as its input can change what it shows.
void sleep_to_next_tick() { std::this_thread::sleep_until(pace_start + (current_tick() + 1) * FRAME_PERIOD); }

// readkey() polls every millisecond while it waits; a frame is soon enough
// for a typed key.
int allegro_read_key() {
  poll_number++;
  if (!keypressed()) sleep_to_next_tick();
  return keypressed() ? ureadkey(nullptr) : 0;
}
void allegro_clear_key_buffer() { clear_keybuf(); }

// A window has no retrace to wait for, so the pass is paced by the clock at
// the game's frame rate, sleeping rather than spinning. A pass that took
// longer than a tick goes on at once; the lost frames are not made up.
void wait_for_frame_tick() {
  if (current_tick() <= shown_tick) sleep_to_next_tick();
  shown_tick = current_tick();
  if (!is_windowed_mode()) vsync();
}

// The rows first_row..end_row-1 and columns first_column..end_column-1
// hold every pixel in which `frame` differs from the frame shown last.
struct Changed {
  int first_row = FRAME_H, end_row = 0, first_column = FRAME_W, end_column = 0;
};

// A full-screen mode may lose its picture (a console switch), so there
// every frame is sent whole.
Changed find_changes(BITMAP* frame) {
  if (!shown || !shown_valid || !is_windowed_mode()) return Changed{0, FRAME_H, 0, FRAME_W};
  Changed c;
  for (int y = 0; y < FRAME_H; y++) {
    const unsigned char* now = frame->line[y];
    const unsigned char* before = shown->line[y];
    if (std::memcmp(now, before, FRAME_W) == 0) continue;
    int first = 0, end = FRAME_W;
    while (now[first] == before[first]) first++;
    while (now[end - 1] == before[end - 1]) end--;
    if (y < c.first_row) c.first_row = y;
    c.end_row = y + 1;
    if (first < c.first_column) c.first_column = first;
    if (end > c.end_column) c.end_column = end;
  }
  return c;
}

// The changed rectangle, a band of rows at a time: each frame pixel is
// turned into the screen's colour and scaled once, then the band is
// copied into the screen, a plain copy between bitmaps of one depth.
void send_rectangle(BITMAP* frame, const Changed& c) {
  const int bytes_per_pixel = (bitmap_color_depth(screen) + 7) / 8;
  const int w = c.end_column - c.first_column;
  for (int y = c.first_row; y < c.end_row; y += BAND_ROWS) {
    const int rows = std::min(BAND_ROWS, c.end_row - y);
    scale_frame(frame->line, FrameArea{c.first_column, y, w, rows}, scale, screen_colours, bytes_per_pixel, band->line);
    blit(band, screen, c.first_column * scale, 0, c.first_column * scale, y * scale, w * scale, rows * scale);
  }
}

// The window keeps its picture by itself (Allegro repaints it when it is
// uncovered), so a frame is sent only where it differs from the last one;
// a designer standing still costs one comparison per frame.
void allegro_show_frame(BITMAP* frame, FramePace pace) {
  poll_number++;
  if (pace == WAIT_FOR_RETRACE) wait_for_frame_tick();
  const Changed c = find_changes(frame);
  if (c.end_row == 0) return;
  const int w = c.end_column - c.first_column;
  const int h = c.end_row - c.first_row;
  acquire_screen();
  send_rectangle(frame, c);
  release_screen();
  if (shown) {
    blit(frame, shown, c.first_column, c.first_row, c.first_column, c.first_row, w, h);
    shown_valid = 1;
  }
}

void allegro_idle() {
  poll_number++;
  sleep_to_next_tick();
}
int allegro_close_requested() { return close_button_uses; }
int allegro_quit_signal() { return quit_signal_seen; }
long long allegro_milliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(PaceClock::now() - pace_start).count();
}
void allegro_set_title(const char* title) { set_window_title(title); }
int allegro_mouse_wheel() { return mouse_z; }

// allegro_init() starts the X event thread, which keeps the timer slack
// of the thread that started it; the editor's own thread gets its slack
// back, so its frames keep their pace.
int init_allegro_with_slack() {
#ifdef __linux__
  const int own_slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
  prctl(PR_SET_TIMERSLACK, EVENT_THREAD_SLACK_NS, 0, 0, 0);
  const int result = allegro_init();
  if (own_slack > 0) prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(own_slack), 0, 0, 0);
  return result;
#else
  return allegro_init();
#endif
}

// Right after an editor was killed, Allegro's start has been seen to fail
// once on the same display; the designer restarting after a crash is told
// why, and the start is tried once more after a moment.
const char* allegro_start_library() {
  if (init_allegro_with_slack() != 0) {
    std::fprintf(stderr, "grimlot-editor: Allegro could not start (%s); trying once more.\n",
                 allegro_error[0] ? allegro_error : "no reason given");
    std::this_thread::sleep_for(START_RETRY_WAIT);
    if (init_allegro_with_slack() != 0) return "Could not initialise Allegro";
  }
  set_color_conversion(COLORCONV_NONE);
  return nullptr;
}

const char* allegro_open_display(int requested_scale) {
  static char problem[160];
  int desktop_w = 0, desktop_h = 0;
  const int desktop_known = get_desktop_resolution(&desktop_w, &desktop_h) == 0;
  scale = requested_scale;
  if (scale <= 0)
    scale = desktop_known ? pick_scale(desktop_w, desktop_h) : 1;
  else if (desktop_known && (FRAME_W * scale > desktop_w || FRAME_H * scale > desktop_h))
    std::fprintf(stderr, "grimlot-editor: a window of scale %d (%d x %d) is larger than the desktop (%d x %d)\n", scale,
                 FRAME_W * scale, FRAME_H * scale, desktop_w, desktop_h);
  const int desktop_depth = desktop_color_depth();
  set_color_depth(desktop_depth > 0 ? desktop_depth : FALLBACK_DEPTH);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, FRAME_W * scale, FRAME_H * scale, 0, 0) != 0 &&
      set_gfx_mode(GFX_AUTODETECT, FRAME_W * scale, FRAME_H * scale, 0, 0) != 0) {
    std::snprintf(problem, sizeof problem, "Could not set a 320 x 200 graphics mode: %s", allegro_error);
    return problem;
  }
  end_on_lost_window();
  // The new mode's screen holds no frame yet. Without the copy every frame
  // is sent whole.
  if (!shown) shown = create_bitmap_ex(8, FRAME_W, FRAME_H);
  shown_valid = 0;
  if (band) destroy_bitmap(band);
  band = create_bitmap_ex(bitmap_color_depth(screen), FRAME_W * scale, BAND_ROWS * scale);
  if (!band) return "Could not allocate the scaling band";
  set_window_title("grimlot-editor");
  set_close_button_callback(note_close_button);
  install_quit_signals();
  return nullptr;
}

// Without a mouse the editor still loads, saves and scrolls; without the
// keyboard or the timer it cannot run at all.
const char* allegro_install_input() {
  if (install_keyboard() != 0) return "Could not install the keyboard";
  if (install_timer() != 0) return "Could not install the timer";
  if (install_mouse() >= 0) {
    mouse_callback = note_mouse_flags;
  }
  return nullptr;
}

// palette_color holds each colour as the screen's depth stores it, the
// same value Allegro's X driver shows for an 8-bit screen. The frame on
// the screen is in the old colours, so the next one is sent whole.
void allegro_set_palette(const RGB* colours) {
  set_palette(colours);
  for (int i = 0; i < PAL_SIZE; i++) screen_colours[i] = static_cast<uint32_t>(palette_color[i]);
  shown_valid = 0;
}
void allegro_clear_screen() { clear_to_color(screen, static_cast<int>(screen_colours[0])); }

}  // namespace

const Platform allegro_platform = {
    .key_down = allegro_key_down,
    .mouse_x = allegro_mouse_x,
    .mouse_y = allegro_mouse_y,
    .mouse_buttons = allegro_mouse_buttons,
    .read_key = allegro_read_key,
    .clear_key_buffer = allegro_clear_key_buffer,
    .show_frame = allegro_show_frame,
    .idle = allegro_idle,
    .close_requested = allegro_close_requested,
    .set_title = allegro_set_title,
    .mouse_wheel = allegro_mouse_wheel,
    .start_library = allegro_start_library,
    .open_display = allegro_open_display,
    .install_input = allegro_install_input,
    .set_palette = allegro_set_palette,
    .clear_screen = allegro_clear_screen,
    .quit_signal = allegro_quit_signal,
    .milliseconds = allegro_milliseconds,
};

int pick_scale(int desktop_width, int desktop_height) {
  const auto fits = [&](int s) {
    return FRAME_W * s * 100 <= desktop_width * DESKTOP_WIDTH_PERCENT &&
           FRAME_H * s * 100 <= desktop_height * DESKTOP_HEIGHT_PERCENT;
  };
  int s = LARGEST_SCALE;
  while (s > 1 && !fits(s)) s--;
  return s;
}

}  // namespace grimlot
