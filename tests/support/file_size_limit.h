// A full disk, imitated with a file size limit for as long as the guard
// lives. The limit holds for root too, so the tests need no unwritable folder.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace grimlot::testing {

struct FileSizeLimit {
  rlimit before;
  void (*old_handler)(int);
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before);
    old_handler = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
    rlimit small = before;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, old_handler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

}  // namespace grimlot::testing
