// The map tool's one option parser: what it takes from a command's table,
// and the one form of each usage error it says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map_tool/cli/command_line.h"
#include "map_tool/cli/map_files.h"

namespace grimlot::testing {
namespace {

using map_tool::ANY_NUMBER;
using map_tool::CommandLine;
using map_tool::CommandSyntax;
using map_tool::Option;
using map_tool::OptionUse;
using map_tool::read_command_line;

// The table holds one option of each kind: -o takes a value and may stand once, --quiet takes
// none, --step may be repeated, and --tiles must be given. So an argument list here that is to
// pass carries --tiles, unless it asks for help.
constexpr Option OPTIONS[] = {
    {"-o", "OUT"}, {"--quiet"}, {"--step", "X:N", OptionUse::REPEATED}, {"--tiles", "FROM=TO", OptionUse::REQUIRED}};
// The name "sample" comes back in the error prefix and in the --help hint. The 1 and 2 bound the
// count of words, and the last string is quoted after "takes" when the count is outside them.
constexpr CommandSyntax SYNTAX("sample", OPTIONS, 1, 2, "one map or two");

struct Read {
  int status;
  CommandLine line;
  std::string err;
};

// Stderr is captured only around the parse, so err holds just what read_command_line printed and
// can be compared whole. The capture has to be ended after the call and before returning, or the
// next read would start a second one.
Read read(const std::vector<std::string>& args, const CommandSyntax& syntax = SYNTAX) {
  Read r;
  ::testing::internal::CaptureStderr();
  r.status = read_command_line(syntax, args, r.line);
  r.err = ::testing::internal::GetCapturedStderr();
  return r;
}

TEST(MapToolCommandLineTest, TakesTheOptionsInOrderAndTheWordsBetweenThem) {
  // "-1:2" starts with a dash but still counts as the value of --step, and a lone "-" is a word,
  // not an option.
  const Read r = read({"A.MAP", "--step", "3:1", "--tiles", "1=2", "--quiet", "--step", "-1:2", "-", "-o", "out"});
  ASSERT_EQ(r.status, map_tool::EXIT_OK) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.line.words, (std::vector<std::string>{"A.MAP", "-"}));
  std::vector<std::string> given;
  // Joining name and value checks order, repeats and values in one comparison. A flag has an empty
  // value, so --quiet shows up as "--quiet=".
  for (const map_tool::GivenOption& o : r.line.options) given.push_back(std::string(o.option->name) + "=" + o.value);
  EXPECT_EQ(given, (std::vector<std::string>{"--step=3:1", "--tiles=1=2", "--quiet=", "--step=-1:2", "-o=out"}));
  EXPECT_TRUE(r.line.has("--quiet"));
  EXPECT_EQ(r.line.value("--tiles"), "1=2");
  EXPECT_EQ(r.line.value("-o"), "out");

  const Read plain = read({"A.MAP", "--tiles", "1=2"});
  ASSERT_EQ(plain.status, map_tool::EXIT_OK) << plain.err;
  EXPECT_FALSE(plain.line.has("--quiet"));
  EXPECT_EQ(plain.line.value("-o"), "");
}

// After "--" every word is a word, an option's name or a second "--" too;
// before it, options still count.
TEST(MapToolCommandLineTest, DoubleDashEndsTheOptions) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> words;
  } cases[] = {
      {{"--tiles", "1=2", "--", "-intro.MAP"}, {"-intro.MAP"}},
      {{"--tiles", "1=2", "--", "--quiet", "--"}, {"--quiet", "--"}},
      {{"--", "-o", "--tiles", "1=2"}, {}},
      {{"A.MAP", "--tiles", "1=2", "--"}, {"A.MAP"}},
  };
  for (const auto& c : cases) {
    const Read r = read(c.args);
    // An empty words list marks the case that must fail. There "--" comes first, so "-o",
    // "--tiles" and "1=2" are three words, one over the limit, and the count is reported although
    // the required --tiles is missing too.
    if (c.words.empty()) {
      EXPECT_EQ(r.status, map_tool::EXIT_USAGE);
      EXPECT_EQ(r.err, "grimlot-map: sample: takes one map or two, 3 given (see grimlot-map sample --help)\n");
      continue;
    }
    ASSERT_EQ(r.status, map_tool::EXIT_OK) << r.err;
    EXPECT_EQ(r.line.words, c.words);
    // In the second case --quiet stands after "--", so it must be found among the words and not be
    // set as an option.
    EXPECT_FALSE(r.line.has("--quiet"));
    EXPECT_EQ(r.line.value("--tiles"), "1=2");
  }
}

