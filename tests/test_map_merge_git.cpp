// Maps in real git repositories: git-setup, a clone without the driver and
// resolve, a map both branches add, `git checkout -m`, a damaged map in
// `git log -p` and the pre-commit hook; and the merge command's own
// paths: the map's name in every report line, the file that was read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/map_file.h"
#include "map_tool/engine/map_merge.h"
#include "support/fixtures.h"
#include "support/git_shell.h"
#include "support/level_samples.h"
#include "support/merge_sides.h"

namespace grimlot::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Runs the grimlot-map program and git in a scratch repository and compares the files, output and
// exit status they leave with merges computed in the process. A test writes maps made by
// rich_with, builds a history with branches or by hand, lets git or the program act, and checks
// the bytes against merged_file. The fixture sets up a new repository for each test, while the
// file-scope levels are scratch space that the helpers refill on each call. The expected merges
// come from map_tool::merge_levels, so these tests are about the path to that function and back.
constexpr const char* MAP = "levels/STAGE1.MAP";

// Used by rich_with alone, apart from the levels merged_file works in, so the two helpers can be
// mixed within one expression.
Level lvl;
// In the order of merge_levels's arguments: base, ours, theirs.
Level sides[3];
Level merged;

Bytes rich_with(const std::function<void(Level&)>& change) {
  // Starts again from the rich level on each call, so a change never builds on the one before.
  make_rich_level(lvl);
  change(lvl);
  return encode_map(lvl);
}

std::string text_of(const std::string& path) {
  // A missing file reads as empty text, so a test can compare a file that may not have been
  // written yet.
  const Bytes b = fs::exists(path) ? read_bytes(path) : Bytes{};
  return std::string(b.begin(), b.end());
}

// The merge of three rich levels with these changes, as the driver writes it.
Bytes merged_file(const std::function<void(Level&)>& ours, const std::function<void(Level&)>& theirs) {
  // All three start alike and sides[0] is left so, which makes the unchanged rich level the base,
  // as it is in the commits that branches makes.
  for (Level& l : sides) make_rich_level(l);
  ours(sides[1]);
  theirs(sides[2]);
  map_tool::merge_levels(sides[0], sides[1], sides[2], merged);
  return encode_map(merged);
}

// paint_a and paint_c hit the same cell, row 3, column 4, whose base tile is 129, with different
// tiles, so together they conflict. paint_b paints elsewhere and merges cleanly with either.
void paint_a(Level& l) { set_cell(l, 3, 4, 200); }
void paint_b(Level& l) { set_cell(l, 9, 20, 201); }
void paint_c(Level& l) { set_cell(l, 3, 4, 202); }

class MapGitTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  void SetUp() override {
    ASSERT_EQ(sh("git init -q -b main").status, 0);
    fs::create_directories("levels");
  }
  // A base commit of the rich level on main, theirs on branch side, ours
  // on main.
  void branches(const std::function<void(Level&)>& ours, const std::function<void(Level&)>& theirs) {
    // The base has to be committed before side branches off, or git would see a map added twice,
    // not one changed twice. The function returns void because the ASSERT macros need that.
    write_bytes(MAP, rich_with([](Level&) {}));
    ASSERT_EQ(sh("git add -A && git commit -qm base && git checkout -qb side").status, 0);
    write_bytes(MAP, rich_with(theirs));
    ASSERT_EQ(sh("git commit -qam theirs && git checkout -q main").status, 0);
    write_bytes(MAP, rich_with(ours));
    ASSERT_EQ(sh("git commit -qam ours").status, 0);
  }
};

// The README's indented lines that start with `prefix`.
std::vector<std::string> readme_lines(const std::string& prefix) {
  std::vector<std::string> out;
  const std::string readme = text_of(std::string(GRIMLOT_SOURCE_DIR) + "/README.md");
  for (size_t at = 0; at < readme.size();) {
    const size_t end = readme.find('\n', at);
    // On a last line without a line break end is npos. The length is then far too large and substr
    // cuts it at the end of the text; the assignment to at below ends the loop.
    const std::string line = readme.substr(at, end - at);
    if (line.rfind("    " + prefix, 0) == 0) out.push_back(line.substr(4));
    at = end == std::string::npos ? readme.size() : end + 1;
  }
  return out;
}

