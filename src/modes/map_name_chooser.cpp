#include "modes/map_name_chooser.h"

#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "level/file_names.h"
#include "modes/chooser_frame.h"
#include "modes/list_chooser.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/recovery_map.h"
#include "shell/prompt.h"

namespace grimlot {
namespace {

constexpr int LIST_COLUMNS = 4;
constexpr int LIST_MARGIN = 8;
constexpr int PAGE_NAMES = LIST_COLUMNS * MAP_LIST_ROWS;

ListChooser map_list(const char* title, const char* const* names, int count) {
  return ListChooser{title,       names,          count, LIST_COLUMNS, MAP_LIST_ROWS, MAP_LIST_COLUMN_WIDTH,
                     LIST_MARGIN, PickOn::RELEASE};
}
constexpr int TITLE_BYTES = 48;

void fill_name(char* buffer, int* length, const std::string& name) {
  std::memset(buffer, ' ', NAME_CHARS);
  std::memcpy(buffer, name.c_str(), name.size());
  *length = static_cast<int>(name.size());
}

void write_title(char* title, int first, int count) {
  if (count == 0)
    std::snprintf(title, TITLE_BYTES, "NO MAPS IN THIS FOLDER");
  else if (count <= PAGE_NAMES)
    std::snprintf(title, TITLE_BYTES, "CHOOSE A MAP");
  else
    std::snprintf(title, TITLE_BYTES, "MAPS %d-%d OF %d  PGUP/PGDN", first + 1, std::min(first + PAGE_NAMES, count),
                  count);
}

// The index of the name picked among `names`, or -1 on Esc.
int choose_map_name(const std::vector<std::string>& names) {
  std::vector<const char*> texts;
  for (const std::string& name : names) texts.push_back(name.c_str());
  const int count = static_cast<int>(texts.size());
  char title[TITLE_BYTES];
  ListChooser page = map_list(title, texts.data(), 0);
  const ListLayout layout = map_list_layout();
  int first = 0;
  // The draw pass answers with the index in the whole list, so a page
  // turned in the pass of a click cannot shift the pick.
  return run_chooser({[&](int mx, int my) {
                        page.names = texts.data() + first;
                        page.count = std::min(PAGE_NAMES, count - first);
                        write_title(title, first, count);
                        const int choice = list_pick(page, layout, mx, my);
                        draw_list(page, layout, choice);
                        return choice == -1 ? -1 : first + choice;
                      },
                      PickOn::RELEASE, 0,
                      [&] {
                        if (key_pressed_once(KEY_PGDN) && first + PAGE_NAMES < count) first += PAGE_NAMES;
                        if (key_pressed_once(KEY_PGUP) && first > 0) first -= PAGE_NAMES;
                        return STILL_CHOOSING;
                      }});
}

}  // namespace

ListLayout map_list_layout() { return list_layout(map_list("", nullptr, 0)); }

void complete_map_name(char* buffer, int* length) {
  const std::string typed(buffer, *length);
  std::vector<std::string> all = typable_map_names(NAME_CHARS);
  all.erase(std::remove_if(all.begin(), all.end(), [](const std::string& n) { return is_earlier_recovery_copy(n.c_str()); }),
            all.end());
  std::vector<std::string> matching;
  for (const std::string& name : all)
    if (name.compare(0, typed.size(), typed) == 0) matching.push_back(name);
  if (!typed.empty() && matching.size() == 1) {
    fill_name(buffer, length, matching[0]);
    return;
  }
  const std::vector<std::string>& shown = matching.empty() ? all : matching;
  const int picked = choose_map_name(shown);
  // What was typed while the list was open is not part of the name.
  platform->clear_key_buffer();
  if (picked != -1) fill_name(buffer, length, shown[picked]);
}

}  // namespace grimlot