// Help is asked for where --help or -h stands as an option, whatever else
// is wrong, and never by an option's value or a word after "--".
TEST(MapToolCommandLineTest, HelpIsAnOptionNeverAValue) {
  // An empty err means the status must be EXIT_OK with nothing printed. The second case has three
  // words, an unknown option and no --tiles, yet -h wins over all of them. After -o, --help is
  // neither a value nor a request: the option just lacks its value.
  const struct {
    std::vector<std::string> args;
    bool help;
    const char* err;
  } cases[] = {
      {{"--help"}, true, ""},
      {{"A.MAP", "B.MAP", "C.MAP", "--fast", "-h"}, true, ""},
      {{"A.MAP", "-o", "out", "--help", "--tiles"}, true, ""},
      {{"A.MAP", "--tiles", "1=2", "-o", "--help"}, false, "-o needs OUT"},
      {{"A.MAP", "--tiles", "1=2", "-o", "-h"}, false, "-o needs OUT"},
      {{"A.MAP", "--tiles", "--help"}, false, "--tiles needs FROM=TO"},
      {{"A.MAP", "--tiles", "1=2", "--", "--help"}, false, ""},
  };
  for (const auto& c : cases) {
    const Read r = read(c.args);
    EXPECT_EQ(r.line.help, c.help) << c.args.back();
    const std::string err =
        *c.err ? std::string("grimlot-map: sample: ") + c.err + " (see grimlot-map sample --help)\n" : "";
    EXPECT_EQ(r.err, err) << c.args.back();
    EXPECT_EQ(r.status, *c.err ? map_tool::EXIT_USAGE : map_tool::EXIT_OK) << c.args.back();
  }
}

TEST(MapToolCommandLineTest, EachFaultIsOneUsageErrorOfOneForm) {
  const std::string see = " (see grimlot-map sample --help)\n";
  // Each row spoils one thing, so only one message can apply. An empty value counts as a missing
  // one, and "-1" where a word could stand is an unknown option, though "-1:2" is accepted after
  // --step.
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"A.MAP", "--tiles", "1=2", "--fast"}, "unknown option '--fast'"},
      {{"A.MAP", "--tiles", "1=2", "-x"}, "unknown option '-x'"},
      {{"A.MAP", "--tiles", "1=2", "-1"}, "unknown option '-1'"},
      {{"A.MAP", "--tiles"}, "--tiles needs FROM=TO"},
      {{"A.MAP", "--tiles", ""}, "--tiles needs FROM=TO"},
      // An option is never taken as the value of the one before it.
      {{"A.MAP", "--tiles", "1=2", "-o", "--quiet"}, "-o needs OUT"},
      {{"A.MAP", "--tiles", "1=2", "-o", "a", "-o", "b"}, "-o is given twice"},
      {{"A.MAP", "--tiles", "1=2", "--quiet", "--quiet"}, "--quiet is given twice"},
      {{"--tiles", "1=2"}, "takes one map or two, none given"},
      {{"A.MAP", "B.MAP", "C.MAP", "--tiles", "1=2"}, "takes one map or two, 3 given"},
      {{"A.MAP"}, "--tiles FROM=TO is required"},
  };
  for (const auto& c : cases) {
    const Read r = read(c.args);
    EXPECT_EQ(r.status, map_tool::EXIT_USAGE) << c.says;
    EXPECT_EQ(r.err, std::string("grimlot-map: sample: ") + c.says + see);
  }
}

TEST(MapToolCommandLineTest, WordsWithoutABoundAndCommandsWithoutOptions) {
  // This form of the constructor takes no option table. With a minimum of 0 and ANY_NUMBER as the
  // maximum, both 300 words and none at all must pass.
  constexpr CommandSyntax many("many", 0, ANY_NUMBER, "any number of maps");
  std::vector<std::string> maps(300, "A.MAP");
  const Read r = read(maps, many);
  EXPECT_EQ(r.status, map_tool::EXIT_OK);
  EXPECT_EQ(r.line.words.size(), maps.size());
  const Read none = read({}, many);
  EXPECT_EQ(none.status, map_tool::EXIT_OK);
  EXPECT_TRUE(none.line.words.empty());
  // A command without options still refuses a dashed word, and the message names "many" in both
  // places.
  EXPECT_EQ(read({"A.MAP", "--quiet"}, many).err,
            "grimlot-map: many: unknown option '--quiet' (see grimlot-map many --help)\n");
}

}  // namespace
}  // namespace grimlot::testing
