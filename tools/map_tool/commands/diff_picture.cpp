// grimlot-map diff --png: the picture's options, and the picture of the
// change drawn with the assets of B's folder and written as a PNG.
#include "map_tool/commands/diff_picture.h"

#include "draw/font.h"
#include "map_tool/cli/map_files.h"
#include "map_tool/commands/map_tool.h"

namespace grimlot::map_tool {

// Turns diff's command line into a checked PictureRequest, then draws and writes the picture it
// describes. The request has to pass here first, because write_change_picture divides by its scale
// without a check. Each fault comes back as text for the caller to print, whereas the writing half
// prints its own and returns 0.
std::string read_picture_request(const CommandLine& line, PictureRequest& r) {
  r.out = line.value("--png");
  r.assets = line.value("--assets");
  r.waves = line.has("--waves");
  if (line.has("--scale") && !parse_int(line.value("--scale"), 1, MAX_SCALE, &r.scale))
    return "--scale must be a whole number from 1 to " + std::to_string(MAX_SCALE);
  if (line.has("--max-width") && !parse_int(line.value("--max-width"), MIN_PICTURE_WIDTH, MAX_MAX_WIDTH, &r.max_width))
    return "--max-width must be a whole number from " + std::to_string(MIN_PICTURE_WIDTH) + " to " +
           std::to_string(MAX_MAX_WIDTH);
  // Every option of diff but --png is the picture's.
  if (r.out.empty() && !line.options.empty())
    return std::string(line.options[0].option->name) + " is for the picture: --png OUT.png is needed";
  // max_width counts PNG pixels but the picture is drawn unscaled: at scale 8, the default 4096
  // leaves 512 to draw in.
  if (r.max_width / r.scale < MIN_PICTURE_WIDTH)
    return "--max-width must be at least " + std::to_string(MIN_PICTURE_WIDTH * r.scale) + " at --scale " +
           std::to_string(r.scale);
  return "";
}

int write_change_picture(const Level& a, const Level& b, const std::string& b_path, const PictureRequest& r) {
  // Both paths are settled before the asset folder is entered; a relative one would afterwards be
  // looked up from there.
  const std::string out_path = absolute_path(r.out);
  const std::string folder = r.assets.empty() ? folder_of(b_path) : absolute_path(r.assets);
  static ChangePicture picture;
  std::string problem;
  {
    // The font is loaded by its bare name, so loading and drawing have to stay inside this block,
    // while the folder is entered.
    const InFolder in(folder);
    if (!in.entered()) {
      say_error("diff: no asset folder " + shown_path(folder));
      return 0;
    }
    if (const char* font_problem = load_font(FONT_FILE))
      problem = std::string(FONT_FILE) + ": " + problem_words(font_problem);
    else
      problem = draw_change_picture(a, b, r.waves, r.max_width / r.scale, load_strip_assets, picture);
  }
  if (!problem.empty()) {
    say_error("diff: " + problem + " (looked in " + shown_path(folder) + ")");
    return 0;
  }
  // Enlarging here undoes the division above and keeps within the limit: at scale 3, 4096 gives at
  // most 1365 drawn and 1365 * 3 = 4095 written.
  const std::vector<uint8_t> png = encode_png(picture.pixels, picture.width, picture.height, picture.palette, r.scale);
  if (png.empty()) {
    say_error("diff: the image could not be encoded");
    return 0;
  }
  return write_output(out_path, png);
}

}  // namespace grimlot::map_tool
