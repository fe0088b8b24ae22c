#include "shell/recovery_map.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <future>
#include <string>
#include <utility>

#include "level/file_names.h"
#include "level/map_file.h"
#include "level/state_folder.h"
#include "platform/lost_window.h"
#include "shell/editor_state.h"

namespace grimlot {
namespace {

constexpr const char* RECOVERY_SUBFOLDER = "recovery";
constexpr const char* COPY_ENDING = ".map";
constexpr const char* NOTE_ENDING = ".txt";
constexpr const char* RUN_ENDING = ".run";
constexpr const char* UNTITLED_STEM = "UNTITLED";
constexpr size_t STEM_CHARS = 40;  // of the map's name, in the copy's name
constexpr size_t NOTE_BYTES = 3 * PATH_MAX;
constexpr size_t PROC_STAT_BYTES = 1024;
constexpr int STAT_START_FIELD = 22;  // in /proc/PID/stat, counted from 1
constexpr int NAME_TRIES = 16;        // fresh numbers tried when a name is held
constexpr int CRASH_LINE_BYTES = PATH_MAX + 80;
constexpr uint64_t FNV_OFFSET = 14695981039346656037ull;
constexpr uint64_t FNV_PRIME = 1099511628211ull;
// The process name an editor of the earlier version ran under, as /proc shows it.
constexpr const char* EDITOR_PROCESS_NAME = "grimlot-editor";
// Every signal that ends a program with a core: Allegro's own handlers for
// them would call into Allegro from the handler, which can hang.
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGQUIT};

// The earlier version's names, in the order its runs took them.
constexpr int EARLIER_COPY_NAMES = 9;
constexpr const char* earlier_copy_names[EARLIER_COPY_NAMES] = {
    "RECOVER.MAP",  "RECOVER2.MAP", "RECOVER3.MAP", "RECOVER4.MAP", "RECOVER5.MAP",
    "RECOVER6.MAP", "RECOVER7.MAP", "RECOVER8.MAP", "RECOVER9.MAP",
};
constexpr const char* earlier_note_names[EARLIER_COPY_NAMES] = {
    "RECOVER.TXT",  "RECOVER2.TXT", "RECOVER3.TXT", "RECOVER4.TXT", "RECOVER5.TXT",
    "RECOVER6.TXT", "RECOVER7.TXT", "RECOVER8.TXT", "RECOVER9.TXT",
};

struct WriteResult {
  int written;
  std::string path;  // where the copy is, or the name that could not be written
  int number;        // the number its name took
  int error;         // errno of a failure
};

std::string held_map;  // the map this run holds, as its run file says
Level scratch_copy;  // a copy read to see what it holds
Level scratch_map;   // the map it came from

std::string folder_path;
std::string folder_problem;

// This run's copy: its stem and number make its name; `own_path` is set
// once the first write put the file in place.
std::string own_path;
int own_number = 1;

char failure[STATUS_BUFFER_BYTES] = "";
std::string failure_detail;
// A failure is to be told when the write before it did not fail too.
int failing = 0;
int failure_untold = 0;
std::future<WriteResult> write_under_way;
int refused_before_start = 0;  // a write that could not even start: no folder

// A signal handler may only write a line that is ready: the next lines
// are made in the other buffers and then switched in. One line for a
// crash, one for a second quit signal.
enum LastLine { CRASHED, SECOND_SIGNAL, LAST_LINE_KINDS };
constexpr const char* LAST_LINE_CAUSES[LAST_LINE_KINDS] = {"crashed", "ended by a second quit signal"};
char last_lines[2][LAST_LINE_KINDS][CRASH_LINE_BYTES];
size_t last_line_lengths[2][LAST_LINE_KINDS];
volatile sig_atomic_t last_line_set = 0;

void set_crash_line(const char* kept_in) {
  const int next = 1 - last_line_set;
  for (int kind = 0; kind < LAST_LINE_KINDS; kind++) {
    char* line = last_lines[next][kind];
    const int n =
        kept_in ? std::snprintf(line, CRASH_LINE_BYTES, "grimlot-editor: %s; the level as last kept is in %s.\n",
                                LAST_LINE_CAUSES[kind], kept_in)
                : std::snprintf(line, CRASH_LINE_BYTES, "grimlot-editor: %s; this run kept no recovery copy.\n",
                                LAST_LINE_CAUSES[kind]);
    last_line_lengths[next][kind] = n < 0 ? 0 : std::min(static_cast<size_t>(n), static_cast<size_t>(CRASH_LINE_BYTES - 1));
  }
  last_line_set = next;
}

void write_last_line(LastLine kind) {
  const int i = last_line_set;
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, last_lines[i][kind], last_line_lengths[i][kind]);
}

