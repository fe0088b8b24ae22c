// The one parser of the commands' arguments and its usage errors.
#include "map_tool/cli/command_line.h"

#include <cctype>
#include <cstring>
#include <limits>

#include "map_tool/cli/map_files.h"

namespace grimlot::map_tool {
namespace {

// Every word after it is a word, even one that starts with '-': git
// passes a path as it stands.
constexpr char END_OF_OPTIONS[] = "--";
constexpr char HELP_OPTION[] = "--help";
constexpr char SHORT_HELP_OPTION[] = "-h";

// A word of more than a dash that starts with one, such as "--json" or
// "-o"; "-" alone is a file's name.
bool looks_like_option(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

// "-1" may be a value, for the command to refuse with its range.
bool can_be_value(const std::string& word) {
  return !word.empty() && (!looks_like_option(word) || std::isdigit(static_cast<unsigned char>(word[1])));
}

const Option* find_option(const CommandSyntax& syntax, const std::string& word) {
  for (size_t i = 0; i < syntax.option_count; i++)
    if (word == syntax.options[i].name) return &syntax.options[i];
  return nullptr;
}

// For a file to be written whose name starts with '-', taken for an
// option: how to name it. "" for any other value.
std::string file_name_hint(const CommandSyntax& syntax, const Option& option, const std::string& value) {
  const bool some_option = value == END_OF_OPTIONS || value == HELP_OPTION || value == SHORT_HELP_OPTION ||
                           find_option(syntax, value) != nullptr;
  if (!option.writes || !looks_like_option(value) || some_option) return "";
  return "; a file named " + shown_path(value) + " is written as ./" + shown_path(value);
}

std::string given_count(size_t n) { return n == 0 ? "none given" : std::to_string(n) + " given"; }

bool written_in_place(const CommandSyntax& syntax, size_t word) {
  return word < std::numeric_limits<unsigned>::digits && (syntax.in_place_words & word_bit(word)) != 0;
}

// The first file to be written that is a file the command reads, said as
// a usage error; EXIT_OK when there is none.
int refuse_output_over_input(const CommandSyntax& syntax, const CommandLine& line) {
  for (const GivenOption& given : line.options) {
    if (!given.option->writes) continue;
    for (size_t w = 0; w < line.words.size(); w++)
      if (!written_in_place(syntax, w) && same_file(given.value, line.words[w]))
        return usage_error(syntax.command, std::string(given.option->name) + " " + shown_path(given.value) +
                                               " would write over " + shown_path(line.words[w]) + ", which it reads");
  }
  return EXIT_OK;
}

}  // namespace

bool GivenOption::is(const char* name) const { return std::strcmp(option->name, name) == 0; }

bool CommandLine::has(const char* name) const {
  for (const GivenOption& given : options)
    if (given.is(name)) return true;
  return false;
}

std::string CommandLine::value(const char* name) const {
  for (const GivenOption& given : options)
    if (given.is(name)) return given.value;
  return "";
}

namespace {

void note(std::string& fault, const std::string& text) {
  if (fault.empty()) fault = text;
}

// Reads every word of `args` into `line`, on past a fault so that a help
// asked for anywhere is found: the first fault, "" when there is none.
// The word after an option that takes a value is its value, or the fault
// that it is none, never an option of its own: "-o --help" asks for no help.
std::string read_args(const CommandSyntax& syntax, const std::vector<std::string>& args, CommandLine& line) {
  std::string fault;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& word = args[i];
    if (word == END_OF_OPTIONS && !options_ended) {
      options_ended = true;
      continue;
    }
    if (options_ended || !looks_like_option(word)) {
      line.words.push_back(word);
      continue;
    }
    if (word == HELP_OPTION || word == SHORT_HELP_OPTION) {
      line.help = true;
      continue;
    }
    const Option* option = find_option(syntax, word);
    if (!option) {
      note(fault, "unknown option '" + shown_path(word) + "'");
      continue;
    }
    if (option->use != OptionUse::REPEATED && line.has(option->name)) note(fault, word + " is given twice");
    std::string value;
    if (option->value) {
      if (i + 1 < args.size()) value = args[++i];
      if (!can_be_value(value)) note(fault, word + " needs " + option->value + file_name_hint(syntax, *option, value));
    }
    line.options.push_back(GivenOption{option, value});
  }
  return fault;
}

}  // namespace

int read_command_line(const CommandSyntax& syntax, const std::vector<std::string>& args, CommandLine& line) {
  line = CommandLine();
  const std::string fault = read_args(syntax, args, line);
  if (line.help) return EXIT_OK;
  if (!fault.empty()) return usage_error(syntax.command, fault);
  const size_t words = line.words.size();
  if (words < syntax.fewest_words || words > syntax.most_words)
    return usage_error(syntax.command, std::string("takes ") + syntax.words + ", " + given_count(words));
  for (size_t i = 0; i < syntax.option_count; i++) {
    const Option& option = syntax.options[i];
    if (option.use == OptionUse::REQUIRED && !line.has(option.name))
      return usage_error(syntax.command, std::string(option.name) + " " + option.value + " is required");
  }
  return refuse_output_over_input(syntax, line);
}

}  // namespace grimlot::map_tool
