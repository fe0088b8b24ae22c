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
#include "modes/list_keys.h"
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

// The index of the name picked among `names`, or -1 on Esc. The keys move
// the highlight, which starts on the first name, and Enter takes it; the
// pointer moved onto a name highlights it, and a click picks it.
int choose_map_name(const std::vector<std::string>& names) {
  std::vector<const char*> texts;
  for (const std::string& name : names) texts.push_back(name.c_str());
  const int count = static_cast<int>(texts.size());
  char title[TITLE_BYTES];
  ListChooser page = map_list(title, texts.data(), 0);
  const ListLayout layout = map_list_layout();
  int selected = 0;
  int first = 0;
  int pointer_x = platform->mouse_x();
  int pointer_y = platform->mouse_y();
  // The draw pass answers with the index in the whole list, so a page
  // turned in the pass of a click cannot shift the pick.
  return run_chooser({[&](int mx, int my) {
                        page.names = texts.data() + first;
                        page.count = std::min(PAGE_NAMES, count - first);
                        write_title(title, first, count);
                        const int pointed = list_pick(page, layout, mx, my);
                        const bool moved = mx != pointer_x || my != pointer_y;
                        pointer_x = mx;
                        pointer_y = my;
                        if (moved && pointed != -1) selected = first + pointed;
                        draw_list(page, layout, count > 0 ? selected - first : -1);
                        return pointed == -1 ? -1 : first + pointed;
                      },
                      PickOn::RELEASE, 0,
                      [&] {
                        selected = move_in_list(selected, count, PAGE_NAMES);
                        first = selected / PAGE_NAMES * PAGE_NAMES;
                        const int enter = key_pressed_once(KEY_ENTER) | key_pressed_once(KEY_ENTER_PAD);
                        if (!enter) return STILL_CHOOSING;
                        return count > 0 ? selected : -1;
                      }});
}

// The longest beginning that every name shares.
std::string common_beginning(const std::vector<std::string>& names) {
  std::string shared = names.front();
  for (const std::string& name : names) {
    size_t n = 0;
    while (n < shared.size() && n < name.size() && shared[n] == name[n]) n++;
    shared.resize(n);
  }
  return shared;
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
  // As a shell completes: what every match shares, if that is more than
  // was typed; a second Tab then lists them.
  if (!typed.empty() && !matching.empty()) {
    const std::string shared = common_beginning(matching);
    if (shared.size() > typed.size()) {
      fill_name(buffer, length, shared);
      return;
    }
  }
  const std::vector<std::string>& shown = matching.empty() ? all : matching;
  const int picked = choose_map_name(shown);
  // What was typed while the list was open is not part of the name.
  platform->clear_key_buffer();
  if (picked != -1) fill_name(buffer, length, shown[picked]);
}

}  // namespace grimlot