void say_second_signal() { write_last_line(SECOND_SIGNAL); }

// No file is written here: the copy kept while the designer worked is what
// the crash leaves. The handler was reset on entry, so raising the signal
// again ends the program as the signal would have.
void on_crash(int signal_number) {
  write_last_line(CRASHED);
  raise(signal_number);
}

uint64_t hash_bytes(const uint8_t* data, size_t size) {
  uint64_t h = FNV_OFFSET;
  for (size_t i = 0; i < size; i++) h = (h ^ data[i]) * FNV_PRIME;
  return h;
}
uint64_t hash_text(const std::string& text) {
  return hash_bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

int ends_with(const std::string& s, const char* ending) {
  const size_t n = std::strlen(ending);
  return s.size() >= n && s.compare(s.size() - n, n, ending) == 0;
}

std::string last_part(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The whole of a small text file of /proc or of the state folder.
std::string read_text(const std::string& path, size_t limit, int follow_links) {
  std::vector<uint8_t> bytes;
  if (read_path_start(path, bytes, limit, follow_links) != ReadStatus::OK) return "";
  return std::string(bytes.begin(), bytes.end());
}

// The fields of /proc/PID/stat after the process's name (which may hold
// blanks and brackets): field 3, the state, first.
std::vector<std::string> proc_stat_fields(long long pid) {
  const std::string text = read_text("/proc/" + std::to_string(pid) + "/stat", PROC_STAT_BYTES, 1);
  std::vector<std::string> fields;
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return fields;
  size_t at = close + 1;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') at++;
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) fields.push_back(text.substr(at, end - at));
    at = end;
  }
  return fields;
}

int process_ended(const std::vector<std::string>& fields) {
  return fields.empty() || fields[0] == "Z" || fields[0] == "X";
}

unsigned long long start_of(const std::vector<std::string>& fields) {
  const size_t i = STAT_START_FIELD - 3;
  return i < fields.size() ? std::strtoull(fields[i].c_str(), nullptr, 10) : 0;
}

std::string boot_id() {
  std::string id = read_text("/proc/sys/kernel/random/boot_id", 64, 1);
  while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
  return id;
}

// A run of the earlier version, known by its pid alone: the process is an
// editor that has not ended.
int earlier_run_alive(long long pid) {
  if (pid <= 0 || pid > INT_MAX || process_ended(proc_stat_fields(pid))) return 0;
  const std::string comm = read_text("/proc/" + std::to_string(pid) + "/comm", 64, 1);
  return comm.rfind(EDITOR_PROCESS_NAME, 0) == 0;
}

// Paths are written with "\" and new lines escaped, so any path is one line.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}
std::string unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      out += text[i + 1] == 'n' ? '\n' : text[i + 1];
      i++;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The one writer of the note's format.
std::vector<uint8_t> note_bytes(const CopyNote& note) {
  char hash[24];
  std::snprintf(hash, sizeof hash, "%016" PRIx64, note.map_as_read.hash);
  const std::string text = "map " + escaped(note.map_path) + "\nfolder " + escaped(note.folder) +
                           "\nmap-present " + std::to_string(note.map_as_read.present) + "\nmap-size " +
                           std::to_string(note.map_as_read.size) + "\nmap-modified " +
                           std::to_string(note.map_as_read.modified) + "\nmap-hash " + hash + "\nwritten " +
                           std::to_string(note.written) + "\npid " + std::to_string(note.run.pid) + "\nstart " +
                           std::to_string(note.run.start) + "\nboot " + note.run.boot + "\n";
  return std::vector<uint8_t>(text.begin(), text.end());
}

