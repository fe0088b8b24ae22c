// grimlot-map columns: columns put into a map or taken out of it, as the
// editor's Ctrl+Insert and Ctrl+Delete do, written back through the safe save.
#include <cstdio>

#include "level/level_columns.h"
#include "level/map_file.h"
#include "map_tool/cli/command_line.h"
#include "map_tool/cli/map_files.h"
#include "map_tool/commands/map_tool.h"

namespace grimlot::map_tool {
namespace {

// run_columns turns the options into a list of steps, reads the map once, runs the steps on that
// one level in memory and writes the result only after the last of them. A step that is refused
// returns before the write, so no file changes. An empty string from run_step means done, any
// other is the reason shown to the user. The lines on standard output are only a report: losing
// them does not change the status.
constexpr const char* COLUMNS_HELP =
    "Usage: grimlot-map columns MAP (--insert X:N | --delete X:N)... [--remove] [-o OUT]\n"
    "\n"
    "Puts N empty columns (tile 0) into MAP before column X, or takes out the N\n"
    "columns from column X, as Ctrl+Insert and Ctrl+Delete do in the editor;\n"
    "columns are numbered from 0, and --insert at the level's length adds at its\n"
    "end. Everything right of them moves along, 16 pixels a column: the cells,\n"
    "the trigger points with their waves, the things, and the start and walk-to\n"
    "spots (the walk-to spot's x counts from the level's last screen). Several\n"
    "--insert and --delete run in the order given, each on the level the one\n"
    "before left. A delete that would remove trigger points or things is refused\n"
    "unless --remove is given. The map is written back through a temporary file,\n"
    "so it is never left half-written, and only when every step was done; with\n"
    "-o the result goes to OUT instead. One line on standard output tells each\n"
    "step.\n"
    "\n"
    "Exit status: 0 done, 1 a step refused (the level's limits of 1 to 5041\n"
    "columns for 13 rows, a field a position would leave, trigger points or things\n"
    "to remove without --remove) or a damaged map, nothing written then, 2 a usage\n"
    "error, a map that cannot be read or an output that cannot be written. The\n"
    "status tells of the map: a report lost to a full disk or a closed standard\n"
    "output is said on standard error, with the map that was written.\n";

// --insert and --delete may be repeated, and the command line keeps them in one list in the order
// given, which is the order the steps run in.
constexpr Option COLUMNS_OPTIONS[] = {{"--insert", "X:N", OptionUse::REPEATED},
                                      {"--delete", "X:N", OptionUse::REPEATED},
                                      {"--remove"},
                                      {"-o", "OUT", OptionUse::ONCE, WRITES_FILE}};
// word_bit(0) lets -o name the input map itself, which would otherwise be refused as a file the
// command reads.
constexpr CommandSyntax COLUMNS_SYNTAX("columns", COLUMNS_OPTIONS, 1, 1, "one map", word_bit(0));

// insert is 1 to put columns in and 0 to take them out; parse_step holds column to 0 or more and
// count to 1 or more.
struct Step {
  int insert;
  int column;
  int count;
};

// "X:N" with a column X from 0 and a count N from 1.
int parse_step(const std::string& text, int insert, Step* step) {
  // Split at the first colon: "12:3" is column 12, count 3. In "12:3:4" the count's text is "3:4",
  // which parse_int refuses, as it does an empty side. A failure may leave the step half filled.
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return 0;
  step->insert = insert;
  return parse_int(text.substr(0, colon), 0, MAX_LEVEL_CELLS, &step->column) &&
         parse_int(text.substr(colon + 1), 1, MAX_LEVEL_CELLS, &step->count);
}

std::string refusal_text(ColumnsRefusal refusal, const Level& lvl, const Step& step) {
  switch (refusal) {
    case ColumnsRefusal::NONE: return "";
    case ColumnsRefusal::TOO_LONG:
      // The division rounds down: 13 rows give 5041 columns, 65533 cells, as one column more would
      // make 65546, above the 65535 a map may hold.
      return "the level would be longer than " + std::to_string(MAX_LEVEL_CELLS / lvl.rows) + " columns";
    case ColumnsRefusal::TOO_SHORT: return "the level would keep no column";
    case ColumnsRefusal::OUTSIDE:
      // The last column is counted in: column 10 with count 3 reads "columns 10 to 12".
      return (step.count == 1 ? "column " + std::to_string(step.column) + " lies"
                              : "columns " + std::to_string(step.column) + " to " +
                                    std::to_string(step.column + step.count - 1) + " reach") +
             " outside the level of " + std::to_string(lvl.length) + " columns";
    case ColumnsRefusal::THING_OUT_OF_FIELD: return "a thing's x would pass the 16-bit field's end";
    case ColumnsRefusal::SPOT_OUT_OF_FIELD: return "the start or walk-to spot's x would pass the 16-bit field's end";
    case ColumnsRefusal::TRIGGER_ON_FREE_MARK: return "a trigger point would land on x 9999, the mark of a free slot";
    case ColumnsRefusal::OTHER_ROWS:
    case ColumnsRefusal::TOO_MANY_TRIGGER_POINTS:
    case ColumnsRefusal::TOO_MANY_THINGS: return "only a stretch put in is refused so";
  }
  return "";
}

// One step on the level; "" when done, else why it was refused.
std::string run_step(Level& lvl, const Step& step, int remove) {
  // Counted before anything is deleted, so that a refusal leaves the level as it was and can tell
  // how much --remove would take.
  if (!step.insert && !remove) {
    const int trigger_points = trigger_points_in_columns(lvl, step.column, step.count);
    const int things = things_in_columns(lvl, step.column, step.count);
    if (trigger_points + things > 0)
      return "the columns hold " + std::to_string(trigger_points) + " trigger points and " + std::to_string(things) +
             " things (--remove removes them)";
  }
  const ColumnsRefusal refusal =
      step.insert ? insert_columns(lvl, step.column, step.count) : delete_columns(lvl, step.column, step.count);
  return refusal_text(refusal, lvl, step);
}

}  // namespace

int run_columns(const std::vector<std::string>& args) {
  CommandLine line;
  if (const int status = read_command_line(COLUMNS_SYNTAX, args, line)) return status;
  if (line.help) return show_help(COLUMNS_HELP);
  // Called before the first line is printed, so a closed pipe cannot end the command between a
  // step's report and the write.
  write_files_whatever_the_report();
  std::vector<Step> steps;
  for (const GivenOption& given : line.options) {
    const int insert = given.is("--insert");
    if (!insert && !given.is("--delete")) continue;
    Step step;
    // All steps are parsed before the map is read, so a malformed one is a usage error whatever
    // the map holds.
    if (!parse_step(given.value, insert, &step))
      return usage_error("columns", "'" + given.value + "' is not X:N, a column from 0 and a count from 1");
    steps.push_back(step);
  }
  // The table can require a single option but not one of two, so that is tested here.
  if (steps.empty()) return usage_error("columns", "--insert X:N or --delete X:N is required");
  const std::string& path = line.words[0];
  const int remove = line.has("--remove");
  std::string out = line.value("-o");
  static Level lvl;
  const int read = read_command_map(path, lvl);
  if (read != EXIT_OK) return read;
  // Each step counts columns on the level the one before left: with 100 columns, --insert 10:2
  // makes 102, and --delete 100:2 then lies inside. Lines already printed for earlier steps stay
  // when a later one is refused, hence "nothing written" in the message.
  for (const Step& step : steps) {
    const std::string refused = run_step(lvl, step, remove);
    if (!refused.empty()) {
      say_error(shown_path(path) + ": " + (step.insert ? "--insert " : "--delete ") + std::to_string(step.column) +
                ":" + std::to_string(step.count) + " refused: " + refused + "; nothing written");
      return EXIT_PROBLEM;
    }
    std::printf("%s: %d %s %s at column %d, now %d columns\n", shown_path(path).c_str(), step.count,
                step.count == 1 ? "column" : "columns", step.insert ? "inserted" : "deleted", step.column,
                static_cast<int>(lvl.length));
  }
  // The report names the path as typed, while the write goes to the name the folder holds, so a
  // map given in another case is replaced and gets no second file beside it. An empty -o value is
  // refused by the parser, so empty here means not given.
  const std::string shown_out = out.empty() ? path : out;
  if (out.empty()) out = matched_path(path);
  if (!write_output(out, encode_map(lvl))) return EXIT_USAGE;
  // The map is in place by now, so a lost report is said on standard error and the status stays 0.
  finish_report("columns", {shown_out});
  return EXIT_OK;
}

}  // namespace grimlot::map_tool
