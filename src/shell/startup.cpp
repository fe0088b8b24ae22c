/*
 * Brings the editor from nothing to a cleared screen with a blank level, its images and input
 * ready. Allegro comes first, then the files, and only then the display, so a file that cannot be
 * used is reported before a graphics mode is set. Each failing step prints one line and returns 0,
 * which ends the sequence there.
 */
#include "shell/startup.h"

#include <allegro.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "draw/font.h"
#include "level/file_names.h"
#include "level/level.h"
#include "level/sprite_frames.h"
#include "level/tileset.h"
#include "platform/platform.h"
#include "shell/editor_state.h"

namespace grimlot {
namespace {

// The one place start-up reports a file it cannot use: one line naming the
// file and the problem.
int refuse(const char* file_name, const char* problem) {
  std::string text(problem);
  // Problems arrive in capitals: "NOT FOUND" prints as "not found". The cast matters because
  // tolower is undefined for negative char values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::printf("Error: %s %s.\n", file_name, text.c_str());
  std::fflush(stdout);
  return 0;
}

// A datafile is an array closed by a DAT_END entry, with no count. Walking up to the index first
// keeps a file with too few objects from being read past its end.
int datafile_object_is(int index, int type) {
  for (int i = 0; i <= index; i++)
    if (game_datafile[i].type == DAT_END) return 0;
  return game_datafile[index].type == type;
}

const char* load_game_datafile() {
  const std::string found = find_file(DATAFILE_NAME);
  if (found.empty()) return "NOT FOUND";
  game_datafile = load_datafile(found.c_str());
  if (!game_datafile) return "CANNOT BE READ";
  if (!datafile_object_is(DATAFILE_MARKER_LEFT, DAT_BITMAP) ||
      !datafile_object_is(DATAFILE_MARKER_BELOW, DAT_BITMAP) ||
      !datafile_object_is(DATAFILE_POINTER, DAT_BITMAP) || !datafile_object_is(DATAFILE_FONT, DAT_FONT))
    return "DOES NOT HOLD THE TWO MARKERS, THE POINTER AND THE FONT";
  return nullptr;
}

// Fills the whole field, so no bytes of an older name remain after the terminator; a longer value
// is cut to NAME_BYTES - 1 characters.
void set_name(char* name, const char* value) {
  std::memset(name, 0, NAME_BYTES);
  std::snprintf(name, NAME_BYTES, "%s", value);
}

}  // namespace

int load_start_up_assets() {
  // The editor state at start-up: the view, the banner, the cursor actor on
  // frame 36 and the hidden pool.
  reset_editor_state();
  // The names go in first because the loads below read them from the level.
  set_name(level.tile_set_name, START_TILE_SET);
  set_name(level.next_scene_name, NO_NEXT_SCENE);
  set_name(level.background_name, START_BACKGROUND);

  if (const char* problem = load_game_datafile()) return refuse(DATAFILE_NAME, problem);
  // In Allegro, -1 draws text without filling the background behind it.
  text_mode(-1);
  allocate_level();
  clear_level();
  set_start_attributes();
  reset_trigger_points();
  if (const char* problem = load_background(level.background_name))
    return refuse(level.background_name, problem);
  read_tile_modes(START_TILE_MODES_FILE);
  if (const char* problem = load_tile_set(level.tile_set_name)) return refuse(level.tile_set_name, problem);
  level.rows = VIEW_ROWS;
  level.length = START_LENGTH;
  if (const char* problem = load_font(FONT_FILE_NAME)) return refuse(FONT_FILE_NAME, problem);
  if (const char* problem = load_sprite_frames(SPRITE_FILE_NAME)) return refuse(SPRITE_FILE_NAME, problem);
  double_buffer = create_bitmap_ex(8, FRAME_W, FRAME_H);
  if (!double_buffer) {
    std::printf("Error: Could not allocate double buffer\n");
    return 0;
  }
  // Allegro does not clear a new bitmap's memory.
  clear_bitmap(double_buffer);
  return 1;
}

int start_editor(int scale) {
  if (allegro_init() != 0) {
    std::printf("Error: Could not initialise Allegro\n");
    return 0;
  }
  // Images keep their 8-bit colour indices whatever the desktop's depth.
  set_color_conversion(COLORCONV_NONE);
  if (!load_start_up_assets()) return 0;
  if (!open_display(scale)) {
    std::printf("Error: Could not set a 320 x 200 graphics mode: %s\n", allegro_error);
    return 0;
  }
  saved_screen = create_bitmap_ex(8, FRAME_W, FRAME_H);
  if (!saved_screen) {
    std::printf("Error: Could not allocate saved screen\n");
    return 0;
  }
  if (const char* problem = install_input_drivers()) {
    std::printf("Error: %s\n", problem);
    return 0;
  }
  set_palette(level_palette);
  RGB black = {0, 0, 0, 0};
  // Must follow set_palette, which would overwrite entry 0 again. Only the display's entry
  // changes; level_palette keeps its own colour 0.
  set_color(0, &black);
  clear_bitmap(screen);
  return 1;
}

}  // namespace grimlot
