/*
 * Composes the title afresh on each update and hands it to the platform only when it differs from
 * the last one sent.
 */
#include "shell/window_title.h"

#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/unsaved_work.h"

namespace grimlot {
namespace {

std::string shown_title;
int key_seen = 0;

int any_key_down() {
  for (int k = 1; k < KEY_SLOTS; k++)
    if (key_down(k)) return 1;
  return 0;
}

}  // namespace

std::string compose_window_title(const char* name, int modified, int show_hint) {
  std::string title = modified ? "*" : "";
  title += name[0] ? name : UNNAMED_MAP_TITLE;
  title += " - GRIMLOT EDITOR";
  if (show_hint) title += " - F1: KEYS";
  return title;
}

void update_window_title() {
  if (!key_seen) key_seen = any_key_down();
  const std::string title = compose_window_title(map_name, level_modified(), !key_seen);
  if (title == shown_title) return;
  shown_title = title;
  platform->set_title(title.c_str());
}

void reset_window_title() {
  // A composed title is never empty, so the next comparison with this one fails and the platform
  // is called again.
  shown_title.clear();
  key_seen = 0;
}

}  // namespace grimlot
