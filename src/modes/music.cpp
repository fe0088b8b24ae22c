#include "modes/music.h"

#include <cstdint>

#include "level/game_tables.h"
#include "level/level.h"
#include "modes/list_chooser.h"
#include "shell/editor_state.h"

namespace grimlot {

void set_music() {
  const int choice = choose_music();
  if (choice >= 0) level.music = static_cast<uint8_t>(choice);
}

// A map may bring a music number the list does not know; it is shown as
// its number and kept as it is.
void show_music() {
  UnknownText unknown;
  if (const char* name = table_entry(music_names, level.music))
    set_status("MUSIC IS \"%s\".", name);
  else
    set_status("MUSIC IS %s (NOT IN THE LIST).", unknown_value_text(level.music, unknown));
}

}  // namespace grimlot