TEST_F(MapGitTest, GitSetupWritesWhatTheReadmeSaysOnceAndKeepsOtherLines) {
  // The file starts with "*.png -diff", a line that is not the setup's own and must come through
  // unchanged.
  write_bytes(".gitattributes", Bytes{'*', '.', 'p', 'n', 'g', ' ', '-', 'd', 'i', 'f', 'f', '\n'});
  const std::string old_line = "*.MAP merge=grimlot diff=grimlot\n";
  std::string attributes = text_of(".gitattributes") + old_line;
  write_bytes(".gitattributes", Bytes(attributes.begin(), attributes.end()));

  const ShellRun first = sh("grimlot-map git-setup");
  EXPECT_EQ(first.status, 0) << first.out;
  const std::vector<std::string> map_lines = readme_lines("*.");
  ASSERT_EQ(map_lines.size(), 4u);
  // The README's order matters: its first two pattern lines belong in .gitattributes and the last
  // two in .git/info/attributes. The old *.MAP line is replaced, not kept beside the new ones.
  EXPECT_EQ(text_of(".gitattributes"), "*.png -diff\n" + map_lines[0] + "\n" + map_lines[1] + "\n");
  EXPECT_EQ(text_of(".git/info/attributes"), map_lines[2] + "\n" + map_lines[3] + "\n");
  std::vector<std::string> configs = readme_lines("git config merge.");
  for (const std::string& diff : readme_lines("git config diff.")) configs.push_back(diff);
  ASSERT_EQ(configs.size(), 2u);
  for (const std::string& config : configs) {
    // "git config " is 11 characters long, so the key runs from there to the next space.
    const size_t key_end = config.find(' ', 11);
    const std::string key = config.substr(11, key_end - 11);
    // Skips the space and the opening quote, and the 3 taken off the length are that space and
    // both quotes, which leaves the bare value.
    const std::string value = config.substr(key_end + 2, config.size() - key_end - 3);
    EXPECT_EQ(sh("git config --get " + key).out, value + "\n") << key;
  }
  EXPECT_NE(first.out.find("replaced in .gitattributes: *.MAP merge=grimlot diff=grimlot -> *.MAP -merge diff=grimlot"),
            std::string::npos)
      << first.out;

  // A second run must leave all three files the same to the byte, not just report that there is
  // nothing to do.
  const std::string before = text_of(".gitattributes") + text_of(".git/info/attributes") + text_of(".git/config");
  const ShellRun again = sh("grimlot-map git-setup");
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "already set up\n");
  EXPECT_EQ(text_of(".gitattributes") + text_of(".git/info/attributes") + text_of(".git/config"), before);
  EXPECT_EQ(sh("grimlot-map git-setup --verbose").status, 2);
}

