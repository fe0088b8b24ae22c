// grimlot-map git-setup: sets up the current git repository for maps in
// one command; running it again changes nothing.
#include "map_tool/git/git_setup.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "map_tool/cli/command_line.h"
#include "map_tool/cli/map_files.h"
#include "map_tool/git/git_run.h"

namespace grimlot::map_tool {
namespace {

constexpr const char* GIT_SETUP_HELP =
    "Usage: grimlot-map git-setup [--hook]\n"
    "\n"
    "Sets up the git repository the working directory lies in for maps:\n"
    "  .gitattributes (commit it; it holds for every clone):\n"
    "    *.MAP -merge diff=grimlot\n"
    "    *.map -merge diff=grimlot\n"
    "  so that a clone without the merge driver merges a map both branches\n"
    "  changed as binary: git keeps ours and leaves the map conflicted (then\n"
    "  run grimlot-map resolve), and never writes text conflict markers into it;\n"
    "  .git/info/attributes (this clone only; it wins over .gitattributes):\n"
    "    *.MAP merge=grimlot\n"
    "    *.map merge=grimlot\n"
    "  and this clone's config:\n"
    "    git config merge.grimlot.driver \"grimlot-map merge -- %O %A %B %P\"\n"
    "    git config diff.grimlot.textconv \"grimlot-map to-text --\"\n"
    "A line for *.MAP or *.map or a setting that says something else is\n"
    "replaced (so running it again brings an older setup up to date). Each\n"
    "change is printed; running it again changes nothing.\n"
    "\n"
    "  --hook   also write a pre-commit hook that refuses a commit whose staged\n"
    "           maps are damaged (it runs grimlot-map check on each); an\n"
    "           existing hook of another kind is left as it is and said\n"
    "\n"
    "grimlot-map must be on the PATH for git to run it.\n"
    "\n"
    "Exit status: 0 set up, 1 set up but an existing pre-commit hook was left\n"
    "alone, 2 a usage error, not in a git repository, or a file or setting\n"
    "that cannot be written.\n";

constexpr Option GIT_SETUP_OPTIONS[] = {{"--hook"}};
constexpr CommandSyntax GIT_SETUP_SYNTAX("git-setup", GIT_SETUP_OPTIONS, 0, 0, "no arguments but its option");

// Git tells upper from lower case in patterns unless core.ignorecase is set, so each spelling gets
// its own line.
constexpr const char* MAP_PATTERNS[] = {"*.MAP", "*.map"};
// The leading space matters: set_attribute_lines joins pattern and attributes with nothing between
// them, and compares the result with the file's line as a whole.
constexpr const char* SHARED_ATTRIBUTES = " -merge diff=grimlot";
constexpr const char* CLONE_ATTRIBUTES = " merge=grimlot";
// "--" ends the options, for git passes a map's path as it stands, and a
// name may start with '-'.
constexpr const char* DRIVER = "grimlot-map merge -- %O %A %B %P";
constexpr const char* TEXTCONV = "grimlot-map to-text --";
constexpr size_t SETUP_FILE_LIMIT = 1 << 20;
constexpr mode_t HOOK_MODE = 0755;

// The first lines of every hook git-setup wrote, so an older one of its
// own is brought up to date and any other hook left alone.
constexpr const char* HOOK_HEADER =
    "#!/bin/sh\n"
    "# Written by grimlot-map git-setup: refuses a commit that stages a damaged\n";
// Continues the comment sentence that HOOK_HEADER begins. In the inner script "pre-commit" is $0
// and the temporary folder $1, which shift drops so that only xargs's paths remain. The blob is
// read as ":$path", the staged content and not the working file. Check statuses 0 and 3 pass;
// others print the messages with the map's own path in place of the temporary name. When xargs
// runs it with no paths, the loop does nothing and the status stays 0. The inner script is
// single-quoted, so it must hold no single quote itself.
constexpr const char* HOOK_BODY =
    "# map, as grimlot-map check finds it. Names come NUL-separated (-z), so\n"
    "# git never quotes them.\n"
    "tmp=$(mktemp -d) || exit 1\n"
    "trap 'rm -rf \"$tmp\"' EXIT\n"
    "git diff --cached --name-only -z --diff-filter=ACMR -- '*.MAP' '*.map' >\"$tmp/list\" || exit 1\n"
    "xargs -0 sh -c '\n"
    "  tmp=$1\n"
    "  shift\n"
    "  status=0\n"
    "  for path do\n"
    "    git cat-file blob \":$path\" >\"$tmp/staged.map\" || { status=1; continue; }\n"
    "    grimlot-map check --quiet \"$tmp/staged.map\" >\"$tmp/out\" 2>&1\n"
    "    case $? in\n"
    "      0 | 3) ;;\n"
    "      *)\n"
    "        status=1\n"
    "        while IFS= read -r line; do\n"
    "          printf \"%s: %s\\n\" \"$path\" \"${line#*staged.map: }\"\n"
    "        done <\"$tmp/out\" >&2\n"
    "        ;;\n"
    "    esac\n"
    "  done\n"
    "  exit $status' pre-commit \"$tmp\" <\"$tmp/list\" && exit 0\n"
    "echo \"grimlot-map: commit refused: a staged map is damaged (git commit --no-verify commits anyway)\" >&2\n"
    "exit 1\n";

// Failure and empty output both come back as "", so callers can use it only where an empty answer
// means "not there".
std::string git_line(const std::vector<std::string>& args) {
  std::string out;
  if (run_git(args, &out) != 0) return "";
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// A missing file gives empty text, which is how a first setup starts: set_attribute_lines then
// only appends, and run_git_setup sees no hook.
std::string text_of_file(const std::string& path) {
  std::vector<uint8_t> bytes;
  read_path(path, bytes, SETUP_FILE_LIMIT, 1);
  return std::string(bytes.begin(), bytes.end());
}

// The parent folders are made first because a repository may have no info or hooks folder yet. The
// error code only keeps create_directories from throwing; the result comes from write_output
// alone.
int write_text(const std::string& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  return write_output(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Gives each map pattern in the attributes file at `path` the line
// "PATTERN<attributes>": a line for the pattern saying something else is
// replaced in its place, a missing one added at the end. -1 when the file
// cannot be written, else the number of lines changed.
int set_attribute_lines(const std::string& path, const std::string& shown, const char* attributes) {
  // The whole file is edited in memory and written at most once, after both patterns, so a file
  // that already says the right thing is not touched.
  std::string text = text_of_file(path);
  int changed = 0;
  for (const char* pattern : MAP_PATTERNS) {
    const std::string wanted = std::string(pattern) + attributes;
    bool found = false;
    for (size_t at = 0; at < text.size() && !found;) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(at, end - at);
      // Without a blank in the line find_first_of gives npos and substr takes the whole line.
      // Comparing the full first word keeps a line for "*.map2" from passing as one for "*.map".
      const std::string first = line.substr(0, line.find_first_of(" \t"));
      if (first == pattern) {
        found = true;
        if (line != wanted) {
          text.replace(at, end - at, wanted);
          std::printf("replaced in %s: %s -> %s\n", shown_path(shown).c_str(), shown_path(line).c_str(),
                      wanted.c_str());
          changed++;
        }
      }
      // After a replacement `end` no longer fits the text, but `found` then ends the loop before
      // `at` is used again.
      at = end + 1;
    }
    if (found) continue;
    // Closes a last line that lacks its newline; otherwise the new pattern would be glued onto it.
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += wanted + "\n";
    std::printf("added to %s: %s\n", shown_path(shown).c_str(), wanted.c_str());
    changed++;
  }
  if (changed && !write_text(path, text)) return -1;
  return changed;
}

// -1 when git refuses the setting, else 1 when it was changed.
int set_config(const char* key, const char* value) {
  // An unset key makes git_line return "", which differs from the value wanted, so it gets set.
  // --get looks through every config level, so an equal user-wide setting already counts as done.
  if (git_line({"config", "--get", key}) == value) return 0;
  if (run_git({"config", key, value}, nullptr) != 0) {
    say_error(std::string("git-setup: git cannot set ") + key);
    return -1;
  }
  std::printf("set %s: %s\n", key, value);
  return 1;
}

// git rev-parse --git-path may answer relative to the working directory, so such a path is joined
// to the current folder; an absolute one stays as it is.
std::string absolute_in(const std::string& path) {
  return !path.empty() && path[0] == '/' ? path : current_folder() + "/" + path;
}

}  // namespace

int run_git_setup(const std::vector<std::string>& args) {
  CommandLine line;
  if (const int status = read_command_line(GIT_SETUP_SYNTAX, args, line)) return status;
  if (line.help) return show_help(GIT_SETUP_HELP);
  const int hook = line.has("--hook");
  const std::string top = git_line({"rev-parse", "--show-toplevel"});
  if (top.empty()) {
    say_error("git-setup: not in a git working tree");
    return EXIT_USAGE;
  }
  // Asking git for the path, instead of joining ".git/", also finds the file in a linked worktree,
  // where .git is a file and not a folder.
  const std::string info = git_line({"rev-parse", "--git-path", "info/attributes"});
  int changed = 0;
  // The braced list is evaluated in full, left to right, before the loop looks at any result. A
  // failed first step therefore does not keep the later ones from running, and the changes they
  // made stay.
  for (const int n : {set_attribute_lines(top + "/.gitattributes", ".gitattributes", SHARED_ATTRIBUTES),
                      set_attribute_lines(absolute_in(info), info, CLONE_ATTRIBUTES),
                      set_config("merge.grimlot.driver", DRIVER), set_config("diff.grimlot.textconv", TEXTCONV)}) {
    if (n < 0) return EXIT_USAGE;
    changed += n;
  }
  int status = EXIT_OK;
  if (hook) {
    const std::string path = absolute_in(git_line({"rev-parse", "--git-path", "hooks/pre-commit"}));
    const std::string existing = text_of_file(path);
    const std::string wanted = std::string(HOOK_HEADER) + HOOK_BODY;
    // Four cases: no hook is written new, one that starts with HOOK_HEADER but differs is updated,
    // an identical one is passed over, and any other is left alone with EXIT_PROBLEM. Rewording
    // HOOK_HEADER would make the hooks written before look like someone else's.
    if (existing.empty() || (existing != wanted && existing.rfind(HOOK_HEADER, 0) == 0)) {
      // Git skips a hook that is not executable, so a failed chmod counts as much as a failed
      // write.
      if (!write_text(path, wanted) || chmod(path.c_str(), HOOK_MODE) != 0) return EXIT_USAGE;
      std::printf("%s the pre-commit hook: %s\n", existing.empty() ? "wrote" : "updated", shown_path(path).c_str());
      changed++;
    } else if (existing != wanted) {
      say_error("git-setup: a pre-commit hook of another kind is there, left alone: " + shown_path(path));
      status = EXIT_PROBLEM;
    }
  }
  if (!changed) std::printf("already set up\n");
  return finish_output() ? status : EXIT_USAGE;
}

}  // namespace grimlot::map_tool
