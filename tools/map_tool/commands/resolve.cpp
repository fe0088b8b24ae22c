// grimlot-map resolve: merges a map that git left conflicted without the
// merge driver, from the three stages in git's index.
#include <cstdio>

#include "map_tool/cli/command_line.h"
#include "map_tool/cli/map_files.h"
#include "map_tool/commands/map_tool.h"
#include "map_tool/commands/merge_run.h"
#include "map_tool/git/git_run.h"

namespace grimlot::map_tool {
namespace {

// Merges a conflicted map from the versions git's index still holds. read_stages lists the object
// names of the three stages, run_resolve checks that ours and theirs are both there, fetches each
// object's bytes, and hands the images to merge_images, which writes the result and gives the exit
// status. Index and image arrays share one order, base, ours, theirs, so a stage number less one
// is its place in both and in MERGE_SIDES.
constexpr const char* RESOLVE_HELP =
    "Usage: grimlot-map resolve PATH [--json] [--mark TILE]\n"
    "\n"
    "For a map that a merge, rebase or cherry-pick left conflicted without the\n"
    "merge driver (a clone without the git config lines, a Git GUI, a merge on\n"
    "a server): reads the three versions of PATH from git's index (base, ours,\n"
    "theirs) and merges them as the merge driver does (the help of merge says\n"
    "how), writing the result to PATH. Review it, then `git add PATH`. A\n"
    "map both sides added (no base in the index) is merged against an empty\n"
    "level.\n"
    "\n"
    "  --json       the report as JSON, on standard output\n"
    "  --mark TILE  also paint each conflicting cell with TILE (0..253)\n"
    "\n"
    "Exit status: as merge: 0 merged cleanly, 1 merged with conflicts, 2 a\n"
    "usage error, PATH not conflicted in the index (or removed on one side),\n"
    "a damaged version, or an output that cannot be written (nothing written).\n";

// The result is written to PATH itself: resolve takes no -o.
constexpr Option RESOLVE_OPTIONS[] = {JSON_OPTION, MARK_OPTION};
constexpr CommandSyntax RESOLVE_SYNTAX("resolve", RESOLVE_OPTIONS, 1, 1, "one conflicted map's path");

// Must match the length of MERGE_SIDES and of the array merge_images takes.
constexpr int STAGES = 3;

// The object names of the stages 1, 2 and 3 of `path`, from
// "MODE OBJECT STAGE\tPATH" records; "" for a stage the index lacks.
int read_stages(const std::string& path, std::string (&objects)[STAGES]) {
  // With -z each record ends in a NUL and paths come unquoted; the -- keeps a path that starts
  // with a dash from being read as an option. A path with no conflict gives an empty listing,
  // which is a success here and is told apart by the caller.
  std::string listing;
  if (run_git({"ls-files", "-u", "-z", "--", path}, &listing) != 0) return 0;
  for (size_t at = 0; at < listing.size();) {
    // Without a closing NUL, end is npos: substr then takes the rest of the listing, and `at`
    // moves to the end to stop the loop.
    const size_t end = listing.find('\0', at);
    const std::string record = listing.substr(at, end - at);
    at = end == std::string::npos ? listing.size() : end + 1;
    // For "100644 3f2a 2\tmaps/a" the spaces are at 6 and 11 and the tab at 13, so stage 2 puts
    // "3f2a" in objects[1]. A second space beyond the tab belongs to the path, so such a record is
    // skipped.
    const size_t tab = record.find('\t');
    const size_t space1 = record.find(' ');
    const size_t space2 = record.find(' ', space1 + 1);
    if (tab == std::string::npos || space2 == std::string::npos || space2 > tab) continue;
    const int stage = record[space2 + 1] - '0';
    if (stage >= 1 && stage <= STAGES) objects[stage - 1] = record.substr(space1 + 1, space2 - space1 - 1);
  }
  return 1;
}

}  // namespace

int run_resolve(const std::vector<std::string>& args) {
  CommandLine line;
  if (const int status = read_command_line(RESOLVE_SYNTAX, args, line)) return status;
  if (line.help) return show_help(RESOLVE_HELP);
  MergeOptions options;
  if (const int status = read_report_options("resolve", line, options)) return status;
  options.name = line.words[0];
  options.out = line.words[0];
  std::string objects[STAGES];
  if (!read_stages(options.name, objects)) {
    say_error(shown_path(options.name) + ": git cannot list the index here");
    return EXIT_USAGE;
  }
  // Has to come before the loop below, which would otherwise report a path without conflict as
  // removed by ours.
  if (objects[1].empty() && objects[2].empty()) {
    say_error(shown_path(options.name) + ": not conflicted in git's index");
    return EXIT_USAGE;
  }
  // Starts at 1 because a missing base is allowed: both sides added the map.
  for (int i = 1; i < STAGES; i++)
    if (objects[i].empty()) {
      say_error(shown_path(options.name) + ": " + MERGE_SIDES[i] + " removed the map; keep or remove it with git");
      return EXIT_USAGE;
    }
  std::vector<uint8_t> images[STAGES];
  for (int i = 0; i < STAGES; i++) {
    // Only the base can be missing by now; its image stays empty, which merge_images takes as an
    // empty level.
    if (objects[i].empty()) continue;
    std::string blob;
    // cat-file gives the blob's stored bytes, without the conversions a checkout may apply.
    if (run_git({"cat-file", "blob", objects[i]}, &blob) != 0) {
      say_error(shown_path(options.name) + ": " + MERGE_SIDES[i] + ": git cannot read it from the index");
      return EXIT_USAGE;
    }
    images[i].assign(blob.begin(), blob.end());
  }
  return merge_images(images, options);
}

}  // namespace grimlot::map_tool
