// The key map against the key help: every key it runs has a row of the
// help (and so of the README, which another test holds to the help), and
// every row of the help is a key that something runs.
#include "app/key_map.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "modes/key_help.h"

namespace grimlot::testing {
namespace {

// The rows of keys that the editing pass reads itself, outside the key map:
// the arrows, the mouse and Esc.
const std::set<std::string> PASS_KEYS = {
    "Left / Right", "Mouse wheel", "Up / Down", "Left mouse button", "Right mouse button", "Right drag",
    "Left + brush", "Ctrl+Left",   "Esc",         "Shift+Right drag",
};

std::set<std::string> help_keys() {
  std::set<std::string> keys;
  for (const KeyHelpRow& row : key_help_rows) keys.insert(row.key);
  return keys;
}

std::set<std::string> mapped_keys() {
  std::set<std::string> keys;
  for (int i = 0; i < command_key_count(); i++) keys.insert(command_key(i).help_key);
  for (int i = 0; i < cell_key_count(); i++) keys.insert(cell_key(i).help_key);
  return keys;
}

TEST(KeyMap, EveryKeyOfTheKeyMapHasARowOfTheKeyHelp) {
  const std::set<std::string> rows = help_keys();
  for (int i = 0; i < command_key_count(); i++)
    EXPECT_TRUE(rows.count(command_key(i).help_key)) << command_key(i).help_key;
  for (int i = 0; i < cell_key_count(); i++) EXPECT_TRUE(rows.count(cell_key(i).help_key)) << cell_key(i).help_key;
}

TEST(KeyMap, EveryRowOfTheKeyHelpIsAKeyOfTheKeyMapOrOfThePassItself) {
  const std::set<std::string> mapped = mapped_keys();
  for (const KeyHelpRow& row : key_help_rows)
    EXPECT_TRUE(mapped.count(row.key) + PASS_KEYS.count(row.key) == 1) << row.group << " / " << row.key;
  const std::set<std::string> rows = help_keys();
  for (const std::string& key : PASS_KEYS) EXPECT_TRUE(rows.count(key)) << key;
}

// The status line says "UNDID <name>.": every named step is upper case and
// its own, and no key's step shares the name of a paint stroke or a fill.
TEST(KeyMap, EveryStepNameIsUpperCaseAndNamesOneKey) {
  std::set<std::string> names = {PAINT_STEP.name, FILL_STEP.name};
  auto check = [&names](const UndoStep& step, const char* key) {
    if (!step.name) return;
    const std::string name = step.name;
    EXPECT_FALSE(name.empty()) << key;
    for (char c : name) EXPECT_FALSE(std::islower(static_cast<unsigned char>(c))) << key << ": " << name;
    EXPECT_TRUE(names.insert(name).second) << key << ": " << name;
  };
  for (int i = 0; i < command_key_count(); i++) check(command_key(i).step, command_key(i).help_key);
  for (int i = 0; i < cell_key_count(); i++) check(cell_key(i).step, cell_key(i).help_key);
  EXPECT_GT(names.size(), 2u);
}

}  // namespace
}  // namespace grimlot::testing