// The one reader of the note: what it says, as far as it says it. The
// earlier version's notes say "map NAME", "written SECONDS" and "pid N".
CopyNote read_note(const std::string& path, int follow_links) {
  CopyNote note;
  const std::string text = read_text(path, NOTE_BYTES, follow_links);
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t blank = line.find(' ');
    const std::string key = line.substr(0, blank);
    const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
    const char* v = value.c_str();
    if (key == "map") note.map_path = unescaped(value);
    if (key == "folder") note.folder = unescaped(value);
    if (key == "map-present") note.map_as_read.present = value == "1";
    if (key == "map-size") note.map_as_read.size = std::strtoll(v, nullptr, 10);
    if (key == "map-modified") note.map_as_read.modified = std::strtoll(v, nullptr, 10);
    if (key == "map-hash") note.map_as_read.hash = std::strtoull(v, nullptr, 16);
    if (key == "written") note.written = std::strtoll(v, nullptr, 10);
    if (key == "pid") note.run.pid = std::strtoll(v, nullptr, 10);
    if (key == "start") note.run.start = std::strtoull(v, nullptr, 10);
    if (key == "boot") note.run.boot = value;
  }
  return note;
}

std::string note_path_of(const std::string& copy_path) {
  return copy_path.substr(0, copy_path.size() - std::strlen(COPY_ENDING)) + NOTE_ENDING;
}

// "DEMO1.MAP-<hash>-<pid>-<start>-<n>.map": the run is read back from the name.
std::string copy_name(const std::string& map_path, const RunId& run, int number) {
  std::string stem = map_path.empty() ? UNTITLED_STEM : last_part(map_path).substr(0, STEM_CHARS);
  for (char& c : stem)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') c = '_';
  char name[STEM_CHARS + 96];
  std::snprintf(name, sizeof name, "%s-%016" PRIx64 "-%lld-%llu-%d%s", stem.c_str(),
                hash_text(map_path.empty() ? working_folder() : map_path), run.pid, run.start, number, COPY_ENDING);
  return name;
}

int run_of_name(const std::string& name, RunId* run) {
  // From the end: the number, the start, the pid.
  const size_t n_dash = name.rfind('-');
  if (n_dash == std::string::npos || n_dash == 0) return 0;
  const size_t start_dash = name.rfind('-', n_dash - 1);
  if (start_dash == std::string::npos || start_dash == 0) return 0;
  const size_t pid_dash = name.rfind('-', start_dash - 1);
  if (pid_dash == std::string::npos) return 0;
  run->pid = std::strtoll(name.c_str() + pid_dash + 1, nullptr, 10);
  run->start = std::strtoull(name.c_str() + start_dash + 1, nullptr, 10);
  return run->pid > 0;
}

void fail_with(const char* status, const std::string& detail) {
  if (!failing) failure_untold = 1;
  failing = 1;
  std::snprintf(failure, sizeof failure, "%s", status);
  failure_detail = detail;
}


// The copy, then its note; a name another file holds (nothing of this
// run's can, but a folder or a file put there) takes the next number. Runs
// on the writing thread: it touches nothing but its arguments.
WriteResult write_copy(const std::string& folder, std::string path, int first, int number,
                       const std::vector<uint8_t>& bytes, const CopyNote& note) {
  for (int tries = 0; tries < NAME_TRIES; tries++) {
    if (place_private_file(folder, last_part(path), bytes, first)) {
      place_private_file(folder, last_part(note_path_of(path)), note_bytes(note), 0);
      return {1, path, number, 0};
    }
    if (errno != EEXIST && errno != EISDIR && errno != ENOTEMPTY) break;
    first = 1;
    path = folder + "/" + copy_name(note.map_path, note.run, ++number);
  }
  return {0, path, number, errno};
}

// Where this run's next write goes: its copy, or a new name.
struct Target {
  std::string path;
  int first;
};
Target own_target(const CopyNote& note) {
  if (!own_path.empty()) return {own_path, 0};
  return {recovery_folder() + "/" + copy_name(note.map_path, note.run, own_number), 1};
}

