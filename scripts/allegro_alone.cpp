// The reference of scripts/measure_idle.sh and scripts/measure_scrolling.sh:
// an Allegro program with the editor's window (the desktop's colour depth,
// 320 x 200 times SCALE) and drivers, and nothing of the editor.
//
//   allegro_alone SECONDS SCALE SLACK_NS [WRITE]
//
// A SLACK_NS above 0 starts Allegro's threads with that timer slack, as the
// editor does. With WRITE 1 it copies a ready-made picture of the whole
// window (the scaled frame, already in the screen's colours) into the
// screen 70 times a second, as the scrolling editor sends its frames: the
// least any program can pay to show them.
#include <allegro.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
  const int seconds = std::atoi(argv[1]);
  const int scale = std::atoi(argv[2]);
  const long own_slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
  if (std::atol(argv[3]) > 0) prctl(PR_SET_TIMERSLACK, std::atol(argv[3]), 0, 0, 0);
  allegro_init();
  prctl(PR_SET_TIMERSLACK, own_slack, 0, 0, 0);
  set_color_depth(desktop_color_depth() > 0 ? desktop_color_depth() : 8);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 320 * scale, 200 * scale, 0, 0) != 0) return 1;
  install_keyboard();
  install_timer();
  install_mouse();
  if (argc > 4 && std::atoi(argv[4]) == 1) {
    BITMAP* picture = create_bitmap(SCREEN_W, SCREEN_H);
    for (int y = 0; y < SCREEN_H; y++)
      for (int x = 0; x < SCREEN_W; x++) putpixel(picture, x, y, makecol(x & 255, y & 255, (x ^ y) & 255));
    const auto start = std::chrono::steady_clock::now();
    const auto period = std::chrono::nanoseconds(1000000000 / 70);
    for (int f = 0; f < 70 * seconds; f++) {
      acquire_screen();
      blit(picture, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
      release_screen();
      std::this_thread::sleep_until(start + (f + 1) * period);
    }
    return 0;
  }
  for (int tenths = 10 * seconds; tenths > 0; tenths--) usleep(100000);
  return 0;
}
END_OF_MAIN()
