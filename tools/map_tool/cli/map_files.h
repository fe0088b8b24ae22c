// What every command of the map tool shares: exit statuses, maps and files
// read with the reader's messages, outputs written, the folder guard, usage errors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/file_names.h"
#include "level/level.h"

namespace grimlot::map_tool {

// Exit statuses. `diff` answers 1 for maps that differ and `from-json` 1
// for a JSON file that describes no valid map, as `check` does for damage.
constexpr int EXIT_OK = 0;
constexpr int EXIT_PROBLEM = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_WARNINGS = 3;

enum class FileRead { OK, MISSING, NOT_REGULAR, TOO_LARGE, UNREADABLE };

// Reads the file at `path`, its name matched in its folder as the editor
// matches names: the whole file, refusing one above `limit` bytes, or
// (whole 0) only its first `limit` bytes. A name that stands for something
// other than a regular file (a folder, a FIFO, a device) is refused, never
// replaced by a file whose name differs from it in case.
FileRead read_path(const std::string& path, std::vector<uint8_t>& out, size_t limit, int whole);

enum class MapRead { OK, UNREADABLE, DAMAGED };

// Reads the map at `path` (its name matched in its folder as the editor
// matches names). On failure `problem` says what is wrong, for damage with
// the byte at which the reader found it.
MapRead read_map_path(const std::string& path, Level& out, std::string* problem);
// The map in `bytes`, a whole file's start, as read_map_path reads it.
MapRead parse_map_image(const std::vector<uint8_t>& bytes, Level& out, std::string* problem);
// Whether a file's bytes are a text rather than a map: they do not read as
// a map and hold no control byte but tabs and line ends (every map's names
// and records hold zero bytes). A
// linker's "*.map" is one; to-text passes it through and merge hands it to
// git's text merge.
bool is_text_image(const std::vector<uint8_t>& bytes);
// What read_map_path says of a file that read_path could not read.
std::string file_read_problem(FileRead read);
// read_map_path for a command that takes one map: EXIT_OK, or the problem
// said on standard error and EXIT_PROBLEM for damage, EXIT_USAGE for a
// file that cannot be read.
int read_command_map(const std::string& path, Level& out);

// The folder a path lies in, absolute, and its last component.
std::string folder_of(const std::string& path);
std::string base_name_of(const std::string& path);
// The file `path` names, matched in its folder as the editor matches names:
// the folder, absolute, and the name as the folder holds it; "" when there
// is none. A command that writes a map back writes it there.
std::string matched_path(const std::string& path);
// 1 when `a` and `b` name one file (the same device and inode): each the
// file its name stands for, links followed, or where no file holds that
// name, the one it finds as the editor matches names.
int same_file(const std::string& a, const std::string& b);
// 1 when a file named `name` lies in `folder`, matched as the editor
// matches names.
int file_in_folder(const std::string& folder, const char* name);
// The name of the file in `folder` that `name` stands for, matched as the
// editor matches names, or "" when there is none.
std::string found_in_folder(const std::string& folder, const char* name);
// The working directory is `folder` from its making to its end, then back
// where it was: the editor finds every file by its bare name in its
// working directory. `entered()` is false when `folder` cannot be entered.
class InFolder {
 public:
  explicit InFolder(const std::string& folder);
  ~InFolder();
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;
  bool entered() const { return entered_; }

 private:
  std::string back_;
  bool entered_;
};
std::string absolute_path(const std::string& path);
std::string current_folder();

// Flushes standard output; 0 after saying so when anything written to it
// since the start was lost (a full disk, a closed pipe).
int finish_output();
// finish_output for a command whose result is the files it wrote, its
// report on standard output only a report: when the report was lost, says
// so and names the files `written`, which the exit status describes.
void finish_report(const std::string& command, const std::vector<std::string>& written);
// For such a command: a closed standard output (a pipe to `head`) no
// longer ends it halfway through its files; the report is lost and said.
void write_files_whatever_the_report();

// Writes through a temporary file beside `path`, so a refusal or a failure
// never leaves a half-written file; a signal that would end the tool
// meanwhile ends it only once the file is in place or the temporary file
// removed. Prints the problem and returns 0 on failure.
int write_output(const std::string& path, const std::vector<uint8_t>& bytes);

// A path or name as info --json shows it, without the quotes: control
// bytes, quotes and backslashes escaped, bytes that are no UTF-8 as U+FFFD,
// so a name never moves the terminal or breaks a line.
std::string shown_path(const std::string& path);

// One line on standard error: "grimlot-map: <text>".
void say_error(const std::string& text);
// A usage error: one line naming the fault and the help, status 2.
int usage_error(const std::string& text);
int usage_error(const std::string& command, const std::string& text);
// Prints a command's help; EXIT_OK.
int show_help(const char* help);
// A whole decimal number within [low, high]; 0 when `text` is not one.
int parse_int(const std::string& text, long low, long high, int* out);

}  // namespace grimlot::map_tool