// Git passes a map's path as it stands: a name that starts with '-' at the
// repository's root reaches the driver and the textconv after "--". A
// clone set up before "--" was written is brought up to date.
TEST_F(MapGitTest, AMapWhoseNameStartsWithADashMergesAndDiffs) {
  const std::string intro = "-intro.MAP";
  // The older form of both commands, without "--". The setup has to replace these values, not take
  // them as already set.
  ASSERT_EQ(sh("git config merge.grimlot.driver 'grimlot-map merge %O %A %B %P' && "
               "git config diff.grimlot.textconv 'grimlot-map to-text'")
                .status,
            0);
  const ShellRun setup = sh("grimlot-map git-setup");
  ASSERT_EQ(setup.status, 0) << setup.out;
  EXPECT_NE(setup.out.find("set merge.grimlot.driver: grimlot-map merge -- %O %A %B %P"), std::string::npos)
      << setup.out;
  EXPECT_NE(setup.out.find("set diff.grimlot.textconv: grimlot-map to-text --"), std::string::npos) << setup.out;

  write_bytes(intro, rich_with([](Level&) {}));
  ASSERT_EQ(sh("git add -A && git commit -qm base && git checkout -qb side").status, 0);
  write_bytes(intro, rich_with(paint_b));
  ASSERT_EQ(sh("git commit -qam theirs && git checkout -q main").status, 0);
  write_bytes(intro, rich_with(paint_a));
  ASSERT_EQ(sh("git commit -qam ours").status, 0);
  const ShellRun merge = sh("git merge -q --no-edit side");
  EXPECT_EQ(merge.status, 0) << merge.out;
  EXPECT_EQ(read_bytes(intro), merged_file(paint_a, paint_b));
  // Empty output means that the merge was committed and no stray file was left behind.
  EXPECT_EQ(sh("git status --porcelain").out, "");

  // A change in the working tree that is not committed, so that git diff has to turn the map into
  // text.
  write_bytes(intro, rich_with([](Level& l) { l.music = 1; }));
  const ShellRun diff = sh("git diff --no-color");
  EXPECT_EQ(diff.status, 0) << diff.out;
  EXPECT_NE(diff.out.find("+music: 1 STOMP DOWN"), std::string::npos) << diff.out;
  // The program's own errors start with its name, so none of them may turn up in the diff.
  EXPECT_EQ(diff.out.find("grimlot-map:"), std::string::npos) << diff.out;
}

TEST_F(MapGitTest, WithoutTheDriverGitLeavesTheMapConflictedAndResolveMergesIt) {
  ASSERT_EQ(sh("grimlot-map git-setup >/dev/null && git add .gitattributes").status, 0);
  // A clone made without the setup: the committed attributes only.
  ASSERT_EQ(sh("git config --unset merge.grimlot.driver && rm .git/info/attributes").status, 0);
  branches(paint_a, paint_b);
  const ShellRun merge = sh("git merge -q --no-edit side");
  EXPECT_NE(merge.status, 0);
  EXPECT_NE(sh("git status --porcelain").out.find(std::string("UU ") + MAP), std::string::npos);
  // The committed attribute turns text merging off for maps, so git keeps ours and marks the path
  // as unmerged.
  EXPECT_EQ(read_bytes(MAP), rich_with(paint_a)) << "git kept ours whole, without text conflict markers";

  const ShellRun resolve = sh(std::string("grimlot-map resolve ") + MAP);
  EXPECT_EQ(resolve.status, 0) << resolve.out;
  // The working file held ours alone, yet the result has paint_b's cell too, so resolve took the
  // other versions from git.
  EXPECT_EQ(read_bytes(MAP), merged_file(paint_a, paint_b));
  // Adding the file clears its unmerged entries, and after that resolve has nothing to work from
  // and must exit with 2.
  ASSERT_EQ(sh("git add -A && git commit -qm merged").status, 0);
  const ShellRun settled = sh(std::string("grimlot-map resolve ") + MAP);
  EXPECT_EQ(settled.status, 2);
  EXPECT_EQ(settled.out, std::string("grimlot-map: ") + MAP + ": not conflicted in git's index\n");
}

TEST_F(MapGitTest, ResolveReportsAConflictAsMergeDoes) {
  // Just the attribute, with no setup at all: resolve must work without a driver in the config.
  ASSERT_EQ(sh("echo '*.MAP -merge' > .gitattributes").status, 0);
  branches(paint_a, paint_c);
  EXPECT_NE(sh("git merge -q --no-edit side").status, 0);
  const ShellRun resolve = sh(std::string("grimlot-map resolve --json ") + MAP);
  // Status 1 says that conflicts remain, although the merged map has been written with ours kept.
  EXPECT_EQ(resolve.status, 1);
  const auto report = nlohmann::json::parse(resolve.out);
  EXPECT_EQ(report["file"], MAP);
  // An ASSERT, because the lines below index the first conflict.
  ASSERT_EQ(report["conflicts"].size(), 1u);
  EXPECT_EQ(report["conflicts"][0]["ours"], 200);
  EXPECT_EQ(report["conflicts"][0]["theirs"], 202);
  EXPECT_EQ(read_bytes(MAP), merged_file(paint_a, paint_c));
}

