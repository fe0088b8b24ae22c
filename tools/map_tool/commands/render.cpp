// grimlot-map render: the level, or a stretch of it, as the game draws it.
#include <algorithm>
#include <cstdio>

#include "level/level.h"
#include "map_tool/cli/command_line.h"
#include "map_tool/cli/map_files.h"
#include "map_tool/commands/map_tool.h"
#include "map_tool/engine/render.h"
#include "platform/frame.h"

namespace grimlot::map_tool {
namespace {

// Draws one map, or a stretch of its columns, into a PNG. run_render checks the options that need
// no map, reads the level, then checks --from and --width, whose limits depend on the level's
// length. It loads the assets from inside the asset folder, renders the strip to palette pixels,
// and encodes them either enlarged by --scale or shrunk to an RGB thumbnail by --size. The file is
// written as the last step, so a failure before it leaves no output behind.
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

// The help text above spells this limit out as a plain number, so the two have to change together.
constexpr int MAX_THUMBNAIL_SIZE = 4096;

// Since -o is REQUIRED, run_render uses its value without testing whether it was given.
constexpr Option RENDER_OPTIONS[] = {{"-o", "OUT.png", OptionUse::REQUIRED, WRITES_FILE},
                                     {"--assets", "DIR"},
                                     {"--from", "X"},
                                     {"--width", "W"},
                                     {"--no-things"},
                                     {"--waves"},
                                     {"--scale", "N"},
                                     {"--size", "N"}};
// The two 1s are the fewest and the most words taken, which is what lets run_render use words[0]
// unchecked.
constexpr CommandSyntax RENDER_SYNTAX("render", RENDER_OPTIONS, 1, 1, "one map");
}  // namespace

int run_render(const std::vector<std::string>& args) {
  CommandLine line;
  if (const int status = read_command_line(RENDER_SYNTAX, args, line)) return status;
  if (line.help) return show_help(RENDER_HELP);
  const std::string& map = line.words[0];
  const std::string out = line.value("-o");
  const std::string assets = line.value("--assets");
  const std::string from_text = line.value("--from");
  const std::string width_text = line.value("--width");
  int scale = 1;
  int size = 0;
  // The width stays 0 only until the level is read; from keeps its 0 when --from is not given.
  // Things are drawn unless --no-things is there, waves only with --waves.
  Strip strip{0, 0, !line.has("--no-things"), line.has("--waves")};
  // Asking has() first keeps the default of 1 when the option is absent, and makes an empty value
  // an error instead of a default.
  if (line.has("--scale") && !parse_int(line.value("--scale"), 1, MAX_SCALE, &scale))
    return usage_error("render", "--scale must be a whole number from 1 to " + std::to_string(MAX_SCALE));
  if (line.has("--size") && !parse_int(line.value("--size"), 1, MAX_THUMBNAIL_SIZE, &size))
    return usage_error("render", "--size must be a whole number from 1 to " + std::to_string(MAX_THUMBNAIL_SIZE));
  // A size of 0 means no thumbnail, as --size starts at 1. The test looks at the scale's value, so
  // --size 64 --scale 1 passes: a scale of 1 enlarges nothing.
  if (size && scale != 1) return usage_error("render", "--size and --scale do not go together");

  static Level lvl;
  if (const int status = read_command_map(map, lvl)) return status;
  // lvl.length counts blocks, while --from and --width count pixel columns.
  const int level_width = lvl.length * BLOCK_SIZE;
  // Stopping at level_width - 1 leaves at least one column to draw, so the range for --width below
  // is never empty.
  if (!from_text.empty() && !parse_int(from_text, 0, level_width - 1, &strip.from))
    return usage_error("render", "--from must be a level x from 0 to " + std::to_string(level_width - 1));
  // The default width, which needs strip.from settled first. In a level 1600 columns wide with
  // --from 200, a thumbnail takes min(320, 1400) = 320 columns and a plain picture 1400; from
  // 1500, both take the 100 that are left.
  strip.width = size ? std::min(FRAME_W, level_width - strip.from) : level_width - strip.from;
  if (!width_text.empty() && !parse_int(width_text, 1, level_width - strip.from, &strip.width))
    return usage_error("render", "--width must be from 1 to " + std::to_string(level_width - strip.from) +
                                     ", the columns left after --from");

  // Both paths are made absolute before the asset folder is entered, so neither depends on which
  // folder is current later.
  const std::string out_path = absolute_path(out);
  const std::string asset_folder = assets.empty() ? folder_of(map) : absolute_path(assets);
  PALETTE palette;
  std::string problem;
  {
    // The block limits the life of `in` to the loading of the assets: its destructor has run
    // before anything is reported, drawn or written.
    const InFolder in(asset_folder);
    if (!in.entered()) {
      say_error("render: no asset folder " + shown_path(asset_folder));
      return EXIT_USAGE;
    }
    // Also fills the palette that both encoders need. An empty string means success; it is
    // declared outside the block so that it can be reported after the folder is left.
    problem = load_strip_assets(lvl, strip, palette);
  }
  if (!problem.empty()) {
    say_error("render: " + problem + " (looked in " + shown_path(asset_folder) + ")");
    return EXIT_USAGE;
  }
  std::vector<uint8_t> pixels;
  render_strip(lvl, strip, pixels);
  std::vector<uint8_t> png;
  // fit_in_square sets w and h to the size it really made, and the RGB encoder must be given those
  // rather than the strip's own.
  if (size) {
    int w = 0;
    int h = 0;
    const std::vector<uint8_t> rgb = fit_in_square(pixels, strip.width, FRAME_H, palette, size, &w, &h);
    png = encode_rgb_png(rgb, w, h);
  } else {
    png = encode_png(pixels, strip.width, FRAME_H, palette, scale);
  }
  // An empty buffer is how a failed encoding shows; stopping here keeps an empty file from being
  // written over OUT.
  if (png.empty()) {
    say_error("render: the image could not be encoded");
    return EXIT_USAGE;
  }
  return write_output(out_path, png) ? EXIT_OK : EXIT_USAGE;
}

}  // namespace grimlot::map_tool
