// grimlot-map merge: the three-way merge of maps, as git's merge driver.
#include <cstdio>

#include "level/level.h"
#include "level/map_file.h"
#include "map_tool/cli/command_line.h"
#include "map_tool/cli/map_files.h"
#include "map_tool/commands/map_tool.h"
#include "map_tool/commands/merge_run.h"
#include "map_tool/engine/map_merge.h"
#include "map_tool/git/git_run.h"

namespace grimlot::map_tool {
namespace {

// Merges two changed versions of a file against their common base, as maps or, when they are
// texts, through git. run_merge reads all three inputs into memory and chooses between
// merge_images and merge_texts. The three are kept in the order base, ours, theirs throughout, so
// index 1 is the side that wins a conflict. The merged file is written even with conflicts, and
// the exit status then tells the caller about them.
constexpr const char* MERGE_HELP =
    "Usage: grimlot-map merge BASE OURS THEIRS [PATH] [-o OUT] [--json] [--mark TILE]\n"
    "\n"
    "Merges the changes from BASE to OURS and from BASE to THEIRS. A change only\n"
    "one side made is taken; a change both made alike is taken once; anything\n"
    "else is a conflict: OURS is kept there and the conflict is listed. Nothing\n"
    "either side changed is dropped without a conflict saying so.\n"
    "\n"
    "  size       one side's new size is taken, unless the other side changed\n"
    "             cells past that new end, or added or moved trigger points or\n"
    "             things where that new size no longer reaches them (as check\n"
    "             and the editor's resize judge it): then the size is a conflict\n"
    "             (OURS's kept)\n"
    "  tile cells each cell; cells past BASE's end are merged against an empty\n"
    "             cell (tile 0, as the editor adds them); a cell THEIRS changed\n"
    "             past OURS's new end is a conflict\n"
    "  names, music, each attribute\n"
    "  trigger points and things are objects, paired with the base's only\n"
    "             where that is certain: unchanged, or keeping their place (a\n"
    "             trigger point its x, a thing its x, y, z) or what they are,\n"
    "             with no other object alike. Where a side's objects could pair\n"
    "             more than one way, or only by changing both where and what an\n"
    "             object is, and the other side changed one of them: a conflict\n"
    "             naming the candidates. Changed on both sides: merged field by\n"
    "             field (x, stop scroll, at most at once; x, y, z, type, palette,\n"
    "             contents), a wave's enemies as a list (deletions and additions\n"
    "             as a sequence diff finds them). Removed on one side and\n"
    "             changed on the other: a conflict. No two things at one place,\n"
    "             nor two trigger points at one x, unless a side had them there.\n"
    "             Trigger points stay in order of x; things keep the base's\n"
    "             order, the added ones after.\n"
    "\n"
    "OURS and THEIRS that are texts, not maps (they do not read as maps and\n"
    "hold no control bytes, as a linker's .map), with a BASE that is a text or\n"
    "empty, are merged by git's own text merge, git merge-file: status 1 with\n"
    "its conflict markers written.\n"
    "\n"
    "An empty BASE (git's base for a map both branches added) is merged as a\n"
    "level with nothing in it. Without -o the result replaces OURS (the file\n"
    "that was read, whatever the case of the name given), through a temporary\n"
    "file. PATH, the map's path in the repository (git's %P), names the map in\n"
    "every line of the report; without it OURS names it. Conflicts are listed\n"
    "on standard error, cells grouped into rectangles.\n"
    "\n"
    "  --json       the report as JSON, on standard output\n"
    "  --mark TILE  also paint each conflicting cell with TILE (0..253)\n"
    "\n"
    "In git (see the README's \"Maps in git\", or run grimlot-map git-setup):\n"
    "  git config merge.grimlot.driver \"grimlot-map merge -- %O %A %B %P\"\n"
    "\n"
    "Exit status: 0 merged cleanly, 1 merged with conflicts, 2 a usage error, a\n"
    "damaged or unreadable map (named as base, ours or theirs), or an output\n"
    "that cannot be written (nothing is written then).\n";

constexpr Option MERGE_OPTIONS[] = {{"-o", "OUT", OptionUse::ONCE, WRITES_FILE}, JSON_OPTION, MARK_OPTION};
// Three or four words: run_merge tells by their number whether PATH was given.
constexpr CommandSyntax MERGE_SYNTAX("merge", MERGE_OPTIONS, 3, 4,
                                     "three maps (BASE OURS THEIRS) and the map's path if wanted",
                                     word_bit(1) | word_bit(3));

// JSON is printed for a clean merge too, with an empty list, so that a program reading it always
// gets an object. The text form goes to standard error and stays silent when there is nothing to
// list.
void report(const MergeOptions& options, bool both_added, const std::vector<MergeConflict>& conflicts) {
  if (options.json) {
    Json list = Json::array();
    for (const MergeConflict& c : conflicts) list.push_back(c.json);
    std::fputs(
        layout_json(Json{{"file", options.name}, {"both_added", both_added}, {"conflicts", std::move(list)}}).c_str(),
        stdout);
    return;
  }
  if (conflicts.empty()) return;
  say_error(shown_path(options.name) + ": " + (both_added ? "both sides added the map; " : "") +
            std::to_string(conflicts.size()) + " conflict" + (conflicts.size() == 1 ? "" : "s") +
            ", ours kept at each:");
  for (const MergeConflict& c : conflicts)
    std::fprintf(stderr, "  %s: %s\n", shown_path(options.name).c_str(), c.text.c_str());
}

// The path of the file `path` stands for, in the case the folder holds it.
std::string file_read_as(const std::string& path) {
  // Looks the name up in its folder and keeps the folder part as typed: if "maps/one.map" is held
  // as "ONE.MAP", the result is "maps/ONE.MAP". Writing under the typed name could otherwise leave
  // a second file beside the one that was read.
  const std::string found = found_in_folder(folder_of(path), base_name_of(path).c_str());
  // With no such entry the path goes back unchanged, and reading it reports the problem.
  if (found.empty()) return path;
  const size_t slash = path.rfind('/');
  return (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + found;
}

}  // namespace

// Leaves options.mark alone when --mark is absent; merge_images paints only for 0 or more, so the
// value it starts with has to be negative. Returns a status to pass on when nonzero.
int read_report_options(const char* command, const CommandLine& line, MergeOptions& options) {
  options.json = line.has(JSON_OPTION.name);
  if (line.has(MARK_OPTION.name) && !parse_int(line.value(MARK_OPTION.name), 0, TILE_COUNT - 1, &options.mark))
    return usage_error(command, "--mark must be a tile number from 0 to " + std::to_string(TILE_COUNT - 1));
  return EXIT_OK;
}

int merge_images(const std::vector<uint8_t> (&images)[3], const MergeOptions& options) {
  static Level levels[3];
  static Level merged;
  // Only the base may be empty. An empty image for ours or theirs goes to the map reader like any
  // other and is judged there.
  const bool both_added = images[0].empty();
  for (int i = 0; i < 3; i++) {
    std::string problem;
    if (i == 0 && both_added)
      make_empty_level(levels[0]);
    else if (parse_map_image(images[i], levels[i], &problem) != MapRead::OK) {
      say_error(shown_path(options.name) + ": " + MERGE_SIDES[i] + ": " + problem);
      return EXIT_USAGE;
    }
  }
  // merged is complete after this, with ours kept at each conflict; the marks below only paint
  // over it.
  const std::vector<MergeConflict> conflicts = merge_levels(levels[0], levels[1], levels[2], merged);
  // A conflict's rectangle can reach past the merged level, for example where one side made it
  // shorter, so both loops stop at its edge. In a level 100 long, a conflict at column 98 with
  // width 5 paints 98 and 99. Without the column limit the rest would land in the next row. A
  // conflict of zero width or height paints nothing.
  if (options.mark >= 0)
    for (const MergeConflict& c : conflicts)
      for (int r = c.row; r < c.row + c.height && r < merged.rows; r++)
        for (int col = c.column; col < c.column + c.width && col < merged.length; col++)
          merged.tiles[r * merged.length + col] = static_cast<uint8_t>(options.mark);
  // Written before the report, so conflicts are listed only for a result that is really on disk.
  if (!write_output(options.out, encode_map(merged))) return EXIT_USAGE;
  report(options, both_added, conflicts);
  return conflicts.empty() ? EXIT_OK : EXIT_PROBLEM;
}

namespace {

// git merge-file's status is its count of conflicts up to this; more is a failure.
constexpr int MAX_TEXT_CONFLICTS = 127;

// Two texts (and their base) merged by git, the result written to OUT.
int merge_texts(const std::vector<std::string>& files, const MergeOptions& options) {
  std::string merged;
  // -p makes git print the result instead of changing its first file, so the text can go through
  // write_output to any path. merge-file wants ours, base, theirs, hence the indexes 1, 0, 2; the
  // labels follow that order. The "--" keeps a file name that starts with '-' from being read as
  // an option.
  const int status = run_git(
      {"merge-file", "-p", "-L", "ours", "-L", "base", "-L", "theirs", "--", files[1], files[0], files[2]}, &merged);
  // Git's error status 255 lies above the limit and so counts as a failure, while 3 means three
  // conflicts. Nothing has been written at this point.
  if (status < 0 || status > MAX_TEXT_CONFLICTS) {
    say_error(shown_path(options.name) + ": git merge-file cannot merge the texts");
    return EXIT_USAGE;
  }
  if (!write_output(options.out, std::vector<uint8_t>(merged.begin(), merged.end()))) return EXIT_USAGE;
  // Conflicts are no failure: the text, markers included, is already written, and this line tells
  // where to look.
  if (status > 0)
    say_error(shown_path(options.name) + ": a text, not a map: " + std::to_string(status) + " conflict" +
              (status == 1 ? "" : "s") + " of git's text merge, marked in the file");
  return status == 0 ? EXIT_OK : EXIT_PROBLEM;
}

}  // namespace

int run_merge(const std::vector<std::string>& args) {
  CommandLine line;
  if (const int status = read_command_line(MERGE_SYNTAX, args, line)) return status;
  if (line.help) return show_help(MERGE_HELP);
  MergeOptions options;
  if (const int status = read_report_options("merge", line, options)) return status;
  const std::vector<std::string>& maps = line.words;
  // The name is used for messages only. In git's merge driver the three files are temporary ones,
  // so the path in the repository is what a user recognises.
  options.name = maps.size() == 4 ? maps[3] : maps[1];
  // Without -o the output is the file ours was read from, in the case the folder holds it.
  options.out = line.has("-o") ? line.value("-o") : file_read_as(maps[1]);
  std::vector<uint8_t> images[3];
  // All three are read whole before anything is written, which is what allows the result to
  // replace ours.
  for (int i = 0; i < 3; i++) {
    const FileRead read = read_path(maps[i], images[i], MAX_MAP_FILE_BYTES, 0);
    if (read != FileRead::OK) {
      say_error(shown_path(options.name) + ": " + MERGE_SIDES[i] + " " + shown_path(maps[i]) + ": " +
                file_read_problem(read));
      return EXIT_USAGE;
    }
  }
  // Decided before any parsing, as the map reader would report such texts as damaged maps. Both
  // sides must be texts; an empty base is accepted, since git gives one when both branches added
  // the file. merge_texts gets the paths, not the bytes, because git reads the files itself.
  if (is_text_image(images[1]) && is_text_image(images[2]) && (images[0].empty() || is_text_image(images[0])))
    return merge_texts(maps, options);
  return merge_images(images, options);
}

}  // namespace grimlot::map_tool
