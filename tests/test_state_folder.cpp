/*
 * Checks which folder state_folder() derives from the environment and how make_state_folder()
 * creates a private subfolder in it. Each test sets XDG_STATE_HOME through an EnvValue, which
 * restores the old value when it goes out of scope. The tests that touch the disk work inside a
 * ScratchDir, declared first so that it outlives the variables pointing into it.
 */
#include "level/state_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/fixtures.h"

namespace grimlot {
namespace {

using testing::ScratchDir;

// Sets an environment variable for one test and puts it back after.
struct EnvValue {
  std::string name;
  std::string old;
  // Tells an unset variable from one set to an empty string, which old alone cannot.
  bool had;
  EnvValue(const char* n, const char* value) : name(n) {
    const char* o = std::getenv(n);
    had = o != nullptr;
    // Copied because the pointer from getenv may not stay valid once setenv or unsetenv runs.
    if (had) old = o;
    if (value)
      setenv(n, value, 1);
    else
      unsetenv(n);
  }
  ~EnvValue() {
    if (had)
      setenv(name.c_str(), old.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

// XDG_STATE_HOME counts only as an absolute path; empty or relative, it gives way to HOME. With no
// absolute HOME either, the result is empty.
TEST(StateFolder, FollowsXdgStateHomeElseHome) {
  const struct {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/x/state", "/home/u", "/x/state/grimlot-editor"},
      {nullptr, "/home/u", "/home/u/.local/state/grimlot-editor"},
      {"", "/home/u", "/home/u/.local/state/grimlot-editor"},
      {"relative/state", "/home/u", "/home/u/.local/state/grimlot-editor"},
      {nullptr, nullptr, ""},
      {nullptr, "relative", ""},
  };
  for (const auto& c : cases) {
    EnvValue xdg("XDG_STATE_HOME", c.xdg);
    EnvValue home("HOME", c.home);
    EXPECT_EQ(state_folder(), c.expected) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

TEST(StateFolder, IsMadePrivateAndNeverThroughALink) {
  ScratchDir dir;
  EnvValue xdg("XDG_STATE_HOME", nullptr);
  EnvValue home("HOME", dir.path.c_str());
  const std::string made = make_state_folder("recovery");
  ASSERT_EQ(made, dir.path + "/.local/state/grimlot-editor/recovery");
  struct stat st;
  // lstat does not follow links, so a link to a folder would fail the S_ISDIR check below.
  ASSERT_EQ(lstat(made.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(lstat((dir.path + "/.local/state/grimlot-editor").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A wider folder the user made earlier is narrowed.
  chmod(made.c_str(), 0755);
  EXPECT_EQ(make_state_folder("recovery"), made);
  ASSERT_EQ(lstat(made.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A link where the folder would be is refused, and nothing is made
  // where it points.
  std::filesystem::create_directory(dir.path + "/elsewhere");
  std::filesystem::create_directory_symlink(dir.path + "/elsewhere", dir.path + "/.local/state/grimlot-editor/clip");
  EXPECT_EQ(make_state_folder("clip"), "");
  // A file where the folder would be is refused too.
  testing::write_bytes(dir.path + "/.local/state/grimlot-editor/file", {1});
  EXPECT_EQ(make_state_folder("file"), "");
}

TEST(StateFolder, ANameThatCannotBeMadeIsRefused) {
  ScratchDir dir;
  testing::write_bytes(dir.path + "/blocked", {1});
  // The base is a regular file, so no folder can be created beneath it.
  EnvValue xdg("XDG_STATE_HOME", (dir.path + "/blocked").c_str());
  EXPECT_EQ(make_state_folder("recovery"), "");
}

}  // namespace
}  // namespace grimlot
