// The map tool's files and messages: maps read with the reader's words for
// their damage, outputs written and checked, folders entered, usage errors.
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "level/file_names.h"
#include "level/map_file.h"
#include "map_tool/cli/map_files.h"

namespace grimlot::map_tool {
namespace {

const char* damage_text(MapDamage damage) {
  switch (damage) {
    case MapDamage::NONE: break;
    case MapDamage::NO_END_OF_TILES: return "the tile data has no end marker (254)";
    case MapDamage::TOO_MANY_CELLS: return "more than 65535 tile cells";
    case MapDamage::UNEQUAL_ROWS: return "tile rows of unequal length";
    case MapDamage::NO_CELLS: return "no tile cells";
    case MapDamage::ENDS_EARLY: return "the file ends before the music byte";
    case MapDamage::THINGS_CUT_SHORT: return "the things are cut short";
    case MapDamage::TOO_MANY_THINGS: return "a thing count above 100";
    case MapDamage::TOO_MANY_ENEMIES: return "a trigger point with more than 16 enemies";
  }
  return "";
}

// Git's text merge leaves "<<<<<<< " at the start of a line and
// ">>>>>>> " at the start of a later one.
constexpr char MARKER_START[] = "<<<<<<<";
constexpr char MARKER_END[] = "\n>>>>>>>";

long conflict_markers_at(const std::vector<uint8_t>& bytes) {
  const std::string text(bytes.begin(), bytes.end());
  for (size_t at = text.find(MARKER_START); at != std::string::npos; at = text.find(MARKER_START, at + 1)) {
    const size_t after = at + sizeof MARKER_START - 1;
    const bool line_start = at == 0 || text[at - 1] == '\n';
    const bool marker = after < text.size() && (text[after] == ' ' || text[after] == '\n');
    if (line_start && marker && text.find(MARKER_END, after) != std::string::npos) return static_cast<long>(at);
  }
  return -1;
}

std::string damage_problem(const std::vector<uint8_t>& bytes, MapDamage damage, size_t at) {
  const long markers = conflict_markers_at(bytes);
  if (markers >= 0) return "git conflict markers at byte " + std::to_string(markers);
  return std::string(damage_text(damage)) + " at byte " + std::to_string(at);
}

}  // namespace

std::string current_folder() {
  std::error_code ec;
  return std::filesystem::current_path(ec).string();
}

std::string absolute_path(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

std::string folder_of(const std::string& path) {
  return std::filesystem::path(absolute_path(path)).parent_path().string();
}

std::string base_name_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

bool enter_folder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::current_path(folder, ec);
  return !ec;
}

}  // namespace

InFolder::InFolder(const std::string& folder) : back_(current_folder()), entered_(enter_folder(folder)) {}

InFolder::~InFolder() {
  if (entered_) enter_folder(back_);
}

std::string found_in_folder(const std::string& folder, const char* name) {
  const InFolder in(folder);
  return in.entered() ? find_file(name) : "";
}

std::string matched_path(const std::string& path) {
  const std::string folder = folder_of(path);
  const std::string found = found_in_folder(folder, base_name_of(path).c_str());
  return found.empty() ? "" : folder + "/" + found;
}

namespace {

// The file `path` stands for, as same_file takes it.
bool stat_found(const std::string& path, struct stat* st) {
  if (stat(path.c_str(), st) == 0) return true;
  const std::string matched = matched_path(path);
  return !matched.empty() && stat(matched.c_str(), st) == 0;
}

}  // namespace

int same_file(const std::string& a, const std::string& b) {
  struct stat sa;
  struct stat sb;
  return stat_found(a, &sa) && stat_found(b, &sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int file_in_folder(const std::string& folder, const char* name) { return !found_in_folder(folder, name).empty(); }

namespace {

// Only a name that does not exist at all is matched without regard to case:
// a name held by a folder, a device, a FIFO or a broken link is refused as
// such, never replaced by a file of another case beside it.
bool held_by_no_regular_file(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode));
}

}  // namespace

FileRead read_path(const std::string& path, std::vector<uint8_t>& out, size_t limit, int whole) {
  out.clear();
  if (held_by_no_regular_file(path)) return FileRead::NOT_REGULAR;
  const std::string base = base_name_of(path);
  ReadStatus status;
  {
    const InFolder in(folder_of(path));
    if (!in.entered()) return FileRead::MISSING;
    // A whole read asks for one byte more than the limit, to tell a file
    // that is too large.
    status = read_file_start(base.c_str(), out, whole ? limit + 1 : limit);
  }
  if (status == ReadStatus::MISSING) return FileRead::MISSING;
  if (status != ReadStatus::OK) return FileRead::UNREADABLE;
  if (whole && out.size() > limit) {
    out.clear();
    return FileRead::TOO_LARGE;
  }
  return FileRead::OK;
}