int note_write(const WriteResult& result) {
  own_number = result.number;
  if (result.written) {
    own_path = result.path;
    failing = 0;
    failure_untold = 0;
    set_crash_line(own_path.c_str());
    return 1;
  }
  fail_with("CAN'T WRITE THE RECOVERY COPY.",
            "Could not write the recovery copy " + result.path + ": " + std::strerror(result.error));
  // The next write tries a new name.
  own_path.clear();
  own_number++;
  return 0;
}

int folder_ready() {
  if (!recovery_folder().empty()) return 1;
  fail_with("CAN'T MAKE THE RECOVERY FOLDER.", "Could not make the recovery folder: " + folder_problem);
  return 0;
}

int is_regular(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// What the copy at `c.path` holds, and what it changes against its map on disk.
void examine(RecoveryCopy& c, int follow_links) {
  std::vector<uint8_t> bytes;
  const ReadStatus read = read_path_start(c.path, bytes, MAX_MAP_FILE_BYTES, follow_links);
  if (read != ReadStatus::OK) {
    c.state = CopyState::UNREADABLE;
    return;
  }
  if (parse_map(bytes.data(), bytes.size(), scratch_copy) != MapDamage::NONE) {
    c.state = CopyState::DAMAGED;
    return;
  }
  std::vector<uint8_t> map_bytes;
  c.map_on_disk = !c.note.map_path.empty() &&
                  read_path_start(c.note.map_path, map_bytes, MAX_MAP_FILE_BYTES, 1) == ReadStatus::OK &&
                  parse_map(map_bytes.data(), map_bytes.size(), scratch_map) == MapDamage::NONE;
  if (c.map_on_disk) c.changes = count_level_changes(scratch_copy, scratch_map);
  const LevelChanges& n = c.changes;
  const int unchanged = n.cells == 0 && n.trigger_points == 0 && n.things == 0 && n.attributes == 0;
  c.state = c.map_on_disk && unchanged ? CopyState::SAVED : CopyState::HOLDS_WORK;
}

void list_state_folder(std::vector<RecoveryCopy>& copies) {
  const std::string folder = recovery_folder();
  if (folder.empty()) return;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const RunId me = this_run();
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    RecoveryCopy c{};
    c.path = folder + "/" + name;
    if (name[0] == '.' || !ends_with(name, COPY_ENDING) || !is_regular(c.path) ||
        !run_of_name(name.substr(0, name.size() - std::strlen(COPY_ENDING)), &c.note.run))
      continue;
    const RunId by_name = c.note.run;
    c.note = read_note(note_path_of(c.path), 0);
    // The name says whose the copy is; the note adds the boot it ran in.
    const std::string boot = c.note.run.boot;
    c.note.run = by_name;
    c.note.run.boot = boot;
    c.earlier_version = 0;
    const int mine = c.note.run.pid == me.pid && c.note.run.start == me.start;
    // Work this run kept before a load is its to restore; the copy it
    // writes to now is in use, as another live run's is.
    if ((mine && c.path == own_path) || (!mine && run_alive(c.note.run))) {
      c.state = CopyState::IN_USE;
    } else {
      examine(c, 0);
    }
    copies.push_back(c);
  }
  closedir(dir);
}

void list_earlier_copies(std::vector<RecoveryCopy>& copies) {
  const std::string here = working_folder();
  for (int n = 0; n < EARLIER_COPY_NAMES; n++) {
    const std::string found = find_file(earlier_copy_names[n]);
    // An empty one never held work; without its note it is a map a designer
    // saved under that name, and the map this run holds is never a copy.
    if (found.empty() || file_is_empty(found.c_str()) || find_file(earlier_note_names[n]).empty() ||
        absolute_map_path(found.c_str()) == held_map)
      continue;
    RecoveryCopy c{};
    c.path = here + "/" + found;
    c.earlier_version = 1;
    const CopyNote old = read_note(find_file(earlier_note_names[n]), 1);
    c.note.written = old.written;
    c.note.run.pid = old.run.pid;
    c.note.folder = here;
    if (!old.map_path.empty() && is_bare_name(old.map_path.c_str())) c.note.map_path = here + "/" + old.map_path;
    if (earlier_run_alive(c.note.run.pid) && c.note.run.pid != this_run().pid)
      c.state = CopyState::IN_USE;
    else
      examine(c, 1);
    copies.push_back(c);
  }
}

}  // namespace