// A 13 x 700 level with no tile 0: git's text merge takes it for text.
Bytes long_level_without_zero(int tile_at_50) {
  static Level l;
  make_rich_level(l);
  // 13 * 700 = 9100 tiles, more than the first 8000 bytes, in which git looks for a zero byte to
  // tell binary from text.
  resize(l, 700, 5);
  for (int i = 0; i < l.rows * l.length; i++)
    if (l.tiles[i] == 0) l.tiles[i] = 1;
  // Comes after the zeros are replaced, so a tile_at_50 of 0 would bring one back. The callers
  // pass 2, 3 and 4 for base, theirs and ours, which makes the same spot differ on all three
  // sides.
  set_cell(l, 0, 50, tile_at_50);
  return encode_map(l);
}

TEST_F(MapGitTest, AnUnknownDriverMeansGitsTextMergeAndCheckNamesItsMarkers) {
  // The attribute alone, as the setup once was, in a clone without config.
  write_bytes(".gitattributes", Bytes{'*', '.', 'M', 'A', 'P', ' ', 'm', 'e', 'r', 'g',
                                      'e', '=', 'g', 'r', 'i', 'm', 'l', 'o', 't', '\n'});
  write_bytes(MAP, long_level_without_zero(2));
  ASSERT_EQ(sh("git add -A && git commit -qm base && git checkout -qb side").status, 0);
  write_bytes(MAP, long_level_without_zero(3));
  ASSERT_EQ(sh("git commit -qam theirs && git checkout -q main").status, 0);
  write_bytes(MAP, long_level_without_zero(4));
  ASSERT_EQ(sh("git commit -qam ours").status, 0);
  EXPECT_NE(sh("git merge -q --no-edit side").status, 0);
  // The search includes the line break before the marker, so the marker itself starts one byte
  // later; that is the + 1 in the expected message.
  const size_t markers = text_of(MAP).find("\n<<<<<<< ");
  ASSERT_NE(markers, std::string::npos) << "git wrote its text conflict markers into the map";
  const ShellRun check = sh(std::string("grimlot-map check ") + MAP);
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out,
            std::string(MAP) + ": error: git conflict markers at byte " + std::to_string(markers + 1) + "\n");
  // The same histories with the setup's attribute: the map stays whole.
  ASSERT_EQ(sh("git merge --abort && grimlot-map git-setup >/dev/null && git config --unset merge.grimlot.driver && "
               "rm .git/info/attributes")
                .status,
            0);
  // Still a conflict, since both sides changed the tile, but now the file must pass the check,
  // which prints nothing.
  EXPECT_NE(sh("git merge -q --no-edit side").status, 0);
  EXPECT_EQ(sh(std::string("grimlot-map check --quiet ") + MAP).out, "");
}

TEST_F(MapGitTest, ABranchAddingTheSameMapMergesAgainstAnEmptyBase) {
  ASSERT_EQ(
      sh("grimlot-map git-setup >/dev/null && git add -A && git commit -qm setup && git checkout -qb side").status, 0);
  write_bytes(MAP, rich_with(paint_c));
  ASSERT_EQ(sh("git add -A && git commit -qm theirs && git checkout -q main").status, 0);
  // Git removes a directory that becomes empty on checkout. main has no map yet, so levels has to
  // be made again before ours is written.
  fs::create_directories("levels");
  write_bytes(MAP, rich_with(paint_a));
  ASSERT_EQ(sh("git add -A && git commit -qm ours").status, 0);
  const ShellRun merge = sh("git merge -q --no-edit side");
  EXPECT_NE(merge.status, 0);
  EXPECT_NE(merge.out.find(std::string("grimlot-map: ") + MAP + ": both sides added the map; 1 conflict, ours kept"),
            std::string::npos)
      << merge.out;
  EXPECT_NE(merge.out.find(std::string("  ") + MAP + ": cell column 4, row 3: base none, ours 200, theirs 202"),
            std::string::npos)
      << merge.out;
  // Both sides are the rich level apart from one cell, and ours wins there, so the result is ours
  // to the byte.
  EXPECT_EQ(read_bytes(MAP), rich_with(paint_a));
}

