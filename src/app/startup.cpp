#include "app/startup.h"

#include <allegro.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/brush_drawing.h"
#include "app/tile_gestures.h"
#include "draw/font.h"
#include "level/datafile_check.h"
#include "level/file_names.h"
#include "level/level.h"
#include "level/sprite_frames.h"
#include "level/tileset.h"
#include "platform/platform.h"
#include "shell/editor_state.h"
#include "shell/recovery_map.h"
#include "shell/side_panel.h"
#include "shell/undo.h"
#include "shell/window_title.h"

namespace grimlot {
namespace {

// The one place start-up reports why it cannot go on: one line on
// standard output.
int fail(const char* problem) {
  std::printf("Error: %s\n", problem);
  std::fflush(stdout);
  return 0;
}

// A file it cannot use: the line names the file and the problem.
int refuse(const char* file_name, const char* problem) {
  std::string text = std::string(file_name) + " " + problem + ".";
  for (size_t i = std::strlen(file_name); i < text.size(); i++)
    text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
  return fail(text.c_str());
}

int datafile_object_is(int index, int type) {
  for (int i = 0; i <= index; i++)
    if (game_datafile[i].type == DAT_END) return 0;
  return game_datafile[index].type == type;
}

const char* load_game_datafile() {
  const std::string found = find_file(DATAFILE_NAME);
  if (found.empty()) return "NOT FOUND";
  if (const char* problem = datafile_problem(found.c_str())) return problem;
  game_datafile = load_datafile(found.c_str());
  if (!game_datafile) return "CANNOT BE READ";
  if (!datafile_object_is(DATAFILE_MARKER_LEFT, DAT_BITMAP) || !datafile_object_is(DATAFILE_MARKER_BELOW, DAT_BITMAP) ||
      !datafile_object_is(DATAFILE_POINTER, DAT_BITMAP) || !datafile_object_is(DATAFILE_FONT, DAT_FONT))
    return "DOES NOT HOLD THE TWO MARKERS, THE POINTER AND THE FONT";
  return nullptr;
}

void set_name(char* name, const char* value) {
  std::memset(name, 0, NAME_BYTES);
  std::snprintf(name, NAME_BYTES, "%s", value);
}

}  // namespace

void reset_editor() {
  reset_editor_state();
  clear_undo_history();
  reset_window_title();
  reset_tile_gestures();
  set_current_picture({brush_held, draw_brush_panel});
}

int load_start_up_assets() {
  // The editor state at start-up: the view, the banner, the cursor actor on
  // frame 36 and the hidden pool.
  reset_editor();
  set_name(level.tile_set_name, START_TILE_SET);
  set_name(level.next_scene_name, NO_NEXT_SCENE);
  set_name(level.background_name, START_BACKGROUND);

  if (const char* problem = load_game_datafile()) return refuse(DATAFILE_NAME, problem);
  announce_level_store();
  clear_level();
  set_start_attributes();
  reset_trigger_points();
  if (const char* problem = load_background(level.background_name)) return refuse(level.background_name, problem);
  read_tile_modes(START_TILE_MODES_FILE);
  if (const char* problem = load_tile_set(level.tile_set_name, level_palette))
    return refuse(level.tile_set_name, problem);
  level.rows = VIEW_ROWS;
  level.length = START_LENGTH;
  if (const char* problem = load_font(FONT_FILE_NAME)) return refuse(FONT_FILE_NAME, problem);
  if (const char* problem = load_sprite_frames(SPRITE_FILE_NAME)) return refuse(SPRITE_FILE_NAME, problem);
  double_buffer = create_bitmap_ex(8, FRAME_W, FRAME_H);
  if (!double_buffer) return fail("Could not allocate double buffer");
  clear_bitmap(double_buffer);
  return 1;
}

int start_editor(int scale) {
  if (const char* problem = platform->start_library()) return fail(problem);
  install_crash_line();  // over Allegro's, before any file is read
  if (!load_start_up_assets()) return 0;
  if (const char* problem = platform->open_display(scale)) return fail(problem);
  saved_screen = create_bitmap_ex(8, FRAME_W, FRAME_H);
  if (!saved_screen) return fail("Could not allocate saved screen");
  if (const char* problem = platform->install_input()) return fail(problem);
  // Colour 0 is black on the screen whatever the images say; the level's
  // palette itself keeps its colour 0.
  PALETTE shown;
  std::memcpy(shown, level_palette, sizeof shown);
  shown[0] = RGB{0, 0, 0, 0};
  platform->set_palette(shown);
  platform->clear_screen();
  // The start-up lines are out even if the editor later ends without
  // running the exit handlers (a lost window).
  std::fflush(stdout);
  return 1;
}

}  // namespace grimlot
