// grimlot-map's verbs: the table of commands and the dispatch to them.
#include "map_tool/commands/map_tool.h"

#include <cstdio>

#include "grimlot_version.h"
#include "map_tool/git/git_setup.h"

namespace grimlot::map_tool {
namespace {

// Picks the command named by the first word and runs it with the words after it. The table of
// commands pairs each name with its function, and find_command is the one lookup, used for running
// a command and for "help COMMAND" alike. The command's own return value becomes the exit status
// of the tool. The help text is kept apart from the table, so a new command needs an entry in
// both.
constexpr const char* TOOL_HELP =
    "Usage: grimlot-map COMMAND [ARGUMENTS]\n"
    "       grimlot-map --help | --version\n"
    "\n"
    "Reads, checks, draws and converts GRIMLOT map files, with the editor's own\n"
    "reader, writer and renderer. Needs no display.\n"
    "\n"
    "Commands:\n"
    "  check MAP...          report damage (errors) and what will bite (warnings)\n"
    "  check --chain MAP     the same along the next scenes from MAP\n"
    "  info MAP [--json]     size, names, music, attributes, trigger points, things\n"
    "  render MAP -o OUT.png draw the level, or a stretch of it, to an indexed PNG\n"
    "  to-json MAP [-o OUT]  the map as JSON, losslessly\n"
    "  from-json IN -o MAP   the map a JSON file describes\n"
    "  diff A B [--png OUT]  what changed between two maps, and its picture\n"
    "  merge BASE OURS THEIRS  the three-way merge of maps (git's merge driver)\n"
    "  to-text MAP           the map as lines of text (git's diff textconv)\n"
    "  resolve PATH          merge a map git left conflicted, from git's index\n"
    "  git-setup [--hook]    set up this git repository for maps\n"
    "  replace-tiles MAP... --tiles FROM=TO[,...] [-o OUT]  replace tiles in maps\n"
    "  columns MAP --insert X:N | --delete X:N  put columns in or take them out\n"
    "\n"
    "grimlot-map COMMAND --help (or grimlot-map help COMMAND) describes each\n"
    "command and its exit statuses;\n"
    "grimlot-map --version prints the version. After --, every word is a file's\n"
    "name, even one that starts with '-'.\n";

// run gets the words after the command's name and returns the exit status; one signature for all
// is what allows a plain table.
struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
};

constexpr Command commands[] = {
    {"check", run_check},
    {"info", run_info},
    {"render", run_render},
    {"to-json", run_to_json},
    {"from-json", run_from_json},
    {"diff", run_diff},
    {"merge", run_merge},
    {"to-text", run_to_text},
    {"resolve", run_resolve},
    {"git-setup", run_git_setup},
    {"replace-tiles", run_replace_tiles},
    {"columns", run_columns},
};

// The whole name has to match, capitals included, so the order of the table does not matter. The
// pointer leads into the constant table and stays good for the whole run; null means there is no
// such command.
const Command* find_command(const std::string& name) {
  for (const Command& c : commands)
    if (name == c.name) return &c;
  return nullptr;
}

int unknown_command(const std::string& name) { return usage_error("unknown command '" + shown_path(name) + "'"); }

}  // namespace

int run_map_tool(const std::vector<std::string>& args) {
  // Must come first, as everything below reads args[0].
  if (args.empty()) return usage_error("no command given");
  // Tested before the table, so a command named "help" could not be reached.
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    if (args.size() == 1) return show_help(TOOL_HELP);
    // "help diff" has two words and goes on; "help diff info" has three and is refused.
    if (args.size() > 2) return usage_error(args[0] + " takes one command at most");
    // "help COMMAND" is "COMMAND --help".
    if (const Command* c = find_command(args[1])) return c->run({"--help"});
    // Also the answer to "--help" followed by another option, as that word is looked up as a
    // command.
    return unknown_command(args[1]);
  }
  if (args[0] == "--version") {
    std::printf("grimlot-map %s\n", PROJECT_VERSION);
    return EXIT_OK;
  }
  // Drops the name: "diff A B" calls run_diff with A and B.
  if (const Command* c = find_command(args[0])) return c->run(std::vector<std::string>(args.begin() + 1, args.end()));
  return unknown_command(args[0]);
}

}  // namespace grimlot::map_tool
