#include "level/file_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace grimlot {
namespace {

constexpr mode_t NEW_FILE_MODE = 0644;
constexpr mode_t MODE_BITS = 07777;
constexpr size_t READ_CHUNK_BYTES = 16384;
constexpr const char* SAVE_TEMP_TEMPLATE = ".grimlot-save-XXXXXX";

int is_regular_file(const char* name) {
  struct stat st;
  return stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

int same_ignoring_case(const char* a, const char* b) {
  for (; *a && *b; a++, b++)
    if (ascii_upper(*a) != ascii_upper(*b)) return 0;
  return *a == *b;
}

// Reads up to `max_bytes` of the file `name` stands for into `out`;
// `more` tells whether the file holds bytes beyond them.
ReadStatus read_up_to(const char* name, std::vector<uint8_t>& out, size_t max_bytes, int* more) {
  out.clear();
  *more = 0;
  const std::string found = find_file(name);
  if (found.empty()) return ReadStatus::MISSING;
  const int fd = open(found.c_str(), O_RDONLY);
  if (fd < 0) return ReadStatus::UNREADABLE;
  // One allocation for the whole file, not one more with every chunk.
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(std::min(max_bytes, static_cast<size_t>(st.st_size)));
  uint8_t chunk[READ_CHUNK_BYTES];
  ReadStatus status = ReadStatus::OK;
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      status = ReadStatus::UNREADABLE;
      break;
    }
    if (got == 0) break;
    const size_t room = max_bytes - out.size();
    const size_t take = std::min(room, static_cast<size_t>(got));
    out.insert(out.end(), chunk, chunk + take);
    if (take < static_cast<size_t>(got)) {
      *more = 1;
      break;
    }
  }
  close(fd);
  if (status != ReadStatus::OK) out.clear();
  return status;
}

int write_all(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return 0;
    done += static_cast<size_t>(put);
  }
  return 1;
}

}  // namespace

int is_bare_name(const char* name) {
  if (!name || !name[0]) return 0;
  if (std::strchr(name, '/')) return 0;
  return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

std::string find_file(const char* name) {
  if (!is_bare_name(name)) return "";
  if (is_regular_file(name)) return name;
  DIR* dir = opendir(".");
  if (!dir) return "";
  std::string first;
  while (const dirent* entry = readdir(dir)) {
    if (!same_ignoring_case(entry->d_name, name) || !is_regular_file(entry->d_name)) continue;
    if (first.empty() || std::strcmp(entry->d_name, first.c_str()) < 0) first = entry->d_name;
  }
  closedir(dir);
  return first;
}

int file_exists(const char* name) { return !find_file(name).empty(); }

ReadStatus read_file(const char* name, std::vector<uint8_t>& out, size_t limit) {
  int more = 0;
  const ReadStatus status = read_up_to(name, out, limit, &more);
  if (status == ReadStatus::OK && more) {
    out.clear();
    return ReadStatus::TOO_LARGE;
  }
  return status;
}

ReadStatus read_file_start(const char* name, std::vector<uint8_t>& out, size_t limit) {
  int more = 0;
  return read_up_to(name, out, limit, &more);
}

int replace_file(const char* name, const std::vector<uint8_t>& bytes) {
  if (!is_bare_name(name)) return 0;
  std::string target = find_file(name);
  mode_t mode = NEW_FILE_MODE;
  struct stat st;
  if (target.empty())
    target = name;
  else if (stat(target.c_str(), &st) == 0)
    mode = st.st_mode & MODE_BITS;

  std::string temp_name = SAVE_TEMP_TEMPLATE;
  const int fd = mkstemp(temp_name.data());
  if (fd < 0) return 0;
  int ok = fchmod(fd, mode) == 0 && write_all(fd, bytes) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok && rename(temp_name.c_str(), target.c_str()) == 0) return 1;
  unlink(temp_name.c_str());
  return 0;
}

}  // namespace grimlot
