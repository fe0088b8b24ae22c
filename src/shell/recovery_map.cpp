#include "shell/recovery_map.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <future>
#include <string>
#include <utility>

#include "level/file_names.h"
#include "level/map_file.h"
#include "shell/editor_state.h"

namespace grimlot {
namespace {

constexpr int CRASH_LINE_BYTES = 120;
constexpr int NOTE_BYTES = 96;
// The name the system gives an editor's process, as /proc shows it.
constexpr const char* EDITOR_PROCESS_NAME = "grimlot-editor";
Level scratch;  // a copy read to see whether it is damaged
// Every signal that ends a program with a core: Allegro's own handlers for
// them would call into Allegro from the handler, which can hang.
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGQUIT};

char own_name[NAME_BYTES] = "";
// Until its first write succeeds, the own name holds only the empty file
// that claimed it.
int own_written = 0;
char failure[STATUS_BUFFER_BYTES] = "";
char tried[NAME_BYTES] = "";
// A failure is to be told when the write before it did not fail too.
int failing = 0;
int failure_untold = 0;

void fail_with(const char* name) {
  if (!failing) failure_untold = 1;
  failing = 1;
  std::snprintf(tried, sizeof tried, "%s", name);
  if (name[0])
    std::snprintf(failure, sizeof failure, "CAN'T WRITE %s.", name);
  else
    std::snprintf(failure, sizeof failure, "%s", NO_NAME_FREE);
}
std::future<int> write_under_way;
int refused_before_start = 0;  // a write that could not even start: no name

// The crash handler may only write a line that is ready: the next line is
// made in the other buffer and then switched in.
char crash_lines[2][CRASH_LINE_BYTES];
size_t crash_line_lengths[2];
volatile sig_atomic_t crash_line = 0;

void set_crash_line(const char* kept_in) {
  const int next = 1 - crash_line;
  const int n = kept_in ? std::snprintf(crash_lines[next], CRASH_LINE_BYTES,
                                        "grimlot-editor: crashed; the level as last kept is in %s.\n", kept_in)
                        : std::snprintf(crash_lines[next], CRASH_LINE_BYTES,
                                        "grimlot-editor: crashed; this run kept no recovery map.\n");
  crash_line_lengths[next] = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof crash_lines[next] - 1);
  crash_line = next;
}

// No file is written here: the copy kept while the designer worked is what
// the crash leaves. The handler was reset on entry, so raising the signal
// again ends the program as the signal would have.
void on_crash(int signal_number) {
  const int i = crash_line;
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, crash_lines[i], crash_line_lengths[i]);
  raise(signal_number);
}

const char* note_name_of(const char* name) {
  for (int n = 0; n < RECOVERY_MAP_NAMES; n++)
    if (std::strcmp(recovery_map_names[n], name) == 0) return recovery_note_names[n];
  return nullptr;
}

// The copy, then its note: the one writer of the note's format.
int write_copy(const char* name, const std::vector<uint8_t>& bytes, const char* origin) {
  if (!replace_file(name, bytes)) return 0;
  char text[NOTE_BYTES];
  const int n = std::snprintf(text, sizeof text, "map %s\nwritten %lld\npid %d\n", origin,
                              static_cast<long long>(std::time(nullptr)), static_cast<int>(getpid()));
  const char* note = note_name_of(name);
  if (note && n > 0) replace_file(note, std::vector<uint8_t>(text, text + std::min<int>(n, NOTE_BYTES - 1)));
  return 1;
}

// The one reader of the note: what it says, as far as it says it.
void read_note(const char* name, RecoveryCopy& c) {
  c.origin[0] = 0;
  c.written = 0;
  c.pid = 0;
  std::vector<uint8_t> bytes;
  const char* note = note_name_of(name);
  if (!note || read_file_start(note, bytes, NOTE_BYTES - 1) != ReadStatus::OK) return;
  const std::string text(bytes.begin(), bytes.end());
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.rfind("map ", 0) == 0 && line.size() - 4 < NAME_BYTES && is_bare_name(line.c_str() + 4))
      std::snprintf(c.origin, sizeof c.origin, "%s", line.c_str() + 4);
    std::sscanf(line.c_str(), "written %lld", &c.written);
    std::sscanf(line.c_str(), "pid %d", &c.pid);
  }
}

// The process exists, has not ended (a killed run stays a zombie until its
// parent reaps it) and is an editor.
int editor_alive(int pid) {
  if (pid <= 0 || (kill(pid, 0) != 0 && errno != EPERM)) return 0;
  char path[40];
  std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
  if (FILE* f = std::fopen(path, "r")) {
    char stat[160] = "";
    const int read = std::fgets(stat, sizeof stat, f) != nullptr;
    std::fclose(f);
    const char* state = read ? std::strrchr(stat, ')') : nullptr;
    if (state && (state[1] == ' ') && (state[2] == 'Z' || state[2] == 'X')) return 0;
  }
  std::snprintf(path, sizeof path, "/proc/%d/comm", pid);
  FILE* f = std::fopen(path, "r");
  if (!f) return 0;
  char comm[32] = "";
  const int read = std::fgets(comm, sizeof comm, f) != nullptr;
  std::fclose(f);
  return read && std::strncmp(comm, EDITOR_PROCESS_NAME, std::strlen(EDITOR_PROCESS_NAME)) == 0;
}

