// Every click counts: a press and release that both fall between two polls
// of the buttons still show as one click. Allegro's input thread notes each
// press and release as it comes; the editor's loops poll once a pass, and
// each poll shows a press noted since the last one down, and the release
// after it up, so the press is never lost and two quick clicks stay two.
#pragma once

#include <atomic>

namespace grimlot {

constexpr int LATCHED_BUTTONS = 2;  // the left button (bit 0) and the right (bit 1)

// Written by the input thread alone, read by the editor's: each button's
// presses so far (counted round) and whether it is down, in one word, so a
// poll sees a press and its button's state together.
struct ButtonEvents {
  std::atomic<unsigned> word{0};
};

// `button` 0 is the left, 1 the right; others are ignored.
void note_button_down(ButtonEvents& events, int button);
void note_button_up(ButtonEvents& events, int button);

// The editor's side, kept on its own thread.
struct ClickLatch {
  unsigned presses_seen[LATCHED_BUTTONS] = {};
  int pending[LATCHED_BUTTONS] = {};  // presses noted and not shown yet
  int shown = 0;                      // the buttons the last poll showed
  long long poll = -1;                // the poll they were shown for
};

// The buttons as poll number `poll` shows them (bit 0 left, bit 1 right).
// Asked again within the same poll, it gives the same answer, so every
// reader of one pass sees one state. A button shows down for a press not
// shown yet, stays down while it is held, and shows up for at least one
// poll between two presses.
int latched_buttons(ClickLatch& latch, const ButtonEvents& events, long long poll);

}  // namespace grimlot
