#include "modes/image_commands.h"

#include <cstring>

#include "level/file_names.h"
#include "level/level.h"
#include "level/tileset.h"
#include "shell/editor_state.h"
#include "shell/prompt.h"

namespace grimlot {
namespace {

// What tells one of the level's images from the other when it is changed.
struct ImageChange {
  const char* question;
  const char* cancelled;
  const char* image_word;   // in "... NOT FOUND." and "... CAN'T BE USED."
  const char* loaded_word;  // in "LOADED ... ."
  // null when the image is in use; the loader keeps the previous image
  // when the file cannot be used.
  const char* (*load)(const char* name);
};

// The modes go with the tiles they were loaded for.
const char* load_tiles_and_modes(const char* name) {
  if (const char* problem = load_tile_set(name, level_palette)) return problem;
  load_tile_modes_for(name);
  return nullptr;
}

constexpr ImageChange TILE_SET_CHANGE = {"TILE SET FILENAME:", "CHANGE TILE SET CANCELLED.", "TILE SET", "TILE SET",
                                         load_tiles_and_modes};
constexpr ImageChange BACKGROUND_CHANGE = {"BACKGROUND FILENAME:", "CHANGE BACKGROUND CANCELLED.", "IMAGE",
                                           "BACKGROUND", load_background};

// Asks for the new name in an entry of its own: only a name whose image
// is loaded reaches the level, so a cancel, a missing file or an image
// that cannot be used leaves the name with the image in use.
void change_image(const ImageChange& change, char* name) {
  char typed[NAME_BYTES];
  ask_name(change.question, typed);
  if (!typed[0]) {
    status_message = change.cancelled;
    return;
  }
  if (!file_exists(typed)) {
    set_status("%s %s NOT FOUND.", change.image_word, typed);
    return;
  }
  if (change.load(typed) != nullptr) {
    set_status("%s %s CAN'T BE USED.", change.image_word, typed);
    return;
  }
  std::memcpy(name, typed, NAME_BYTES);
  set_status("LOADED %s %s.", change.loaded_word, name);
  show_status();
}

}  // namespace

void change_tile_set() { change_image(TILE_SET_CHANGE, level.tile_set_name); }

void show_tile_set() {
  set_status("TILE SET IS %s.", level.tile_set_name);
  show_question();
}

void change_background() { change_image(BACKGROUND_CHANGE, level.background_name); }

void show_background() {
  set_status("BACKGROUND IS %s.", level.background_name);
  show_question();
}

}  // namespace grimlot