TEST_F(MapGitTest, CheckoutMergeRunsTheDriverAgain) {
  ASSERT_EQ(sh("grimlot-map git-setup >/dev/null").status, 0);
  // Theirs paints one cell that merges and one that conflicts. The result therefore differs from
  // ours as well as theirs, and a file that was merely copied from one side would not pass.
  branches(paint_a, [](Level& l) {
    paint_b(l);
    paint_c(l);
  });
  EXPECT_NE(sh("git merge -q --no-edit side").status, 0);
  const Bytes result = read_bytes(MAP);
  EXPECT_EQ(result, merged_file(paint_a, [](Level& l) {
              paint_b(l);
              paint_c(l);
            }));
  // Overwrites the merged file so that the next command has to build it again from the versions in
  // git's index.
  write_bytes(MAP, rich_with([](Level&) {}));
  EXPECT_EQ(sh(std::string("git checkout -m ") + MAP).status, 0);
  EXPECT_EQ(read_bytes(MAP), result);
}

TEST_F(MapGitTest, ADamagedMapNeverStopsGitLogOrDiff) {
  ASSERT_EQ(sh("grimlot-map git-setup >/dev/null").status, 0);
  write_bytes(MAP, rich_with([](Level&) {}));
  write_bytes("notes.txt", Bytes{'a', '\n'});
  ASSERT_EQ(sh("git add -A && git commit -qm base").status, 0);
  // No byte here is 254, the marker that ends the tile data, so the search runs to the end and the
  // message gives the file's length, 3.
  write_bytes(MAP, Bytes{1, 2, 3});
  ASSERT_EQ(sh("git commit -qam damaged").status, 0);
  const ShellRun log = sh("git log -p --no-color");
  // Git gives up on a diff when its text converter fails, so a damaged map has to come out as a
  // line of text with exit status 0.
  EXPECT_EQ(log.status, 0) << log.out;
  EXPECT_NE(log.out.find("+damaged map: the tile data has no end marker (254) at byte 3"), std::string::npos)
      << log.out;
  write_bytes(MAP, Bytes{4});
  write_bytes("notes.txt", Bytes{'b', '\n'});
  const ShellRun diff = sh("git diff --no-color");
  EXPECT_EQ(diff.status, 0);
  // notes.txt sorts after levels, so its line shows that git went on past the damaged map.
  EXPECT_NE(diff.out.find("+b"), std::string::npos) << diff.out;
  EXPECT_NE(diff.out.find("+damaged map: the tile data has no end marker (254) at byte 1"), std::string::npos)
      << diff.out;
}

