// The one parser of a command's arguments, driven by the constexpr table of
// options each command declares; every fault one usage error of one form.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace grimlot::map_tool {

enum class OptionUse {
  ONCE,      // at most once
  REQUIRED,  // exactly once; an option with a value
  REPEATED,  // any number of times, each kept in order
};

struct Option {
  const char* name;             // "-o", "--png"
  const char* value = nullptr;  // its value as the help names it ("OUT.png"); nullptr for a flag
  OptionUse use = OptionUse::ONCE;
  bool writes = false;  // its value names a file the command writes
};

// For an option's `writes`.
constexpr bool WRITES_FILE = true;

// No upper bound on a command's words.
constexpr size_t ANY_NUMBER = static_cast<size_t>(-1);

// The bit of word `i` in CommandSyntax::in_place_words.
constexpr unsigned word_bit(size_t i) { return 1u << i; }

// A command's options and how many words it takes between them.
struct CommandSyntax {
  const char* command;
  const Option* options;
  size_t option_count;
  size_t fewest_words;
  size_t most_words;  // ANY_NUMBER for no bound
  const char* words;  // what the words are, for "takes ...": "one map"
  // The words (word_bit) a written file may name, for the command writes
  // them back on purpose; any other word is a file it reads.
  unsigned in_place_words;

  template <size_t N>
  constexpr CommandSyntax(const char* command, const Option (&options)[N], size_t fewest_words, size_t most_words,
                          const char* words, unsigned in_place_words = 0)
      : command(command),
        options(options),
        option_count(N),
        fewest_words(fewest_words),
        most_words(most_words),
        words(words),
        in_place_words(in_place_words) {}
  // A command without options.
  constexpr CommandSyntax(const char* command, size_t fewest_words, size_t most_words, const char* words)
      : command(command),
        options(nullptr),
        option_count(0),
        fewest_words(fewest_words),
        most_words(most_words),
        words(words),
        in_place_words(0) {}
};

struct GivenOption {
  const Option* option;
  std::string value;  // "" for a flag

  bool is(const char* name) const;
};

struct CommandLine {
  std::vector<GivenOption> options;  // in the order given
  std::vector<std::string> words;    // the arguments that are neither options nor their values
  bool help = false;                 // --help or -h stood as an option

  bool has(const char* name) const;
  // The value of an option given at most once; "" when it was not given.
  std::string value(const char* name) const;
};

// Reads `args` as `syntax` declares them into `line`. A word that starts
// with '-' is an option, never a value or a word, unless it is a negative
// number given as a value (the command judges its range); after "--" every
// word is a word, whatever it starts with. --help or -h where an option
// stands (never as an option's value) asks for the command's help: EXIT_OK
// with `help` set, whatever else is wrong. Else EXIT_OK, or the
// usage error said for the command: an unknown option, a missing or empty
// value, an option given again where it is taken once, a required option
// missing, a number of words the command does not take, or a file to be
// written that is one the command reads (the same file after links, or the
// one its name finds as the tool matches names), which would be lost.
int read_command_line(const CommandSyntax& syntax, const std::vector<std::string>& args, CommandLine& line);

}  // namespace grimlot::map_tool
