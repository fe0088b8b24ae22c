// The thin platform layer: the only code that talks to Allegro's display,
// input devices and timing. Every loop of the editor reads its input and
// shows its frames through `platform`, so tests can swap in a scripted double.
#pragma once

#include <allegro.h>

namespace grimlot {

struct Platform {
  int (*key_down)(int scancode);  // 1 while the key is held
  int (*mouse_x)();               // frame pixels, 0..319
  int (*mouse_y)();               // frame pixels, 0..199
  int (*mouse_buttons)();         // bit 0 left, bit 1 right
  int (*read_key)();              // waits for a typed key, as readkey()
  void (*clear_key_buffer)();
  // Shows a finished 320 x 200 frame; with wait_retrace the editing pass's
  // pace (one frame per retrace), without it at once. Only what differs
  // from the frame shown last is sent, so nothing else draws on the screen.
  void (*show_frame)(BITMAP* frame, int wait_retrace);
  void (*idle)();  // sleeps until the next frame tick, between two polls of a waiting loop
  // 1 once the window's close button (or the window manager's close
  // request) has been used; it stays 1.
  int (*close_requested)();
  void (*set_title)(const char* title);  // the window's title bar
  int (*mouse_wheel)();                  // the wheel's position in notches, as mouse_z
};

extern const Platform* platform;

// Allegro's drivers, scaled window. `open_display` returns 0 when no mode
// can be set; scale 0 picks the largest whole factor that fits the desktop.
extern const Platform allegro_platform;
int open_display(int scale);
// nullptr when the keyboard, timer and mouse are in place, else the problem.
const char* install_input_drivers();
int display_scale();
int pick_scale(int desktop_width, int desktop_height);

inline int key_down(int scancode) { return platform->key_down(scancode); }
inline int shift_held() { return key_down(KEY_LSHIFT) || key_down(KEY_RSHIFT); }
inline int ctrl_held() { return key_down(KEY_LCONTROL) || key_down(KEY_RCONTROL); }

}  // namespace grimlot
