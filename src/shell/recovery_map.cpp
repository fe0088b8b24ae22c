#include "shell/recovery_map.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <string>
#include <utility>

#include "level/file_names.h"
#include "shell/editor_state.h"

namespace grimlot {
namespace {

constexpr int CRASH_LINE_BYTES = 120;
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
    std::snprintf(failure, sizeof failure, "NO RECOVERY MAP NAME IS FREE.");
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

  const char* first = "";
  std::string others;
  int present = 0;
  for (int n = 0; n < RECOVERY_MAP_NAMES; n++) {
    const char* name = recovery_map_names[n];
    if (!file_exists(name) || file_is_empty(name)) continue;
    std::printf("%s holds unsaved work from an earlier run.\n", name);
    if (present++ == 0)
      first = name;
    else
      others += " " + std::to_string(n + 1);
  }
  if (present == RECOVERY_MAP_NAMES) {
    std::printf("All nine recovery map names are taken: this run keeps no recovery copy.\n");
    status_message = "RECOVER.MAP TO RECOVER9.MAP: NONE FREE.";
  } else if (present == 1) {
    set_status("%s HOLDS UNSAVED WORK.", first);
  } else if (present > 1) {
    set_status("UNSAVED WORK: %s%s", first, others.c_str());
  }
  std::fflush(stdout);
}

const char* own_recovery_map() { return own_name; }

int write_recovery_map(const std::vector<uint8_t>& bytes) {
  finish_recovery_write();
  if (!claim_name()) return 0;
  return note_write(replace_file(own_name, bytes));
}

void start_recovery_write(std::vector<uint8_t> bytes) {
  finish_recovery_write();
  if (!claim_name()) {
    refused_before_start = 1;
    return;
  }
  write_under_way = std::async(std::launch::async, [name = std::string(own_name), copy = std::move(bytes)] {
    return replace_file(name.c_str(), copy);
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
  if (own_name[0]) std::remove(own_name);
  own_name[0] = 0;
  own_written = 0;
  set_crash_line(nullptr);
}

void let_go_of_own_recovery_map() {
  finish_recovery_write();
  own_name[0] = 0;
  own_written = 0;
}

}  // namespace grimlot
