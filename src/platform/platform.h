// The thin platform layer: the only code that talks to Allegro's display,
// input devices and timing. Every loop of the editor reads its input and
// shows its frames through `platform`, so tests can swap in a scripted double.
#pragma once

#include <allegro.h>

#include "platform/frame.h"

namespace grimlot {

// How show_frame paces a frame: the editing pass and the loops that wait
// on the designer show one per retrace; a prompt redrawn as it is typed
// shows at once.
enum FramePace { AT_ONCE, WAIT_FOR_RETRACE };

// The platforms fill this table by name, so no two slots of one type can
// be swapped unseen (g++ and clang++ take designated initializers in C++17).
struct Platform {
  int (*key_down)(int scancode);  // 1 while the key is held
  int (*mouse_x)();               // frame pixels, 0..319
  int (*mouse_y)();               // frame pixels, 0..199
  int (*mouse_buttons)();         // bit 0 left, bit 1 right
  // Waits up to one frame for a typed key and returns its character's whole
  // Unicode value, as ureadkey() gives it, or 0 when none came, so a waiting
  // prompt can notice a quit request. readkey()'s low byte would let a
  // character beyond ASCII pass for an ASCII one (it gives "^" for every one
  // above 255).
  int (*read_key)();
  void (*clear_key_buffer)();
  // Shows a finished 320 x 200 frame at the pace asked for. Only what
  // differs from the frame shown last is sent, so nothing else draws on the
  // screen.
  void (*show_frame)(BITMAP* frame, FramePace pace);
  void (*idle)();  // sleeps until the next frame tick, between two polls of a waiting loop
  // How often the window's close button (or the window manager's close
  // request) has been used so far; 0 until then.
  int (*close_requested)();
  void (*set_title)(const char* title);  // the window's title bar
  int (*mouse_wheel)();                  // the wheel's position in notches, as mouse_z
  // Start-up, called once each by start_editor in this order. The first
  // three return nullptr when done, else the one-line problem.
  const char* (*start_library)();  // Allegro itself; images keep their 8-bit colour indices
  // Scale 0 picks pick_scale's; a larger scale asked for opens anyway,
  // with one line on standard error that says so.
  const char* (*open_display)(int scale);
  const char* (*install_input)();           // keyboard, timer and mouse
  void (*set_palette)(const RGB* colours);  // the screen's 256 colours
  void (*clear_screen)();
  // The first of SIGTERM, SIGHUP and SIGINT that came, or 0. A second one
  // ends the program at once.
  int (*quit_signal)();
  long long (*milliseconds)();  // a monotonic clock
};

extern const Platform* platform;

// Allegro's drivers, scaled window.
extern const Platform allegro_platform;
// The largest whole factor up to 4 whose window leaves room on the desktop
// for the window's frame and the desktop's panels.
int pick_scale(int desktop_width, int desktop_height);

inline int key_down(int scancode) { return platform->key_down(scancode); }
inline int shift_held() { return key_down(KEY_LSHIFT) || key_down(KEY_RSHIFT); }
inline int ctrl_held() { return key_down(KEY_LCONTROL) || key_down(KEY_RCONTROL); }

}  // namespace grimlot
