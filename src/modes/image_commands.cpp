#include "modes/image_commands.h"

#include <cstring>

#include "level/file_names.h"
#include "level/level.h"
#include "level/tileset.h"
#include "shell/editor_state.h"
#include "shell/prompt.h"

namespace grimlot {
namespace {

// The previous name, kept in file_name_entry, goes back into the level.
void restore_name(char* name) { std::memcpy(name, file_name_entry, NAME_BYTES); }

// Asks for the new name straight into `name`, keeping the old one first.
void ask_name(const char* question, char* name) {
  std::memcpy(file_name_entry, name, NAME_BYTES);
  status_message = question;
  show_question();
  prompt_text(entry_x(status_message), STATUS_Y, name);
}

}  // namespace

void change_tile_set() {
  char* name = level.tile_set_name;
  ask_name("TILE SET FILENAME:", name);
  if (!name[0]) {
    restore_name(name);
    status_message = "CHANGE TILE SET CANCELLED.";
    return;
  }
  if (!file_exists(name)) {
    set_status("TILE SET %s NOT FOUND.", name);
    restore_name(name);
    return;
  }
  // The loader keeps the previous tiles when the image cannot be used; the
  // modes and the name stay with them.
  if (load_tile_set(name, level_palette) != nullptr) {
    set_status("TILE SET %s CAN'T BE USED.", name);
    restore_name(name);
    return;
  }
  load_tile_modes_for(name);
  set_status("LOADED TILE SET %s.", name);
  show_status();
}

void show_tile_set() {
  set_status("TILE SET IS %s.", level.tile_set_name);
  show_question();
}

void change_background() {
  char* name = level.background_name;
  ask_name("BACKGROUND FILENAME:", name);
  if (!name[0]) {
    restore_name(name);
    status_message = "CHANGE BACKGROUND CANCELLED.";
    return;
  }
  if (!file_exists(name)) {
    set_status("IMAGE %s NOT FOUND.", name);
    restore_name(name);
    return;
  }
  if (load_background(name) != nullptr) {
    set_status("IMAGE %s CAN'T BE USED.", name);
    restore_name(name);
    return;
  }
  set_status("LOADED BACKGROUND %s.", name);
  show_status();
}

void show_background() {
  set_status("BACKGROUND IS %s.", level.background_name);
  show_question();
}

}  // namespace grimlot
