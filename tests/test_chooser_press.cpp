// A chooser picks only on a press that began while it was open: the button
// still down from the click that picked in the chooser before, or from
// painting, picks nothing until it has come up and gone down again.
#include <allegro.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "modes/item_choosers.h"
#include "modes/list_chooser.h"
#include "modes/thing_mode.h"
#include "modes/tile_chooser.h"
#include "modes/trigger_mode.h"
#include "shell/editor_state.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

PassInput at(int x, int y, int buttons) { return PassInput{{}, x, y, buttons}; }

// A chooser, a spot the button is held over from before, and the spot of
// a fresh press with the entry it picks.
struct Case {
  const char* name;
  std::function<int()> choose;
  int held_x, held_y;
  int press_x, press_y;
  int entry;
};

// Two rows of a list, one under the other.
Case rows_case(const char* name, std::function<int()> choose, int x, int y, int entry_below) {
  return Case{name, choose, x, y, x, y + DATAFILE_ROW_HEIGHT, entry_below};
}

Case list_case(const char* name, const ListChooser& chooser, std::function<int()> choose) {
  const ListLayout layout = list_layout(chooser);
  return rows_case(name, choose, layout.list_x + 2, layout.list_y + 1, 1);
}

// The enemy chooser's rows 2 and 3, found through its own hit test.
Case enemy_case() {
  for (int y = 0; y < FRAME_H; y++)
    for (int x = 0; x < FRAME_W; x++)
      if (enemy_pick(x, y) == 2) return rows_case("enemy", choose_enemy, x, y, 3);
  return Case{"enemy", choose_enemy, -1, -1, -1, -1, 3};
}

int tile_picked() {
  current_tile = 0;
  choose_tile();
  return current_tile;
}

// A click that picks in one chooser and the next chooser opened while the
// button is still down: each chooser that opens another, and the tile
// chooser opened while painting.
TEST(ChooserPress, AButtonHeldFromBeforeTheChooserOpenedPicksNothingUntilPressedAgain) {
  const Case cases[] = {
      rows_case(
          "item", [] { return choose_item(ITEM_ROLE_TYPE); }, 100, 34, 4),
      rows_case(
          "palette", [] { return choose_palette(3); }, 99, 16, 26),
      rows_case(
          "contents", [] { return choose_item(ITEM_ROLE_CONTENTS); }, 100, 34, 4),
      list_case("entrance", entrance_chooser, choose_entrance),
      list_case("music", music_chooser, choose_music),
      enemy_case(),
      {"tile", tile_picked, TILE_GRID_X + 2, TILE_GRID_Y + 2, TILE_GRID_X + TILE_CELL_W + 2, TILE_GRID_Y + 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_world();
    ASSERT_GE(c.held_x, 0);
    add_passes(4, at(c.held_x, c.held_y, 1));
    add_pass(at(c.held_x, c.held_y, 0));
    add_pass(at(c.press_x, c.press_y, 0));
    add_pass(at(c.press_x, c.press_y, 1));
    add_passes(3, at(c.press_x, c.press_y, 0));
    EXPECT_EQ(c.choose(), c.entry);
  }
}

}  // namespace
}  // namespace grimlot::testing
