#include "modes/music.h"

#include <cstdint>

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
  if (level.music < MUSIC_COUNT)
    set_status("MUSIC IS \"%s\".", music_names[level.music]);
  else
    set_status("MUSIC IS %d? (NOT IN THE LIST).", level.music);
}

}  // namespace grimlot
