#include "platform/click_latch.h"

namespace grimlot {
namespace {

// Each button has BUTTON_BITS of the word: the lowest says it is down, the
// others count its presses round.
constexpr int BUTTON_BITS = 16;
constexpr unsigned DOWN_BIT = 1u;
constexpr unsigned PRESS_STEP = 2u;
constexpr unsigned BUTTON_MASK = (1u << BUTTON_BITS) - 1u;
constexpr unsigned PRESS_MASK = BUTTON_MASK & ~DOWN_BIT;

int is_latched(int button) { return button >= 0 && button < LATCHED_BUTTONS; }

// One compare-and-swap, so the press count and the down bit change together.
template <typename Change>
void change_button(ButtonEvents& events, int button, Change change) {
  const int shift = button * BUTTON_BITS;
  unsigned old_word = events.word.load(std::memory_order_relaxed);
  for (;;) {
    const unsigned bits = change((old_word >> shift) & BUTTON_MASK) & BUTTON_MASK;
    const unsigned new_word = (old_word & ~(BUTTON_MASK << shift)) | (bits << shift);
    if (events.word.compare_exchange_weak(old_word, new_word, std::memory_order_release, std::memory_order_relaxed))
      return;
  }
}

}  // namespace

void note_button_down(ButtonEvents& events, int button) {
  if (!is_latched(button)) return;
  change_button(events, button, [](unsigned bits) {
    if (bits & DOWN_BIT) return bits;
    return ((bits + PRESS_STEP) & PRESS_MASK) | DOWN_BIT;
  });
}

void note_button_up(ButtonEvents& events, int button) {
  if (!is_latched(button)) return;
  change_button(events, button, [](unsigned bits) { return bits & ~DOWN_BIT; });
}

int latched_buttons(ClickLatch& latch, const ButtonEvents& events, long long poll) {
  if (poll == latch.poll) return latch.shown;
  latch.poll = poll;
  const unsigned word = events.word.load(std::memory_order_acquire);
  int shown = 0;
  for (int b = 0; b < LATCHED_BUTTONS; b++) {
    const unsigned bits = (word >> (b * BUTTON_BITS)) & BUTTON_MASK;
    const unsigned presses = bits & PRESS_MASK;
    latch.pending[b] += static_cast<int>(((presses - latch.presses_seen[b]) & PRESS_MASK) / PRESS_STEP);
    latch.presses_seen[b] = presses;
    const int bit = 1 << b;
    int down;
    if (latch.shown & bit) {
      // A press after the one shown came after a release: that shows first.
      down = latch.pending[b] == 0 && (bits & DOWN_BIT);
    } else {
      down = latch.pending[b] > 0;
      if (down) latch.pending[b]--;
    }
    if (down) shown |= bit;
  }
  latch.shown = shown;
  return shown;
}

}  // namespace grimlot
