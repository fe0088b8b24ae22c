/*
 * Checks how files are found, read and replaced by bare name in the working directory. Nearly all
 * tests enter a fresh ScratchDir, lay out files, links and modes there, make the call and then
 * look at bytes, mode bits and the folder's listing. The listing matters as much as the bytes,
 * because a temporary file left behind shows up only there. The tests assume a file system that
 * tells upper from lower case, as a.map and A.map must exist side by side.
 */
#include "level/file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/fixtures.h"

namespace grimlot {
namespace {

using testing::FileSizeLimit;
using testing::read_bytes;
using testing::ScratchDir;
using testing::write_bytes;

std::set<std::string> folder_entries() {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) names.insert(e.path().filename().string());
  return names;
}

// Follows links, so for a link's name the result is the mode of the file it leads to. The mask
// 07777 keeps the set-user, set-group and sticky bits beside the nine permission bits.
mode_t mode_of(const char* name) {
  struct stat st;
  stat(name, &st);
  return st.st_mode & 07777;
}

TEST(FileNames, OnlyBareNamesInTheWorkingDirectory) {
  const struct {
    const char* name;
    int bare;
  } cases[] = {
      {"", 0},    {".", 0},   {"..", 0},      {"/", 0},          {"../LEVEL1.MAP", 0},
      {"A/B", 0}, {"...", 1}, {".HIDDEN", 1}, {"LEVEL1.MAP", 1}, {"A\\B", 1},
  };
  // Only '/' separates folders, so a backslash is an ordinary character and "A\B" is bare. "..."
  // is an ordinary name too, unlike "." and "..".
  for (const auto& c : cases) EXPECT_EQ(is_bare_name(c.name), c.bare) << c.name;
  EXPECT_EQ(is_bare_name(nullptr), 0);
}

TEST(FileNames, FindsTheExactNameFirstThenTheFirstCaseInsensitiveMatch) {
  ScratchDir dir;
  write_bytes("a.map", {1});
  write_bytes("A.map", {2});
  // Neither file is spelled A.MAP, so both match by letters alone. 'A' is 65 and 'a' is 97, which
  // puts A.map first in byte order whatever order the folder lists them in.
  EXPECT_EQ(find_file("A.MAP"), "A.map");  // sorted first of the two
  EXPECT_EQ(find_file("a.map"), "a.map");  // exact name wins
  EXPECT_EQ(find_file("B.MAP"), "");
  EXPECT_EQ(file_exists("a.MAP"), 1);
  EXPECT_EQ(file_exists("B.MAP"), 0);
}

TEST(FileNames, OnlyRegularFilesCountAndNamesNeverLeaveTheFolder) {
  ScratchDir dir;
  std::filesystem::create_directory("LEVELS");
  std::filesystem::create_directory("D.MAP");
  write_bytes("d.map", {1});
  write_bytes("LEVELS/X.MAP", {1});
  EXPECT_EQ(find_file("LEVELS"), "");
  EXPECT_EQ(find_file("D.MAP"), "d.map");  // the directory of the exact name is passed over
  // The file exists, so the empty result comes from the slash in the name and not from a failed
  // search.
  EXPECT_EQ(find_file("LEVELS/X.MAP"), "");
  EXPECT_EQ(find_file("."), "");
  EXPECT_EQ(find_file(".."), "");
}

TEST(FileNames, ReadsTheStartOfAFileUpToTheLimit) {
  ScratchDir dir;
  write_bytes("data.bin", {1, 2, 3, 4, 5});
  // The stale 9 shows whether a read replaces the vector's contents or adds to them.
  std::vector<uint8_t> out{9};
  EXPECT_EQ(read_file_start("DATA.BIN", out, 5), ReadStatus::OK);
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(read_file_start("data.bin", out, 3), ReadStatus::OK);
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(read_file_start("data.bin", out, 50), ReadStatus::OK);
  EXPECT_EQ(out.size(), 5u);
  // The vector still holds five bytes from the read before, so a missing file has to empty it.
  EXPECT_EQ(read_file_start("none.bin", out, 100), ReadStatus::MISSING);
  EXPECT_TRUE(out.empty());
}

TEST(FileNames, ReadsFilesLargerThanOneChunk) {
  ScratchDir dir;
  std::vector<uint8_t> big(70000);
  // 7 and 256 share no factor, so the pattern takes all 256 byte values before it repeats. A byte
  // lost or doubled where two chunks join shifts the rest and breaks the comparison.
  for (size_t i = 0; i < big.size(); i++) big[i] = static_cast<uint8_t>(i * 7);
  write_bytes("big.bin", big);
  std::vector<uint8_t> out;
  EXPECT_EQ(read_file_start("big.bin", out, big.size()), ReadStatus::OK);
  EXPECT_EQ(out, big);
  EXPECT_EQ(read_file_start("big.bin", out, 40000), ReadStatus::OK);
  EXPECT_EQ(out, std::vector<uint8_t>(big.begin(), big.begin() + 40000));
}

// The umask is read once, as a program starts: the map tool started under
// each umask makes its new file with that umask applied.
TEST(FileNames, ANewFileIsMadeReadWriteLessTheUmaskTheProgramStartedWith) {
  const struct {
    const char* umask;
    mode_t mode;
  } cases[] = {{"022", 0644}, {"077", 0600}, {"002", 0664}, {"0", 0666}, {"0277", 0400}};
  for (const auto& c : cases) {
    // A new folder for each case, because an existing NEW.MAP would keep its old mode and hide the
    // umask under test.
    ScratchDir dir;
    const std::string tool = GRIMLOT_MAP_EXE;
    // The umask command runs in the shell that std::system starts, so this process keeps its own.
    // The mode expected is 0666 with the umask's bits taken out: 0277 leaves 0400, and IN.JSON can
    // still be read by the second command.
    const std::string command = "umask " + std::string(c.umask) + " && " + tool + " to-json " + GRIMLOT_SOURCE_DIR +
                                "/tests/fuzz/corpus/map_reader/rich.map -o IN.JSON && " + tool +
                                " from-json IN.JSON -o NEW.MAP";
    ASSERT_EQ(std::system(command.c_str()), 0) << c.umask;
    EXPECT_EQ(mode_of("NEW.MAP"), c.mode) << c.umask;
  }
}

// Making a file never changes the process's umask, which another thread
// may be reading at the same moment.
TEST(FileNames, MakingAFileLeavesTheUmaskAlone) {
  ScratchDir dir;
  // Set long after the program started, so it must not affect the new files: with a starting umask
  // of 022, NEW.MAP gets 0644 and not 0640.
  const mode_t start = umask(027);
  ASSERT_EQ(replace_file("NEW.MAP", {7, 8}), 1);
  ASSERT_EQ(create_new_file("EMPTY.MAP"), 1);
  // umask returns the mask it replaces, so one call both puts the old one back and shows that 027
  // was still in force.
  EXPECT_EQ(umask(start), 027u);
  EXPECT_EQ(mode_of("NEW.MAP"), 0666u & ~start);
  EXPECT_EQ(folder_entries(), (std::set<std::string>{"NEW.MAP", "EMPTY.MAP"}));
}

TEST(FileNames, ReplaceWritesTheCaseInsensitiveMatchAndKeepsItsMode) {
  ScratchDir dir;
  write_bytes("level1.map", {1, 2, 3});
  chmod("level1.map", 0600);
  ASSERT_EQ(replace_file("LEVEL1.MAP", {4}), 1);
  // The file keeps its spelling on disk; the spelling asked for makes no second file.
  EXPECT_EQ(folder_entries(), (std::set<std::string>{"level1.map"}));
  EXPECT_EQ(read_bytes("level1.map"), (std::vector<uint8_t>{4}));
  EXPECT_EQ(mode_of("level1.map"), 0600u);
}

TEST(FileNames, AReplacedFileNeverKeepsTheSetUserOrSetGroupBits) {
  ScratchDir dir;
  write_bytes("RUN.MAP", {1});
  ASSERT_EQ(chmod("RUN.MAP", 06775), 0);
  ASSERT_EQ(replace_file("RUN.MAP", {2}), 1);
  EXPECT_EQ(mode_of("RUN.MAP"), 0775u);
}

TEST(FileNames, TheBitsThatApplyToTheUserDecideWhetherItMayWrite) {
  const uid_t me = 1000, other = 2000;
  const gid_t mine = 100, theirs = 200;
  // The user belongs to groups 100 and 300, and 200 is left out so that `theirs` is a group it is
  // not in.
  const std::vector<gid_t> groups{mine, 300};
  const struct {
    const char* who;
    mode_t mode;
    uid_t owner;
    gid_t group;
    uid_t user;
    int may;
  } cases[] = {
      {"owner, owner may write", 0644, me, theirs, me, 1},
      {"owner, only the others may write", 0466, me, mine, me, 0},
      {"owner, read-only", 0444, me, mine, me, 0},
      {"group member, group may write", 0464, other, mine, me, 1},
      {"group member, only the others may write", 0646, other, mine, me, 0},
      {"other, others may write", 0442, other, theirs, me, 1},
      {"other, owner and group may write", 0664, other, theirs, me, 0},
      {"root owning a read-only file", 0444, 0, 0, 0, 0},
      {"root, a read-only file of another", 0444, other, theirs, 0, 0},
      {"root, a file the others may write", 0446, other, theirs, 0, 1},
  };
  // Only one set of bits counts: the owner's if the user owns the file, else the group's if it is
  // a member, else the others'. So an owner facing 0466 is refused by the 4, although group and
  // others may both write. User 0 goes through the same steps with no exception.
  for (const auto& c : cases) EXPECT_EQ(user_may_write(c.mode, c.owner, c.group, c.user, groups), c.may) << c.who;
}

TEST(FileNames, AWriteProtectedFileIsRefusedAndLeftWhole) {
  for (const mode_t mode : {0444, 0555, 0400}) {
    ScratchDir dir;
    write_bytes("ro.map", {1, 2, 3});
    ASSERT_EQ(chmod("ro.map", mode), 0);
    // Renaming over a file needs write permission on its folder, not on the file, so the system
    // alone would let this through. The refusal has to come from the file's mode.
    EXPECT_EQ(replace_file("RO.MAP", {9}), 0) << std::oct << mode;
    EXPECT_EQ(read_bytes("ro.map"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(mode_of("ro.map"), mode);
    EXPECT_EQ(folder_entries(), (std::set<std::string>{"ro.map"}));
  }
}

TEST(FileNames, ALinkIsKeptAndTheFileItPointsToReplacedThroughATemporaryBesideIt) {
  ScratchDir dir;
  std::filesystem::create_directory("maps");
  write_bytes("maps/REAL.MAP", {1, 2});
  ASSERT_EQ(chmod("maps/REAL.MAP", 0640), 0);
  std::filesystem::create_symlink("maps/REAL.MAP", "LINK.MAP");
  std::filesystem::create_symlink("LINK.MAP", "CHAIN.MAP");

  ASSERT_EQ(replace_file("link.map", {3, 4, 5}), 1);
  EXPECT_TRUE(std::filesystem::is_symlink("LINK.MAP"));
  // The link's text is compared as well, since a link made anew with another path could still
  // reach the same file.
  EXPECT_EQ(std::filesystem::read_symlink("LINK.MAP"), "maps/REAL.MAP");
  EXPECT_EQ(read_bytes("maps/REAL.MAP"), (std::vector<uint8_t>{3, 4, 5}));
  EXPECT_EQ(mode_of("maps/REAL.MAP"), 0640u);

  ASSERT_EQ(replace_file("CHAIN.MAP", {6}), 1);  // a link to a link reaches the same file
  EXPECT_TRUE(std::filesystem::is_symlink("CHAIN.MAP"));
  EXPECT_EQ(read_bytes("maps/REAL.MAP"), (std::vector<uint8_t>{6}));

  EXPECT_EQ(folder_entries(), (std::set<std::string>{"maps", "LINK.MAP", "CHAIN.MAP"}));
  // The temporary stands beside the real file, so a leftover would be in maps and not in the
  // working directory.
  std::set<std::string> in_maps;
  for (const auto& e : std::filesystem::directory_iterator("maps")) in_maps.insert(e.path().filename().string());
  EXPECT_EQ(in_maps, (std::set<std::string>{"REAL.MAP"}));
}

TEST(FileNames, ALinkToAWriteProtectedFileIsRefused) {
  ScratchDir dir;
  write_bytes("REAL.MAP", {1});
  ASSERT_EQ(chmod("REAL.MAP", 0444), 0);
  std::filesystem::create_symlink("REAL.MAP", "LINK.MAP");
  // The mode that counts is that of the file at the end of the link, not the link's own.
  EXPECT_EQ(replace_file("LINK.MAP", {2}), 0);
  EXPECT_EQ(read_bytes("REAL.MAP"), (std::vector<uint8_t>{1}));
  EXPECT_TRUE(std::filesystem::is_symlink("LINK.MAP"));
}

TEST(FileNames, ALinkThatLeadsToNoFileIsLeftAlone) {
  ScratchDir dir;
  std::filesystem::create_directory("maps");
  std::filesystem::create_symlink("GONE.MAP", "BROKEN.MAP");
  std::filesystem::create_symlink("maps", "FOLDER.MAP");
  // A name with no entry at all would be created, but a link to a missing file is refused and
  // GONE.MAP is not made.
  EXPECT_EQ(replace_file("BROKEN.MAP", {1}), 0);
  EXPECT_EQ(replace_file("FOLDER.MAP", {1}), 0);
  EXPECT_EQ(std::filesystem::read_symlink("BROKEN.MAP"), "GONE.MAP");
  EXPECT_EQ(std::filesystem::read_symlink("FOLDER.MAP"), "maps");
  EXPECT_EQ(folder_entries(), (std::set<std::string>{"maps", "BROKEN.MAP", "FOLDER.MAP"}));
  EXPECT_TRUE(std::filesystem::is_empty("maps"));
}

TEST(FileNames, AReplacedFileKeepsItsOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  ScratchDir dir;
  write_bytes("THEIRS.MAP", {1});
  // chown takes plain numbers, so no account needs to exist for them. A file newly made by root
  // would belong to root, which shows whether the owner and group were carried over.
  ASSERT_EQ(chown("THEIRS.MAP", 4321, 4322), 0);
  ASSERT_EQ(chmod("THEIRS.MAP", 0666), 0);  // root counts as one of the others
  ASSERT_EQ(replace_file("THEIRS.MAP", {2}), 1);
  struct stat st;
  ASSERT_EQ(stat("THEIRS.MAP", &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4322u);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  EXPECT_EQ(read_bytes("THEIRS.MAP"), (std::vector<uint8_t>{2}));
}

TEST(FileNames, ReplaceRefusesANameThatCannotBeAFile) {
  ScratchDir dir;
  std::filesystem::create_directory("X.MAP");
  write_bytes("X.MAP/inside", {1});
  EXPECT_EQ(replace_file("X.MAP", {1, 2}), 0);
  EXPECT_EQ(replace_file("", {1, 2}), 0);
  EXPECT_EQ(replace_file("X.MAP/inside", {1, 2}), 0);
  EXPECT_EQ(read_bytes("X.MAP/inside"), (std::vector<uint8_t>{1}));
  EXPECT_EQ(folder_entries(), (std::set<std::string>{"X.MAP"}));  // no temporary file left
}

TEST(FileNames, AWriteThatFailsLeavesTheOldFileWhole) {
  ScratchDir dir;
  const std::vector<uint8_t> old(100, 3);
  write_bytes("LEVEL1.MAP", old);
  // Declared outside the block so that the checks can run once the limit object is gone.
  int result;
  {
    FileSizeLimit limit(1000);
    result = replace_file("LEVEL1.MAP", std::vector<uint8_t>(5000, 9));
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(read_bytes("LEVEL1.MAP"), old);
  EXPECT_EQ(folder_entries(), (std::set<std::string>{"LEVEL1.MAP"}));
}

}  // namespace
}  // namespace grimlot