// Read once per process: a forked child is a run of its own.
RunId this_run() {
  static RunId run;
  if (run.pid != getpid()) {
    RunId r;
    r.pid = getpid();
    r.start = start_of(proc_stat_fields(r.pid));
    r.boot = boot_id();
    run = r;
  }
  return run;
}

int run_alive(const RunId& run) {
  if (run.pid <= 0 || run.pid > INT_MAX) return 0;
  if (!run.boot.empty() && run.boot != this_run().boot) return 0;
  const std::vector<std::string> fields = proc_stat_fields(run.pid);
  return !process_ended(fields) && start_of(fields) == run.start;
}

MapFileSeen see_map_file(const std::string& path) {
  MapFileSeen seen;
  std::vector<uint8_t> bytes;
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0 ||
      read_path_start(path, bytes, MAX_MAP_FILE_BYTES, 1) != ReadStatus::OK)
    return seen;
  seen.present = 1;
  seen.size = st.st_size;
  seen.modified = st.st_mtime;
  seen.hash = hash_bytes(bytes.data(), bytes.size());
  return seen;
}

int same_map_file(const MapFileSeen& a, const MapFileSeen& b) {
  return a.present == b.present && (!a.present || (a.size == b.size && a.hash == b.hash));
}

std::string working_folder() {
  char* here = getcwd(nullptr, 0);
  if (!here) return ".";
  std::string folder(here);
  std::free(here);
  return folder;
}

std::string absolute_map_path(const char* name) {
  if (!name || !name[0]) return "";
  const std::string found = find_file(name);
  const std::string path = name[0] == '/' ? name : working_folder() + "/" + (found.empty() ? std::string(name) : found);
  // A link and the map it points to are one map.
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;
  const std::string resolved(real);
  std::free(real);
  return resolved;
}

std::vector<RecoveryCopy> list_recovery_copies() {
  std::vector<RecoveryCopy> copies;
  list_state_folder(copies);
  list_earlier_copies(copies);
  const std::string here = working_folder();
  std::stable_sort(copies.begin(), copies.end(), [&](const RecoveryCopy& a, const RecoveryCopy& b) {
    const int a_here = a.note.folder == here;
    const int b_here = b.note.folder == here;
    if (a_here != b_here) return a_here > b_here;
    if (a.note.written != b.note.written) return a.note.written > b.note.written;
    return a.path < b.path;
  });
  return copies;
}

int is_earlier_recovery_copy(const char* name) {
  for (int n = 0; n < EARLIER_COPY_NAMES; n++)
    if (std::strcmp(earlier_copy_names[n], name) == 0) return !find_file(earlier_note_names[n]).empty();
  return 0;
}

std::string written_at(long long seconds) {
  if (seconds <= 0) return "?";
  const std::time_t then = static_cast<std::time_t>(seconds);
  const std::time_t now = std::time(nullptr);
  std::tm t{}, today{};
  if (static_cast<long long>(then) != seconds || !localtime_r(&then, &t) || !localtime_r(&now, &today)) return "?";
  char text[24];
  const int same_day = t.tm_year == today.tm_year && t.tm_yday == today.tm_yday;
  const int same_year = t.tm_year == today.tm_year;
  if (std::strftime(text, sizeof text, same_day ? "%H:%M" : same_year ? "%m-%d %H:%M" : "%Y-%m-%d", &t) == 0)
    return "?";
  return text;
}

std::string shown_map_name(const CopyNote& note) {
  return note.map_path.empty() ? UNTITLED_STEM : last_part(note.map_path);
}

// Made again on each use, so a folder removed while the editor runs comes
// back before the next copy is written.
const std::string& recovery_folder() {
  folder_path = make_state_folder(RECOVERY_SUBFOLDER);
  folder_problem = folder_path.empty() ? (state_folder().empty() ? std::string("no HOME is set")
                                                                 : state_folder() + ": " + std::strerror(errno))
                                       : "";
  return folder_path;
}

const char* recovery_folder_problem() { return folder_problem.c_str(); }

