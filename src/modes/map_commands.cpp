#include "modes/map_commands.h"

#include <cstdio>
#include <cstring>

#include "level/file_names.h"
#include "level/level.h"
#include "level/map_file.h"
#include "level/tileset.h"
#include "modes/map_name_chooser.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/prompt.h"
#include "shell/quit.h"
#include "shell/unsaved_work.h"

namespace grimlot {
namespace {

// The map is read into here and checked before it replaces the level.
Level scratch_level;
const char* images_refused = nullptr;
// The level replaced last had unsaved work, kept in a recovery copy: the
// status line says where, instead of the load.
int work_kept = 0;

// An image the map names that is not there keeps the previous one without
// a word, as it always has; one that is there but damaged is told.
int refused(const char* problem) { return problem && std::strcmp(problem, IMAGE_NOT_FOUND) != 0; }

// Waits for Y or N without redrawing; N wins when both go down together.
int overwrite_confirmed(const char* name) {
  set_status("%s EXISTS. OVERWRITE? Y/N", name);
  prompt_redraw(0, 0, nullptr);
  for (;;) {
    const int yes = key_pressed_once(KEY_Y);
    const int no = key_pressed_once(KEY_N);
    if (no || keep_work_and_check_quit()) return 0;
    if (yes) return 1;
    platform->idle();
  }
}

// Another run that has the map open is asked about first, as two editors
// saving one map would each replace the other's work.
int open_here_too(const char* file_name) {
  const long long pid = map_open_elsewhere(file_name);
  if (!pid) return 1;
  char question[QUESTION_BYTES];
  std::snprintf(question, sizeof question, "%s IS OPEN IN ANOTHER EDITOR (PID %lld). OPEN IT HERE TOO? (Y/N)",
                file_name, pid);
  if (ask_yes_no(question) == ANSWER_YES) return 1;
  set_status("%s NOT OPENED.", file_name);
  return 0;
}

}  // namespace

int read_map(const char* file_name) {
  switch (read_map_file(file_name, scratch_level)) {
    case MapFileStatus::OK: break;
    case MapFileStatus::MISSING: set_status("FILE %s NOT FOUND.", file_name); return 0;
    case MapFileStatus::UNREADABLE: set_status("CAN'T READ %s.", file_name); return 0;
    case MapFileStatus::DAMAGED: set_status("MAP %s IS DAMAGED.", file_name); return 0;
  }
  if (!open_here_too(file_name)) return 0;
  const Replacing replacing = keep_level_before_replacing();
  if (replacing == Replacing::REFUSED) return 0;
  work_kept = replacing == Replacing::WORK_KEPT;
  put_level_in_place(scratch_level);
  note_level_replaced(file_name);
  return 1;
}

void put_level_in_place(const Level& new_level) {
  level = new_level;
  // An image that is missing or cannot be used keeps the previous one in
  // use, under the new name.
  const int tiles_refused = refused(load_tile_set(level.tile_set_name, level_palette));
  const int background_refused = refused(load_background(level.background_name));
  images_refused = tiles_refused && background_refused ? "IMAGES"
                   : tiles_refused                     ? "TILE SET"
                   : background_refused                ? "BACKGROUND"
                                                       : nullptr;
  load_tile_modes_for(level.tile_set_name);
}

// The name is typed into an entry of its own and becomes the map's name
// only once the map is loaded: a level not replaced keeps its name, so a
// quick save then writes where it always did, never under the name of a
// missing or damaged file.
void load_map() {
  char typed[NAME_BYTES];
  ask_name("LOAD FILENAME:", typed, complete_map_name);
  if (!typed[0]) {
    status_message = "LOAD CANCELLED.";
    return;
  }
  open_named_map(typed);
}

void open_named_map(const char* name) {
  if (!file_exists(name)) {
    set_status("FILE %s NOT FOUND.", name);
  } else if (read_map(name)) {
    std::snprintf(map_name, MAP_NAME_BYTES, "%s", name);
    if (!work_kept && images_refused) set_status("LOADED %s. BAD %s.", map_name, images_refused);
    if (!work_kept && !images_refused) set_status("LOADED MAP %s.", map_name);
  }
  show_status();
}

void go_to_next_scene() {
  if (std::strcmp(level.next_scene_name, NO_NEXT_SCENE) == 0) {
    status_message = "NO NEXT SCENE.";
    return;
  }
  if (confirm_yes_no("GO TO NEXT") != ANSWER_YES) {
    status_message = "GO TO NEXT SCENE CANCELLED.";
    return;
  }
  // The new map names its own next scene, so keep this one's name.
  char next[NAME_BYTES];
  std::memcpy(next, level.next_scene_name, NAME_BYTES);
  if (!file_exists(next)) {
    set_status("FILE %s NOT FOUND.", next);
    return;
  }
  if (!read_map(next)) return;
  if (!work_kept && images_refused) set_status("NEXT SCENE %s: BAD %s.", next, images_refused);
  if (!work_kept && !images_refused) set_status("NEXT SCENE %s LOADED.", next);
  std::snprintf(map_name, MAP_NAME_BYTES, "%s", next);
  scroll_x = 0;
}

void save_map(SaveName how) {
  if (how == ASK_NAME) {
    char typed[NAME_BYTES];
    ask_name("SAVE FILENAME:", typed, complete_map_name);
    if (!typed[0] || (file_exists(typed) && !overwrite_confirmed(typed))) {
      status_message = "SAVE CANCELLED.";
      return;
    }
    // A save that fails keeps the typed name, so Shift+S can try it again.
    std::snprintf(map_name, MAP_NAME_BYTES, "%s", typed);
  } else if (map_changed_on_disk(map_name)) {
    char question[QUESTION_BYTES];
    std::snprintf(question, sizeof question, "%s CHANGED ON DISK SINCE LOADED. SAVE OVER IT? (Y/N)", map_name);
    if (ask_yes_no(question) != ANSWER_YES) {
      status_message = "SAVE CANCELLED.";
      show_status();
      return;
    }
  }
  if (replace_file(map_name, encode_map(level))) {
    note_level_saved_as(map_name);
    set_status("MAP SAVED AS %s.", map_name);
  } else {
    set_status("CAN'T SAVE %s.", map_name);
  }
  show_status();
}

}  // namespace grimlot