TEST_F(MapGitTest, ThePreCommitHookRefusesADamagedStagedMap) {
  ASSERT_EQ(sh("grimlot-map git-setup --hook >/dev/null").status, 0);
  // The hook the setup wrote itself must be recognised as its own on a second run.
  EXPECT_EQ(sh("grimlot-map git-setup --hook").out, "already set up\n");
  write_bytes(MAP, Bytes{1, 2, 3});
  const ShellRun refused = sh("git add -A && git commit -qm damaged");
  EXPECT_NE(refused.status, 0);
  EXPECT_NE(refused.out.find(std::string(MAP) + ": error: the tile data has no end marker (254) at byte 3"),
            std::string::npos)
      << refused.out;
  // Writes over the damaged map, which is still staged from the refused commit; git add then
  // stages the sound one.
  write_bytes(MAP, rich_with([](Level&) {}));
  EXPECT_EQ(sh("git add -A && git commit -qm sound").status, 0);

  // Names git would quote are read as they are.
  const std::string odd = "a \"quoted\" name.MAP";
  write_bytes(odd, rich_with([](Level&) {}));
  EXPECT_EQ(sh("git add -A && git commit -qm 'sound, odd name'").status, 0);
  write_bytes(odd, Bytes{1, 2, 3});
  const ShellRun odd_refused = sh("git add -A && git commit -qm 'damaged, odd name'");
  EXPECT_NE(odd_refused.status, 0);
  EXPECT_NE(odd_refused.out.find(odd + ": error: the tile data has no end marker"), std::string::npos)
      << odd_refused.out;
  // Drops the damaged map that the refused commit left in the index.
  ASSERT_EQ(sh("git reset -q --hard").status, 0);

  // Another hook is left alone and said.
  write_bytes(".git/hooks/pre-commit", Bytes{'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'});
  const ShellRun other = sh("grimlot-map git-setup --hook");
  // Status 1 tells that the hook was not installed, and the file below must still be the other
  // one.
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(text_of(".git/hooks/pre-commit"), "#!/bin/sh\n");
}

// A linker's text map matches *.map too: it diffs and merges as the text it is.
TEST_F(MapGitTest, ATextThatIsNoMapDiffsAndMergesAsText) {
  ASSERT_EQ(sh("grimlot-map git-setup >/dev/null").status, 0);
  // The two sides change the first and the last line. The unchanged line between them matters,
  // because git takes changes to adjacent lines for a conflict.
  const std::string lines = "main 0x1000\nstart 0x2000\nend 0x3000\n";
  write_bytes("linker.map", Bytes(lines.begin(), lines.end()));
  ASSERT_EQ(sh("git add -A && git commit -qm base && git checkout -qb side").status, 0);
  ASSERT_EQ(sh("printf 'main 0x1000\\nstart 0x2000\\nend 0x3100\\n' >linker.map").status, 0);
  const ShellRun diff = sh("git diff --no-color");
  // The line appears as it stands in the file: a text that is not a map passes through the
  // converter unchanged.
  EXPECT_NE(diff.out.find("+end 0x3100"), std::string::npos) << diff.out;
  ASSERT_EQ(sh("git commit -qam theirs && git checkout -q main").status, 0);
  ASSERT_EQ(sh("printf 'main 0x1100\\nstart 0x2000\\nend 0x3000\\n' >linker.map && git commit -qam ours").status, 0);
  EXPECT_EQ(sh("git merge -q --no-edit side").status, 0);
  EXPECT_EQ(text_of("linker.map"), "main 0x1100\nstart 0x2000\nend 0x3100\n");
}

// --- the merge command's own paths ---