int discard_recovery_copy(const RecoveryCopy& copy) {
  if (copy.earlier_version) {
    const std::string name = last_part(copy.path);
    for (int n = 0; n < EARLIER_COPY_NAMES; n++)
      if (name == earlier_copy_names[n]) std::remove(find_file(earlier_note_names[n]).c_str());
  } else {
    std::remove(note_path_of(copy.path).c_str());
  }
  struct stat st;
  return std::remove(copy.path.c_str()) == 0 || lstat(copy.path.c_str(), &st) != 0;
}

Adopted adopt_recovery_copy(const RecoveryCopy& copy, Level& out, std::string* claimed) {
  finish_recovery_write();
  if (!folder_ready()) return Adopted::FAILED;
  CopyNote note = copy.note;
  note.run = this_run();
  const std::string folder = recovery_folder();
  if (copy.earlier_version) {
    // Beside the maps no rename can reach the state folder: the work is
    // written there under a name of this run's, then the old copy goes.
    std::vector<uint8_t> bytes;
    if (read_path_start(copy.path, bytes, MAX_MAP_FILE_BYTES, 1) != ReadStatus::OK)
      return Adopted::TAKEN_ELSEWHERE;
    if (parse_map(bytes.data(), bytes.size(), out) != MapDamage::NONE) return Adopted::FAILED;
    ++own_number;
    const WriteResult written =
        write_copy(folder, folder + "/" + copy_name(note.map_path, note.run, own_number), 1, own_number, bytes, note);
    own_number = written.number;
    if (!written.written) return Adopted::FAILED;
    discard_recovery_copy(copy);
    *claimed = written.path;
    return Adopted::YES;
  }
  // The rename is the claim: of two runs only one finds the copy there.
  const std::string target = folder + "/" + copy_name(note.map_path, note.run, ++own_number);
  if (renameat2(AT_FDCWD, copy.path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
    return errno == ENOENT ? Adopted::TAKEN_ELSEWHERE : Adopted::FAILED;
  std::rename(note_path_of(copy.path).c_str(), note_path_of(target).c_str());
  std::vector<uint8_t> bytes;
  if (read_path_start(target, bytes, MAX_MAP_FILE_BYTES, 0) != ReadStatus::OK ||
      parse_map(bytes.data(), bytes.size(), out) != MapDamage::NONE) {
    give_back_recovery_copy(copy, target);
    return Adopted::FAILED;
  }
  place_private_file(folder, last_part(note_path_of(target)), note_bytes(note), 0);
  *claimed = target;
  return Adopted::YES;
}

void give_back_recovery_copy(const RecoveryCopy& copy, const std::string& claimed) {
  // The earlier version's copy is in the state folder now, under a name of
  // this run's: after the run it is listed as work to restore.
  if (copy.earlier_version) return;
  std::rename(claimed.c_str(), copy.path.c_str());
  std::rename(note_path_of(claimed).c_str(), note_path_of(copy.path).c_str());
}

void own_recovery_copy(const std::string& claimed) {
  finish_recovery_write();
  own_path = claimed;
  set_crash_line(own_path.c_str());
}

long long map_held_elsewhere(const std::string& map_path) {
  const std::string folder = recovery_folder();
  if (folder.empty()) return 0;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  const RunId me = this_run();
  long long holder = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name[0] == '.' || !ends_with(name, RUN_ENDING)) continue;
    const std::string path = folder + "/" + name;
    const CopyNote held = read_note(path, 0);
    if (held.run.pid == me.pid && held.run.start == me.start) continue;
    if (!run_alive(held.run)) {
      std::remove(path.c_str());  // a run that ended without a word
      continue;
    }
    if (!map_path.empty() && held.map_path == map_path) holder = held.run.pid;
  }
  closedir(dir);
  return holder;
}

void note_map_held(const std::string& map_path) {
  held_map = map_path;
  if (recovery_folder().empty()) return;
  CopyNote held;
  held.map_path = map_path;
  held.folder = working_folder();
  held.run = this_run();
  held.written = std::time(nullptr);
  const std::string name = std::to_string(held.run.pid) + "-" + std::to_string(held.run.start) + RUN_ENDING;
  place_private_file(recovery_folder(), name, note_bytes(held), 0);
}

