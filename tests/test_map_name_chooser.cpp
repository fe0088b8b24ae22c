// Tab at a map name prompt: a unique typed beginning completed, else the
// maps of the folder listed to pick from, a page at a time; Esc goes back
// to the prompt with the name as it was.
#include "modes/map_name_chooser.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/editing_pass.h"
#include "level/map_file.h"
#include "modes/chooser_frame.h"
#include "shell/editor_state.h"
#include "shell/prompt.h"
#include "support/fixtures.h"

namespace grimlot::testing {
namespace {

// The pointer over the name in place `i` of the page shown.
PassInput on_name(int i, int buttons = 0) {
  const ListLayout layout = map_list_layout();
  return PassInput{{},
                   layout.list_x + (i / MAP_LIST_ROWS) * MAP_LIST_COLUMN_WIDTH + 2,
                   layout.list_y + (i % MAP_LIST_ROWS) * DATAFILE_ROW_HEIGHT + 2,
                   buttons};
}

// A click on the name in place `i`: the pointer rests, the button goes
// down and comes up.
std::vector<PassInput> click_name(int i) { return {on_name(i), on_name(i, 1), on_name(i)}; }

int shows_title(const ShownFrame& frame, const char* title) {
  const int w = text_length(static_cast<FONT*>(game_datafile[DATAFILE_FONT].dat), title);
  return shows_datafile_text(frame, view_width() / 2 - w / 2, map_list_layout().box_top + 8, title);
}

// M000.MAP, M001.MAP and so on.
std::vector<std::string> numbered_maps(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; i++) {
    char name[16];
    std::snprintf(name, sizeof name, "M%03d.MAP", i);
    names.push_back(name);
  }
  return names;
}

class MapNameChooserTest : public EditorTest {
 protected:
  ScratchDir dir;
};

TEST_F(MapNameChooserTest, TabCompletesAUniqueBeginningOrListsTheMaps) {
  const std::vector<std::string> many = numbered_maps(110);
  const std::vector<PassInput> esc = {PassInput{}, PassInput{{KEY_ESC}}};
  std::vector<PassInput> second_page = {PassInput{}, PassInput{{KEY_PGDN}}};
  for (const PassInput& p : click_name(0)) second_page.push_back(p);
  struct Case {
    const char* what;
    std::vector<std::string> files;
    const char* typed;
    std::vector<PassInput> passes;  // in the list; none: it never opens
    const char* name;
    const char* title;  // in the list's last frame
  } cases[] = {
      {"no maps", {"NOTES.TXT"}, "", esc, "", "NO MAPS IN THIS FOLDER"},
      {"one map", {"ALLEY.MAP"}, "", click_name(0), "ALLEY.MAP", "CHOOSE A MAP"},
      {"a unique beginning", {"ALLEY.MAP", "DOCKS.MAP"}, "D", {}, "DOCKS.MAP", nullptr},
      {"a shared beginning",
       {"DOCK1.MAP", "ALLEY.MAP", "DOCK2.MAP"},
       "DOCK",
       click_name(1),
       "DOCK2.MAP",
       "CHOOSE A MAP"},
      {"a beginning no map has", {"DOCK1.MAP", "ALLEY.MAP"}, "Q", click_name(0), "ALLEY.MAP", "CHOOSE A MAP"},
      {"Esc", {"DOCK1.MAP", "DOCK2.MAP"}, "DOCK", esc, "DOCK", "CHOOSE A MAP"},
      {"only names that can be typed",
       {"lower.map", "LONGER_NAME1.MAP", "A B.MAP", "FOLDER.MAP/"},
       "",
       click_name(0),
       "LOWER.MAP",
       "CHOOSE A MAP"},
      {"more than fit", many, "", second_page, "M104.MAP", "MAPS 105-110 OF 110  PGUP/PGDN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_world();
    for (const std::string& f : c.files) {
      if (f.back() == '/')
        std::filesystem::create_directory(f);
      else
        write_bytes(f, {1});
    }
    for (const PassInput& p : c.passes) add_pass(p);
    char buffer[NAME_CHARS + 1];
    std::memset(buffer, ' ', NAME_CHARS);
    buffer[NAME_CHARS] = 0;
    int length = static_cast<int>(std::strlen(c.typed));
    std::memcpy(buffer, c.typed, length);
    complete_map_name(buffer, &length);
    EXPECT_EQ(std::string(buffer, length), c.name);
    EXPECT_EQ(std::string(buffer + length), std::string(NAME_CHARS - length, ' '));
    EXPECT_EQ(passes_left(), c.passes.empty() ? 0 : 1) << "the list closes in the pass of the pick or Esc";
    if (c.title) {
      ASSERT_FALSE(shown_frames().empty());
      EXPECT_TRUE(shows_title(shown_frames().back(), c.title));
    } else {
      EXPECT_TRUE(shown_frames().empty());
    }
    for (const std::string& f : c.files) std::filesystem::remove(f);
  }
}

// The list by keys: the first name highlighted, Up, Down, PgUp, PgDn, Home
// and End move, Enter takes the highlighted name (with no maps it leaves
// the name as typed, as Esc does).
TEST_F(MapNameChooserTest, TheKeysMoveTheHighlightAndEnterTakesIt) {
  const std::vector<std::string> many = numbered_maps(110);
  const std::vector<std::string> none = {"NOTES.TXT"};
  const std::vector<std::string> one = {"ALLEY.MAP"};
  struct Case {
    const char* what;
    const std::vector<std::string>& files;
    std::vector<int> keys;  // each pressed and let go, then Enter
    const char* name;
  } cases[] = {
      {"none: Enter", none, {}, ""},
      {"none: Down", none, {KEY_DOWN, KEY_END}, ""},
      {"one: Enter", one, {}, "ALLEY.MAP"},
      {"one: Down and Up stay", one, {KEY_DOWN, KEY_UP, KEY_PGDN, KEY_END}, "ALLEY.MAP"},
      {"many: Enter", many, {}, "M000.MAP"},
      {"many: Down twice", many, {KEY_DOWN, KEY_DOWN}, "M002.MAP"},
      {"many: Up at the top", many, {KEY_UP}, "M000.MAP"},
      {"many: End", many, {KEY_END}, "M109.MAP"},
      {"many: End, Up", many, {KEY_END, KEY_UP}, "M108.MAP"},
      {"many: PgDn", many, {KEY_PGDN}, "M104.MAP"},
      {"many: Down, PgDn, PgUp", many, {KEY_DOWN, KEY_PGDN, KEY_PGUP}, "M001.MAP"},
      {"many: End, Home", many, {KEY_END, KEY_HOME}, "M000.MAP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_world();
    for (const std::string& f : c.files) write_bytes(f, {1});
    add_pass(PassInput{});
    for (int key : c.keys) {
      add_pass(PassInput{{key}});
      add_pass(PassInput{});
    }
    add_pass(PassInput{{KEY_ENTER}});
    char buffer[NAME_CHARS + 1];
    std::memset(buffer, ' ', NAME_CHARS);
    buffer[NAME_CHARS] = 0;
    int length = 0;
    complete_map_name(buffer, &length);
    EXPECT_EQ(std::string(buffer, length), c.name);
    EXPECT_EQ(passes_left(), 1) << "the list closes in the pass of Enter";
    // The page's first row is highlighted while it is the one Enter takes.
    const ShownFrame& last = shown_frames().back();
    const ListLayout layout = map_list_layout();
    const std::string name = c.name;
    EXPECT_EQ(last.at(layout.list_x + MAP_LIST_COLUMN_WIDTH - 2, layout.list_y + 1) == CHOOSER_HIGHLIGHT_COLOUR,
              name == "M000.MAP" || name == "M104.MAP" || name == "ALLEY.MAP");
    for (const std::string& f : c.files) std::filesystem::remove(f);
  }
}

// Tab completes what the maps with the typed beginning share; a further
// Tab lists them, and Esc goes back with the name as the prompt held it.
TEST_F(MapNameChooserTest, TabCompletesTheLongestSharedBeginningThenLists) {
  for (const char* f : {"DEMO1.MAP", "DEMO2.MAP", "DOCKS.MAP"}) write_bytes(f, {1});
  char buffer[NAME_CHARS + 1];
  std::memset(buffer, ' ', NAME_CHARS);
  buffer[NAME_CHARS] = 0;
  std::memcpy(buffer, "DE", 2);
  int length = 2;
  complete_map_name(buffer, &length);
  EXPECT_EQ(std::string(buffer, length), "DEMO");
  EXPECT_EQ(shown_frames().size(), 0u) << "no list while the name grows";

  add_pass(PassInput{});
  add_pass(PassInput{{KEY_DOWN}});
  add_pass(PassInput{{KEY_ESC}});
  complete_map_name(buffer, &length);
  EXPECT_EQ(std::string(buffer, length), "DEMO");
  EXPECT_EQ(std::string(buffer + length), std::string(NAME_CHARS - length, ' '));
  EXPECT_GT(shown_frames().size(), 0u) << "the second Tab lists";
}

// L, Tab, a click on the map, Enter: the map is loaded.
TEST_F(MapNameChooserTest, TheLoadPromptTakesTheNamePickedInTheList) {
  clear_level();
  level.length = 40;
  write_bytes("ALLEY.MAP", encode_map(level));
  write_bytes("DOCKS.MAP", encode_map(level));
  clear_level();
  queue_typed({9, 13});  // Tab, and Enter once the list has closed
  add_pass(PassInput{{KEY_L}});
  add_pass(PassInput{});  // the prompt's first frame
  for (const PassInput& p : click_name(1)) add_pass(p);
  add_passes(3, PassInput{});
  editing_pass();
  EXPECT_STREQ(map_name, "DOCKS.MAP");
  EXPECT_EQ(level.length, 40);
}

}  // namespace
}  // namespace grimlot::testing