bool is_text_image(const std::vector<uint8_t>& bytes) {
  static Level scratch;
  std::string problem;
  // Control bytes other than tabs, line and page ends are never in a text.
  const auto control = [](uint8_t b) { return b < ' ' && b != '\t' && b != '\n' && b != '\r' && b != '\f'; };
  return !bytes.empty() && std::none_of(bytes.begin(), bytes.end(), control) &&
         parse_map_image(bytes, scratch, &problem) != MapRead::OK;
}

MapRead read_map_path(const std::string& path, Level& out, std::string* problem) {
  if (held_by_no_regular_file(path)) {
    *problem = "not a regular file";
    return MapRead::UNREADABLE;
  }
  MapFileStatus status = MapFileStatus::MISSING;
  MapDamage damage = MapDamage::NONE;
  size_t at = 0;
  if (const InFolder in(folder_of(path)); in.entered())
    status = read_map_file(base_name_of(path).c_str(), out, &damage, &at);
  switch (status) {
    case MapFileStatus::OK: return MapRead::OK;
    case MapFileStatus::MISSING: *problem = "no such map file"; return MapRead::UNREADABLE;
    case MapFileStatus::UNREADABLE: *problem = "cannot be read"; return MapRead::UNREADABLE;
    case MapFileStatus::DAMAGED: break;
  }
  std::vector<uint8_t> bytes;
  read_path(path, bytes, MAX_MAP_FILE_BYTES, 0);
  *problem = damage_problem(bytes, damage, at);
  return MapRead::DAMAGED;
}

MapRead parse_map_image(const std::vector<uint8_t>& bytes, Level& out, std::string* problem) {
  size_t at = 0;
  const MapDamage damage = parse_map(bytes.data(), bytes.size(), out, &at);
  if (damage == MapDamage::NONE) return MapRead::OK;
  *problem = damage_problem(bytes, damage, at);
  return MapRead::DAMAGED;
}

std::string file_read_problem(FileRead read) {
  switch (read) {
    case FileRead::OK: break;
    case FileRead::MISSING: return "no such map file";
    case FileRead::NOT_REGULAR: return "not a regular file";
    case FileRead::TOO_LARGE:
    case FileRead::UNREADABLE: return "cannot be read";
  }
  return "";
}

namespace {

// The signals that end the tool by default.
constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE};

// The ending signals held back from its making to its end: one that comes
// meanwhile ends the tool as the mask is restored, once the file written
// is whole and in place or its temporary file gone, never beside the map.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : ENDING_SIGNALS) sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, &before_);
  }
  ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

int write_held(const std::string& path, const std::vector<uint8_t>& bytes) {
  const EndingSignalsHeld held;
  return replace_path(path, bytes);
}

}  // namespace

int write_output(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (write_held(path, bytes)) return 1;
  say_error("cannot write " + shown_path(path));
  return 0;
}

namespace {

bool output_whole() {
  // A failed write sets the stream's error flag, even when a later flush succeeds.
  return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

}  // namespace

int finish_output() {
  if (output_whole()) return 1;
  say_error("the output cannot be written");
  return 0;
}

void finish_report(const std::string& command, const std::vector<std::string>& written) {
  if (output_whole()) return;
  std::string text = command + ": the report could not be written to standard output";
  for (size_t i = 0; i < written.size(); i++) text += (i == 0 ? "; " : ", ") + shown_path(written[i]);
  if (!written.empty()) text += written.size() == 1 ? " was written" : " were written";
  say_error(text);
}

std::string shown_path(const std::string& path) {
  const std::string quoted = nlohmann::json(path).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return quoted.substr(1, quoted.size() - 2);
}

void write_files_whatever_the_report() { signal(SIGPIPE, SIG_IGN); }

void say_error(const std::string& text) { std::fprintf(stderr, "grimlot-map: %s\n", text.c_str()); }

int usage_error(const std::string& text) {
  say_error(text + " (see grimlot-map --help)");
  return EXIT_USAGE;
}

int usage_error(const std::string& command, const std::string& text) {
  say_error(command + ": " + text + " (see grimlot-map " + command + " --help)");
  return EXIT_USAGE;
}

int show_help(const char* help) {
  std::fputs(help, stdout);
  return EXIT_OK;
}

int parse_int(const std::string& text, long low, long high, int* out) {
  if (text.empty()) return 0;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < low || v > high) return 0;
  *out = static_cast<int>(v);
  return 1;
}

int read_command_map(const std::string& path, Level& out) {
  std::string problem;
  const MapRead read = read_map_path(path, out, &problem);
  if (read == MapRead::OK) return EXIT_OK;
  say_error(shown_path(path) + ": " + problem);
  return read == MapRead::DAMAGED ? EXIT_PROBLEM : EXIT_USAGE;
}

}  // namespace grimlot::map_tool