void let_go_of_held_map() {
  held_map.clear();
  if (recovery_folder().empty()) return;
  const RunId me = this_run();
  std::remove((recovery_folder() + "/" + std::to_string(me.pid) + "-" + std::to_string(me.start) + RUN_ENDING).c_str());
}

void install_crash_line() {
  set_crash_line(own_path.empty() ? nullptr : own_path.c_str());
  struct sigaction action = {};
  action.sa_handler = on_crash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int s : CRASH_SIGNALS) sigaction(s, &action, nullptr);
  on_second_quit_signal(say_second_signal);
}

void start_recovery_map() {
  finish_recovery_write();
  own_path.clear();
  own_number = 1;
  failing = 0;
  failure_untold = 0;
  install_crash_line();
  if (recovery_folder().empty()) {
    std::printf("Cannot keep recovery copies: %s. Save your work often.\n", folder_problem.c_str());
    status_message = "CAN'T MAKE THE RECOVERY FOLDER.";
    std::fflush(stdout);
    return;
  }

  map_held_elsewhere("");  // the run files of runs that ended without a word go
  int holding = 0;
  std::string first_name;
  long long first_written = 0;
  for (const RecoveryCopy& c : list_recovery_copies()) {
    if (c.state == CopyState::IN_USE || c.state == CopyState::SAVED) continue;
    const std::string where = c.note.map_path.empty() ? "an untitled level in " + c.note.folder : c.note.map_path;
    if (c.state == CopyState::DAMAGED) {
      std::printf("A recovery copy of %s is damaged; F3 lists it to discard.\n", where.c_str());
      continue;
    }
    if (c.state == CopyState::UNREADABLE) {
      std::printf("A recovery copy of %s cannot be read (%s).\n", where.c_str(), c.path.c_str());
      continue;
    }
    std::printf("Unsaved work on %s, kept %s; F3 restores it.\n", where.c_str(), written_at(c.note.written).c_str());
    if (holding++ == 0) {
      first_name = shown_map_name(c.note);
      first_written = c.note.written;
    }
  }
  if (holding == 1)
    set_status("F3 RESTORES %s OF %s.", first_name.c_str(), written_at(first_written).c_str());
  else if (holding > 1)
    set_status("%d COPIES OF UNSAVED WORK: F3 RESTORES.", holding);
  std::fflush(stdout);
}

const std::string& own_recovery_map() { return own_path; }

int write_recovery_map(const std::vector<uint8_t>& bytes, const CopyNote& note) {
  finish_recovery_write();
  if (!folder_ready()) return 0;
  const Target target = own_target(note);
  return note_write(write_copy(recovery_folder(), target.path, target.first, own_number, bytes, note));
}

void start_recovery_write(std::vector<uint8_t> bytes, CopyNote note) {
  finish_recovery_write();
  if (!folder_ready()) {
    refused_before_start = 1;
    return;
  }
  const Target target = own_target(note);
  write_under_way = std::async(std::launch::async, [folder = recovery_folder(), target, number = own_number,
                                                    copy = std::move(bytes), note = std::move(note)] {
    return write_copy(folder, target.path, target.first, number, copy, note);
  });
}

int recovery_write_idle() {
  return !write_under_way.valid() || write_under_way.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

int finish_recovery_write() {
  if (refused_before_start) {
    refused_before_start = 0;
    return 0;
  }
  if (!write_under_way.valid()) return -1;
  return note_write(write_under_way.get());
}

const char* recovery_failure_to_tell() {
  if (!failure_untold) return nullptr;
  failure_untold = 0;
  return failure;
}
const char* recovery_failure_detail() { return failure_detail.c_str(); }

void remove_own_recovery_map() {
  finish_recovery_write();
  if (!own_path.empty()) {
    std::remove(note_path_of(own_path).c_str());
    std::remove(own_path.c_str());
  }
  own_path.clear();
  set_crash_line(nullptr);
}

void let_go_of_own_recovery_map() {
  finish_recovery_write();
  if (!own_path.empty()) own_number++;
  own_path.clear();
}

}  // namespace grimlot