TEST_F(MapGitTest, MergeWritesTheFileThatWasReadAndNamesTheMapInEveryLine) {
  write_bytes("BASE.MAP", rich_with([](Level&) {}));
  write_bytes("OURS.MAP", rich_with([](Level& l) {
                paint_a(l);
                l.music = 1;
              }));
  write_bytes("THEIRS.MAP", rich_with([](Level& l) {
                paint_c(l);
                l.music = 2;
              }));
  // The files on disk have upper-case names and are asked for in lower case. The fourth argument
  // is the name to report, and no such file exists here.
  const ShellRun r = sh("grimlot-map merge base.map ours.map theirs.map levels/A.MAP");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "grimlot-map: levels/A.MAP: 2 conflicts, ours kept at each:\n"
            "  levels/A.MAP: cell column 4, row 3: base 129, ours 200, theirs 202\n"
            "  levels/A.MAP: music: base 4 FIG, ours 1 STOMP DOWN, theirs 2 MUFFLE'S THEME\n");
  // The result must go into OURS.MAP, the file that was found, and not into a new file under the
  // name as typed.
  EXPECT_FALSE(fs::exists("ours.map"));
  // Both edits of theirs clash with ours and ours is kept at each, so the file ends up as it was
  // before the merge.
  EXPECT_EQ(read_bytes("OURS.MAP"), rich_with([](Level& l) {
              paint_a(l);
              l.music = 1;
            }));

  write_bytes("THEIRS.MAP", Bytes{1, 2});
  const ShellRun damaged = sh("grimlot-map merge BASE.MAP OURS.MAP THEIRS.MAP levels/A.MAP");
  // Status 2 sets input that cannot be read apart from the 1 for conflicts, and the message says
  // which of the three files is at fault.
  EXPECT_EQ(damaged.status, 2);
  EXPECT_EQ(damaged.out, "grimlot-map: levels/A.MAP: theirs: the tile data has no end marker (254) at byte 2\n");
  // An empty base file stands for a map that both branches added. With ours given on both sides
  // there is nothing to conflict, so the status is 0.
  write_bytes("EMPTY.MAP", {});
  const ShellRun added = sh("grimlot-map merge EMPTY.MAP OURS.MAP OURS.MAP --json");
  EXPECT_EQ(added.status, 0);
  EXPECT_EQ(nlohmann::json::parse(added.out)["both_added"], true);
  const ShellRun to_text = sh("grimlot-map to-text THEIRS.MAP");
  EXPECT_EQ(to_text.status, 0);
  EXPECT_EQ(to_text.out, "damaged map: the tile data has no end marker (254) at byte 2\n");
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  // std::set_difference needs sorted input. Sorting also takes a line's position out of the
  // comparison, so just lines that are new or gone count as changes.
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST_F(MapGitTest, ToTextMovesOneShortLinePerChange) {
  write_bytes("A.MAP", rich_with([](Level&) {}));
  write_bytes("B.MAP", rich_with([](Level& l) {
                add_trigger_point(l, 100, 1);
                // The thing lines carry a place and no index, so removing the first thing takes
                // out one line and leaves those of the others alone.
                remove_thing(l, 0);
                set_cell(l, 4, 20, 3);
              }));
  const std::vector<std::string> a = lines_of(sh("grimlot-map to-text A.MAP").out);
  const std::vector<std::string> b = lines_of(sh("grimlot-map to-text B.MAP").out);
  std::vector<std::string> removed;
  std::vector<std::string> added;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(removed));
  std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(added));
  // Cell i of the rich level holds i * 37 % 254: row 4 starts at cell 100.
  const std::string row =
      "row 4, columns 0 to 24: 144 181 218 1 38 75 112 149 186 223 6 43 80 117 154 191 228 11 48 85 ";
  EXPECT_EQ(removed,
            (std::vector<std::string>{row + "122 159 196 233 16", "thing RANDOM ITEM at (40, 0, 130), palette 0"}));
  // In sorted order, which puts the enemy's line before the wave's own, as a comma sorts before a
  // colon.
  EXPECT_EQ(added, (std::vector<std::string>{row + "3 159 196 233 16",
                                             "trigger point at x 100, enemy 0: VOSK, CHARGING, ALL at (0, 0, 150)",
                                             "trigger point at x 100: stop scroll no, at most 0 at once, 1 enemies"}));
}

TEST_F(MapGitTest, TheNewCommandsDescribeThemselves) {
  for (const char* command : {"resolve", "git-setup"}) {
    const ShellRun r = sh(std::string("grimlot-map ") + command + " --help");
    EXPECT_EQ(r.status, 0) << command;
    // rfind with position 0 can match at the very start alone, so the usage line has to come
    // first.
    EXPECT_EQ(r.out.rfind(std::string("Usage: grimlot-map ") + command, 0), 0u) << command;
    EXPECT_NE(r.out.find("Exit status"), std::string::npos) << command;
    // The general help must list the command as well, indented by two spaces; the space after the
    // name keeps a longer name from matching.
    EXPECT_NE(sh("grimlot-map --help").out.find(std::string("  ") + command + " "), std::string::npos) << command;
  }
}

}  // namespace
}  // namespace grimlot::testing
