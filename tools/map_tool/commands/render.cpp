// grimlot-map render: the level, or a stretch of it, as the game draws it.
#include "map_tool/commands/render.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "draw/actors.h"
#include "draw/level_view.h"
#include "draw/wave_actors.h"
#include "level/level.h"
#include "level/sprite_frames.h"
#include "level/tileset.h"
#include "map_tool/engine/map_tool_tables.h"
#include "map_tool/commands/map_tool.h"
#include "map_tool/engine/map_words.h"
#include "platform/frame.h"

namespace grimlot::map_tool {
namespace {

constexpr const char* RENDER_HELP =
    "Usage: grimlot-map render MAP -o OUT.png [--assets DIR] [--from X] [--width W]\n"
    "                          [--no-things] [--waves] [--scale N | --size N]\n"
    "\n"
    "Draws the level as the editor's view shows it: the tiles in their draw modes\n"
    "over the background, and the things as sprites in depth order. Writes an\n"
    "8-bit indexed PNG, 200 rows high, in the tile set's palette.\n"
    "\n"
    "  --assets DIR  find the tile set, its draw modes (.TRA), the background and\n"
    "                grimlots.kff in DIR instead of the map's folder\n"
    "  --from X      the level x of the first column (default 0)\n"
    "  --width W     how many columns (default: to the end of the level)\n"
    "  --no-things   leave the things out\n"
    "  --waves       show every trigger point's enemies in place, as the trigger\n"
    "                point editing mode does, and mark each trigger x with a\n"
    "                dashed line\n"
    "  --scale N     every pixel an N x N square, N from 1 to 8 (default 1)\n"
    "  --size N      a thumbnail: the picture shrunk to fit in N x N pixels (never\n"
    "                enlarged), N from 1 to 4096, each pixel the mean of those it\n"
    "                covers, as an RGB PNG; without --width, the first screen (320\n"
    "                columns) from X. File managers run it as a thumbnailer.\n"
    "\n"
    "A stretch 288 pixels wide from X is the editor's view at scroll x = X. A\n"
    "wider stretch is drawn one 320-column view after another; the parallax\n"
    "background is not restarted at each view but runs on unbroken from where the\n"
    "view at X shows it, repeating the image side by side.\n"
    "\n"
    "Exit status: 0 written, 1 the map is damaged, 2 a usage error, a map that\n"
    "cannot be read, a missing or unusable asset, or an output that cannot be\n"
    "written. A map whose tile set (or the background or sprite file it needs) is\n"
    "missing gets no picture, thumbnail or not: the status is 2, nothing is\n"
    "written, and a file manager shows its own icon instead.\n";

constexpr int MAX_THUMBNAIL_SIZE = 4096;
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
std::vector<StripActor> stage_strip_actors(const Strip& strip) {
  std::vector<StripActor> actors;
  if (strip.things)
    for (int i = 0; i < level.thing_count && i < THING_SLOTS; i++) {
      const Thing& t = level.things[i];
      if (t.type == 0) continue;
      Actor a{};
      init_actor(&a);
      stage_thing(&a, t);
      actors.push_back({a, t.x});
    }
  if (strip.waves)
    for (const TriggerPoint& tp : level.trigger_points) {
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

void mark_trigger_points(const Strip& strip, std::vector<uint8_t>& pixels) {
  for (const TriggerPoint& tp : level.trigger_points) {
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

// The assets the picture needs, found in the working directory as the
// editor finds them; "" when all are there, else the problem.
std::string load_assets(const Strip& strip, RGB* palette) {
  if (const char* problem = load_tile_set(level.tile_set_name, palette))
    return "tile set " + file_name_shown(level.tile_set_name) + ": " + lower(problem);
  // A tile set without a draw-mode file is drawn opaque, as in the editor.
  load_tile_modes_for(level.tile_set_name);
  if (level.transparency != 0)
    if (const char* problem = load_background(level.background_name))
      return "background " + file_name_shown(level.background_name) + ": " + lower(problem);
  // The pool reserved here, the editor's start-up message is not printed.
  reserve_frame_pool();
  if (strip.waves || (strip.things && level.thing_count > 0))
    if (const char* problem = load_sprite_frames(SPRITE_FILE_NAME))
      return std::string(SPRITE_FILE_NAME) + ": " + lower(problem);
  return "";
}

}  // namespace

std::string load_strip_assets(const Strip& strip, RGB* palette) { return load_assets(strip, palette); }

std::string problem_words(const char* problem) { return lower(problem); }

void render_strip(const Strip& strip, std::vector<uint8_t>& pixels) {
  pixels.assign(static_cast<size_t>(strip.width) * FRAME_H, 0);
  BITMAP* const frame = create_bitmap_ex(8, FRAME_W, FRAME_H);
  const BITMAP* const image = background_image;
  // Each view shows the background from its own column 0 on, prepared so
  // that the strip's background runs on from where the view at `from`
  // shows it.
  BITMAP* view_background = nullptr;
  const int bgx = image ? background_offset(strip.from, level.scroll_rate, image->w) : 0;
  if (image && image->w > 0 && image->h > 0 && level.transparency != 0)
    view_background = create_bitmap_ex(8, FRAME_W, FRAME_H);
  const std::vector<StripActor> actors = stage_strip_actors(strip);
  for (int done = 0; done < strip.width; done += FRAME_W) {
    const int columns = std::min(FRAME_W, strip.width - done);
    const View view{frame, strip.from + done, FRAME_W};
    if (view_background) {
      fill_view_background(view_background, image, bgx + done);
      draw_level_view(view, view_background, 0);
    } else {
      draw_level_view(view);
    }
    draw_actors_of_view(actors, view);
    for (int y = 0; y < FRAME_H; y++)
      std::memcpy(&pixels[static_cast<size_t>(y) * strip.width + done], frame->line[y], static_cast<size_t>(columns));
  }
  if (strip.waves) mark_trigger_points(strip, pixels);
  if (view_background) destroy_bitmap(view_background);
  destroy_bitmap(frame);
}

int run_render(const std::vector<std::string>& args) {
  if (wants_help(args)) {
    std::fputs(RENDER_HELP, stdout);
    return EXIT_OK;
  }
  std::string map;
  std::string out;
  std::string assets;
  std::string from_text;
  std::string width_text;
  int scale = 1;
  int size = 0;
  Strip strip{0, 0, 1, 0};
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "-o" || a == "--assets" || a == "--from" || a == "--width" || a == "--scale" || a == "--size") {
      if (!has_value || args[i + 1].empty()) return usage_error("render", a + " needs a value");
      const std::string& v = args[++i];
      if (a == "-o") out = v;
      if (a == "--assets") assets = v;
      if (a == "--from") from_text = v;
      if (a == "--width") width_text = v;
      if (a == "--scale" && !parse_int(v, 1, MAX_SCALE, &scale))
        return usage_error("render", "--scale must be a whole number from 1 to " + std::to_string(MAX_SCALE));
      if (a == "--size" && !parse_int(v, 1, MAX_THUMBNAIL_SIZE, &size))
        return usage_error("render", "--size must be a whole number from 1 to " + std::to_string(MAX_THUMBNAIL_SIZE));
    } else if (a == "--no-things") {
      strip.things = 0;
    } else if (a == "--waves") {
      strip.waves = 1;
    } else if (a.size() > 1 && a[0] == '-') {
      return usage_error("render", "unknown option '" + a + "'");
    } else if (map.empty()) {
      map = a;
    } else {
      return usage_error("render", "one map at a time");
    }
  }
  if (map.empty()) return usage_error("render", "no map given");
  if (out.empty()) return usage_error("render", "-o OUT.png is required");
  if (size && scale != 1) return usage_error("render", "--size and --scale do not go together");

  if (const int status = read_command_map(map, level)) return status;
  const int level_width = level.length * BLOCK_SIZE;
  if (!from_text.empty() && !parse_int(from_text, 0, level_width - 1, &strip.from))
    return usage_error("render", "--from must be a level x from 0 to " + std::to_string(level_width - 1));
  strip.width = size ? std::min(FRAME_W, level_width - strip.from) : level_width - strip.from;
  if (!width_text.empty() && !parse_int(width_text, 1, level_width - strip.from, &strip.width))
    return usage_error("render", "--width must be from 1 to " + std::to_string(level_width - strip.from) +
                                     ", the columns left after --from");

  const std::string out_path = absolute_path(out);
  const std::string asset_folder = assets.empty() ? folder_of(map) : absolute_path(assets);
  PALETTE palette;
  std::string problem;
  {
    const InFolder in(asset_folder);
    if (!in.entered()) {
      say_error("render: no asset folder " + asset_folder);
      return EXIT_USAGE;
    }
    problem = load_assets(strip, palette);
  }
  if (!problem.empty()) {
    say_error("render: " + problem + " (looked in " + asset_folder + ")");
    return EXIT_USAGE;
  }
  std::vector<uint8_t> pixels;
  render_strip(strip, pixels);
  std::vector<uint8_t> png;
  if (size) {
    int w = 0;
    int h = 0;
    const std::vector<uint8_t> rgb = fit_in_square(pixels, strip.width, FRAME_H, palette, size, &w, &h);
    png = encode_rgb_png(rgb, w, h);
  } else {
    png = encode_png(pixels, strip.width, FRAME_H, palette, scale);
  }
  if (png.empty()) {
    say_error("render: the image could not be encoded");
    return EXIT_USAGE;
  }
  return write_output(out_path, png) ? EXIT_OK : EXIT_USAGE;
}

}  // namespace grimlot::map_tool