// The first name no file has, claimed at once with an empty file so that
// a run starting beside this one cannot take it too. An empty file is a
// name a killed run claimed and never wrote: it holds nothing, and is free.
int claim_name() {
  if (own_name[0]) return 1;
  for (const char* name : recovery_map_names) {
    const int left_empty = file_is_empty(name);
    if (!left_empty && file_exists(name)) continue;
    if (!left_empty && !create_new_file(name)) {
      fail_with(name);
      return 0;
    }
    std::snprintf(own_name, sizeof own_name, "%s", name);
    own_written = 0;
    return 1;
  }
  fail_with("");
  return 0;
}

// A first write that failed leaves no empty file behind, and gives up the name.
int note_write(int written) {
  if (written) {
    own_written = 1;
    failing = 0;
    failure_untold = 0;
    set_crash_line(own_name);
    return 1;
  }
  fail_with(own_name);
  if (!own_written) {
    std::remove(own_name);
    own_name[0] = 0;
  }
  return 0;
}

}  // namespace

void install_crash_line() {
  set_crash_line(own_name[0] && own_written ? own_name : nullptr);
  struct sigaction action = {};
  action.sa_handler = on_crash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int s : CRASH_SIGNALS) sigaction(s, &action, nullptr);
}

void start_recovery_map() {
  finish_recovery_write();
  own_name[0] = 0;
  own_written = 0;
  failing = 0;
  failure_untold = 0;
  install_crash_line();

  int holding = 0;
  int taken = 0;
  char origin[NAME_BYTES] = "";
  long long written = 0;
  for (const RecoveryCopy& c : list_recovery_copies()) {
    if (c.state == CopyState::EMPTY) continue;  // free, and holds nothing
    taken++;
    if (c.state == CopyState::IN_USE) continue;
    if (c.state == CopyState::DAMAGED) {
      std::printf("%s is damaged; F3 lists it to discard.\n", c.name);
      continue;
    }
    std::printf("%s holds unsaved work on %s, written %s; F3 restores it.\n", c.name,
                c.origin[0] ? c.origin : "an untitled level", written_at(c.written).c_str());
    if (holding++ == 0) {
      std::snprintf(origin, sizeof origin, "%s", c.origin[0] ? c.origin : "UNTITLED");
      written = c.written;
    }
  }
  if (taken == RECOVERY_MAP_NAMES) {
    std::printf("All nine recovery map names are taken: F3 lists the copies, and Del there frees a name.\n");
    status_message = NO_NAME_FREE;
  } else if (holding == 1) {
    set_status("F3 RESTORES %s OF %s.", origin, written_at(written).c_str());
  } else if (holding > 1) {
    set_status("%d COPIES OF UNSAVED WORK: F3 RESTORES.", holding);
  }
  std::fflush(stdout);
}

const char* own_recovery_map() { return own_name; }

int write_recovery_map(const std::vector<uint8_t>& bytes, const char* origin) {
  finish_recovery_write();
  if (!claim_name()) return 0;
  return note_write(write_copy(own_name, bytes, origin));
}

void start_recovery_write(std::vector<uint8_t> bytes, const char* origin) {
  finish_recovery_write();
  if (!claim_name()) {
    refused_before_start = 1;
    return;
  }
  write_under_way = std::async(std::launch::async,
                               [name = std::string(own_name), copy = std::move(bytes), from = std::string(origin)] {
                                 return write_copy(name.c_str(), copy, from.c_str());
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
const char* recovery_name_tried() { return tried; }

void remove_own_recovery_map() {
  finish_recovery_write();
  if (own_name[0]) discard_recovery_copy(own_name);
  own_name[0] = 0;
  own_written = 0;
  set_crash_line(nullptr);
}

std::vector<RecoveryCopy> list_recovery_copies() {
  std::vector<RecoveryCopy> copies;
  for (const char* name : recovery_map_names) {
    if (!file_exists(name)) continue;
    RecoveryCopy c;
    c.name = name;
    read_note(name, c);
    if (std::strcmp(name, own_name) == 0 || (c.pid != getpid() && editor_alive(c.pid)))
      c.state = CopyState::IN_USE;
    else if (file_is_empty(name))
      c.state = CopyState::EMPTY;
    else if (read_map_file(name, scratch) != MapFileStatus::OK)
      c.state = CopyState::DAMAGED;
    else
      c.state = CopyState::HOLDS_WORK;
    copies.push_back(c);
  }
  return copies;
}

std::string written_at(long long seconds) {
  if (seconds <= 0) return "?";
  const std::time_t then = static_cast<std::time_t>(seconds);
  const std::time_t now = std::time(nullptr);
  std::tm t{}, today{};
  localtime_r(&then, &t);
  localtime_r(&now, &today);
  char text[16];
  const int same_day = t.tm_year == today.tm_year && t.tm_yday == today.tm_yday;
  std::strftime(text, sizeof text, same_day ? "%H:%M" : "%m-%d %H:%M", &t);
  return text;
}

int discard_recovery_copy(const char* name) {
  if (const char* note = note_name_of(name)) std::remove(note);
  return std::remove(name) == 0 || !file_exists(name);
}

void adopt_recovery_map(const char* name) {
  finish_recovery_write();
  std::snprintf(own_name, sizeof own_name, "%s", name);
  own_written = 1;
  set_crash_line(own_name);
}

void let_go_of_own_recovery_map() {
  finish_recovery_write();
  own_name[0] = 0;
  own_written = 0;
}

}  // namespace grimlot
