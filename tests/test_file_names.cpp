#include "level/file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
      {"", 0},  {".", 0},      {"..", 0},          {"/", 0},         {"../LEVEL1.MAP", 0},
      {"A/B", 0}, {"...", 1},  {".HIDDEN", 1},     {"LEVEL1.MAP", 1}, {"A\\B", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(is_bare_name(c.name), c.bare) << c.name;
  EXPECT_EQ(is_bare_name(nullptr), 0);
}

TEST(FileNames, FindsTheExactNameFirstThenTheFirstCaseInsensitiveMatch) {
  ScratchDir dir;
  write_bytes("a.map", {1});
  write_bytes("A.map", {2});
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
  EXPECT_EQ(find_file("LEVELS/X.MAP"), "");
  EXPECT_EQ(find_file("."), "");
  EXPECT_EQ(find_file(".."), "");
}

TEST(FileNames, ReadsWholeFilesAndRefusesLargerOnes) {
  ScratchDir dir;
  write_bytes("data.bin", {1, 2, 3, 4, 5});
  std::vector<uint8_t> out{9};
  EXPECT_EQ(read_file("DATA.BIN", out, 5), ReadStatus::OK);
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(read_file("data.bin", out, 4), ReadStatus::TOO_LARGE);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(read_file("none.bin", out, 100), ReadStatus::MISSING);
  EXPECT_EQ(read_file_start("data.bin", out, 3), ReadStatus::OK);
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(read_file_start("data.bin", out, 50), ReadStatus::OK);
  EXPECT_EQ(out.size(), 5u);
}

TEST(FileNames, ReadsFilesLargerThanOneChunk) {
  ScratchDir dir;
  std::vector<uint8_t> big(70000);
  for (size_t i = 0; i < big.size(); i++) big[i] = static_cast<uint8_t>(i * 7);
  write_bytes("big.bin", big);
  std::vector<uint8_t> out;
  EXPECT_EQ(read_file("big.bin", out, big.size()), ReadStatus::OK);
  EXPECT_EQ(out, big);
  EXPECT_EQ(read_file_start("big.bin", out, 40000), ReadStatus::OK);
  EXPECT_EQ(out, std::vector<uint8_t>(big.begin(), big.begin() + 40000));
}

TEST(FileNames, ReplaceCreatesANewFileReadableByOthers) {
  ScratchDir dir;
  ASSERT_EQ(replace_file("NEW.MAP", {7, 8}), 1);
  EXPECT_EQ(read_bytes("NEW.MAP"), (std::vector<uint8_t>{7, 8}));
  EXPECT_EQ(mode_of("NEW.MAP"), 0644u);
  EXPECT_EQ(folder_entries(), (std::set<std::string>{"NEW.MAP"}));
}

TEST(FileNames, ReplaceWritesTheCaseInsensitiveMatchAndKeepsItsMode) {
  ScratchDir dir;
  write_bytes("level1.map", {1, 2, 3});
  chmod("level1.map", 0600);
  ASSERT_EQ(replace_file("LEVEL1.MAP", {4}), 1);
  EXPECT_EQ(folder_entries(), (std::set<std::string>{"level1.map"}));
  EXPECT_EQ(read_bytes("level1.map"), (std::vector<uint8_t>{4}));
  EXPECT_EQ(mode_of("level1.map"), 0600u);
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
