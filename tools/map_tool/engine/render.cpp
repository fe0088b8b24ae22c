// Drawing a stretch of the level as the game draws it, with its things and
// waves, into pixels: render's, the picture diff's and the thumbnail's.
#include "map_tool/engine/render.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "draw/actors.h"
#include "draw/level_view.h"
#include "draw/wave_actors.h"
#include "level/level.h"
#include "level/sprite_frames.h"
#include "level/tileset.h"
#include "map_tool/engine/map_tool_tables.h"
#include "map_tool/engine/map_words.h"
#include "platform/frame.h"

namespace grimlot::map_tool {
namespace {

// A sprite reaches at most 255 + 128 pixels from its actor's x.
constexpr int SPRITE_REACH = 384;
constexpr int TRIGGER_MARK_DASH = 4;  // pixels drawn, then as many left

// An actor with its level x in full: the actor keeps 16 bits, as the
// editor's do, and the editor decides what a view shows in full-width
// integers before it draws.
struct StripActor {
  Actor actor;
  int x;
};

// Things first, then the waves in slot order, as the trigger point editing
// mode stages them; at equal depth the earlier is drawn first.
std::vector<StripActor> stage_strip_actors(const Level& lvl, const Strip& strip) {
  std::vector<StripActor> actors;
  if (strip.things)
    for (int i = 0; i < lvl.thing_count && i < THING_SLOTS; i++) {
      const Thing& t = lvl.things[i];
      if (t.type == 0) continue;
      Actor a{};
      init_actor(&a);
      stage_thing(&a, t);
      actors.push_back({a, t.x});
    }
  if (strip.waves)
    for (const TriggerPoint& tp : lvl.trigger_points) {
      if (tp.x == FREE_TRIGGER_X) continue;
      for (int e = 0; e < tp.enemy_count && e < ENEMY_SLOTS; e++)
        actors.push_back({enemy_actor(tp.enemies[e], tp.x), tp.x + tp.enemies[e].x});
    }
  return actors;
}

// The background of one view: the image's columns from `first` on, wrapping
// at its width, and its rows wrapping at its height, as the renderer repeats
// an image too small for the view.
void fill_view_background(BITMAP* view_background, const BITMAP* image, int first) {
  for (int i = 0; i < FRAME_H; i++) {
    const uint8_t* source = image->line[i % image->h];
    uint8_t* out = view_background->line[i];
    int column = first % image->w;
    for (int sx = 0; sx < FRAME_W;) {
      const int n = std::min(FRAME_W - sx, image->w - column);
      std::memcpy(out + sx, source + column, static_cast<size_t>(n));
      sx += n;
      column = 0;
    }
  }
}

void draw_actors_of_view(const std::vector<StripActor>& actors, const View& view) {
  std::vector<Actor> near;
  for (const StripActor& a : actors) {
    // The editor decides what is near its view in full-width integers, so a
    // sprite never shows again 65536 pixels away.
    const int from_view = a.x - view.scroll_x;
    if (from_view > -SPRITE_REACH && from_view < FRAME_W + SPRITE_REACH) near.push_back(a.actor);
  }
  std::vector<Actor*> order;
  for (Actor& a : near) order.push_back(&a);
  draw_actors(view, near.data(), order.data(), static_cast<int>(near.size()));
}

void mark_trigger_points(const Level& lvl, const Strip& strip, std::vector<uint8_t>& pixels) {
  for (const TriggerPoint& tp : lvl.trigger_points) {
    const int column = tp.x - strip.from;
    if (tp.x == FREE_TRIGGER_X || column < 0 || column >= strip.width) continue;
    for (int y = 0; y < FRAME_H; y++)
      if (y / TRIGGER_MARK_DASH % 2 == 0) pixels[static_cast<size_t>(y) * strip.width + column] = TRIGGER_MARK_COLOUR;
  }
}

std::string lower(const char* text) {
  std::string s(text);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string load_strip_assets(const Level& lvl, const Strip& strip, RGB* palette) {
  if (const char* problem = load_tile_set(lvl.tile_set_name, palette))
    return "tile set " + file_name_shown(lvl.tile_set_name) + ": " + lower(problem);
  // A tile set without a draw-mode file is drawn opaque, as in the editor.
  load_tile_modes_for(lvl.tile_set_name);
  if (lvl.transparency != 0)
    if (const char* problem = load_background(lvl.background_name))
      return "background " + file_name_shown(lvl.background_name) + ": " + lower(problem);
  // The pool reserved here, the editor's start-up message is not printed.
  reserve_frame_pool();
  if (strip.waves || (strip.things && lvl.thing_count > 0))
    if (const char* problem = load_sprite_frames(SPRITE_FILE_NAME))
      return std::string(SPRITE_FILE_NAME) + ": " + lower(problem);
  return "";
}

std::string problem_words(const char* problem) { return lower(problem); }

void render_strip(const Level& lvl, const Strip& strip, std::vector<uint8_t>& pixels) {
  pixels.assign(static_cast<size_t>(strip.width) * FRAME_H, 0);
  BITMAP* const frame = create_bitmap_ex(8, FRAME_W, FRAME_H);
  const BITMAP* const image = background_image;
  // Each view shows the background from its own column 0 on, prepared so
  // that the strip's background runs on from where the view at `from`
  // shows it.
  BITMAP* view_background = nullptr;
  const int bgx = image ? background_offset(strip.from, lvl.scroll_rate, image->w) : 0;
  if (image && image->w > 0 && image->h > 0 && lvl.transparency != 0)
    view_background = create_bitmap_ex(8, FRAME_W, FRAME_H);
  const std::vector<StripActor> actors = stage_strip_actors(lvl, strip);
  for (int done = 0; done < strip.width; done += FRAME_W) {
    const int columns = std::min(FRAME_W, strip.width - done);
    const View view{frame, strip.from + done, FRAME_W};
    if (view_background) {
      fill_view_background(view_background, image, bgx + done);
      draw_level_view(lvl, view, view_background, 0);
    } else {
      draw_level_view(lvl, view);
    }
    draw_actors_of_view(actors, view);
    for (int y = 0; y < FRAME_H; y++)
      std::memcpy(&pixels[static_cast<size_t>(y) * strip.width + done], frame->line[y], static_cast<size_t>(columns));
  }
  if (strip.waves) mark_trigger_points(lvl, strip, pixels);
  if (view_background) destroy_bitmap(view_background);
  destroy_bitmap(frame);
}

}  // namespace grimlot::map_tool
