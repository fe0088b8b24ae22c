#include "level/file_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace grimlot {
namespace {

constexpr mode_t NEW_FILE_MODE = 0666;  // less the umask, as any program creates files
// A replaced map keeps its permission bits, never the set-user or
// set-group bits that would make a map file run as someone else.
constexpr mode_t KEPT_MODE_BITS = 07777 & ~(S_ISUID | S_ISGID);
constexpr size_t READ_CHUNK_BYTES = 16384;
constexpr const char* SAVE_TEMP_TEMPLATE = ".grimlot-save-XXXXXX";
constexpr int FIRST_NAME_CODE = '0';  // the digits up to the small letters, signs included
constexpr int LAST_NAME_CODE = 'z';

int is_regular_file(const char* name) {
  struct stat st;
  return stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

int same_ignoring_case(const char* a, const char* b) {
  for (; *a && *b; a++, b++)
    if (ascii_upper(*a) != ascii_upper(*b)) return 0;
  return *a == *b;
}

std::atomic<FileSync> file_sync{fsync};

// Reads up to `max_bytes` of the file at `path` into `out`; the rest of a
// longer file is not read.
ReadStatus read_up_to(const std::string& path, std::vector<uint8_t>& out, size_t max_bytes, int flags) {
  out.clear();
  const int fd = open(path.c_str(), O_RDONLY | flags);
  if (fd < 0) return errno == ENOENT ? ReadStatus::MISSING : ReadStatus::UNREADABLE;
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
    if (take < static_cast<size_t>(got)) break;
  }
  close(fd);
  if (status != ReadStatus::OK) out.clear();
  return status;
}

// Reading the umask sets it for a moment, so it is read once, as the
// program starts and before any thread of its own runs; every file made
// here is given a mode that has it applied already.
mode_t read_umask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}
const mode_t process_umask = read_umask();

mode_t new_file_mode() { return NEW_FILE_MODE & ~process_umask; }

int may_write(const struct stat& st) {
  std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
  if (getgroups(static_cast<int>(groups.size()), groups.data()) < 0) groups.clear();
  groups.push_back(getegid());
  return user_may_write(st.st_mode, st.st_uid, st.st_gid, geteuid(), groups);
}

// The file a found name stands for: the file at the end of its links, or
// the name itself. "" when a link cannot be followed.
std::string file_behind(const std::string& found) {
  struct stat st;
  if (lstat(found.c_str(), &st) != 0) return "";
  if (!S_ISLNK(st.st_mode)) return found;
  char* real = realpath(found.c_str(), nullptr);
  if (!real) return "";
  std::string target(real);
  std::free(real);
  return target;
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The owner and group stay where the system lets this user keep them: any
// user may give a file to a group of their own, only root to another owner.
void keep_owner(int fd, const struct stat& st) {
  if (fchown(fd, st.st_uid, st.st_gid) == 0) return;
  if (fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0) return;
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

int is_name_character(int c) { return c == '.' || (c >= FIRST_NAME_CODE && c <= LAST_NAME_CODE); }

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

int file_is_empty(const char* name) {
  const std::string found = find_file(name);
  struct stat st;
  return !found.empty() && stat(found.c_str(), &st) == 0 && st.st_size == 0;
}

std::vector<std::string> typable_map_names(size_t chars) {
  static constexpr char MAP_ENDING[] = ".MAP";
  std::vector<std::string> names;
  DIR* dir = opendir(".");
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    std::string name;
    for (const char* c = entry->d_name; *c && name.size() <= chars; c++)
      name += is_name_character(static_cast<unsigned char>(*c)) ? ascii_upper(static_cast<unsigned char>(*c)) : '\0';
    const size_t ending = sizeof MAP_ENDING - 1;
    if (name.size() > chars || name.size() <= ending || name.find('\0') != std::string::npos ||
        name.compare(name.size() - ending, ending, MAP_ENDING) != 0 || !is_regular_file(entry->d_name))
      continue;
    names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

ReadStatus read_file_start(const char* name, std::vector<uint8_t>& out, size_t limit) {
  out.clear();
  const std::string found = find_file(name);
  if (found.empty()) return ReadStatus::MISSING;
  return read_up_to(found, out, limit, 0);
}

ReadStatus read_path_start(const std::string& path, std::vector<uint8_t>& out, size_t limit, int follow_links) {
  return read_up_to(path, out, limit, follow_links ? 0 : O_NOFOLLOW);
}

int user_may_write(mode_t mode, uid_t owner, gid_t group, uid_t user, const std::vector<gid_t>& user_groups) {
  if (user == owner) return (mode & S_IWUSR) != 0;
  if (std::find(user_groups.begin(), user_groups.end(), group) != user_groups.end()) return (mode & S_IWGRP) != 0;
  return (mode & S_IWOTH) != 0;
}

int create_new_file(const char* name) {
  if (!is_bare_name(name) || file_exists(name)) return 0;
  struct stat folder;
  if (stat(".", &folder) != 0 || !may_write(folder)) return 0;
  const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, new_file_mode());
  if (fd < 0) return 0;
  close(fd);
  return 1;
}

int replace_file(const char* name, const std::vector<uint8_t>& bytes) {
  if (!is_bare_name(name)) return 0;
  const std::string found = find_file(name);
  return replace_path(found.empty() ? name : found, bytes);
}

int replace_path(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (path.empty()) return 0;
  std::string target = path;
  mode_t mode = new_file_mode();
  struct stat st;
  const int exists = lstat(path.c_str(), &st) == 0;
  if (exists) {
    // A rename needs only the folder's permission, so the map's own bits
    // are asked first; a link is saved through to the file it points to,
    // and a name held by something that is no map (a folder, a broken
    // link) is never replaced.
    target = file_behind(path);
    if (target.empty() || stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !may_write(st)) return 0;
    mode = st.st_mode & KEPT_MODE_BITS;
  } else if (errno != ENOENT) {
    return 0;
  }

  std::string temp_name = folder_of(target) + "/" + SAVE_TEMP_TEMPLATE;
  const int fd = mkstemp(temp_name.data());
  if (fd < 0) return 0;
  if (exists) keep_owner(fd, st);
  int ok = fchmod(fd, mode) == 0 && write_all(fd, bytes) && file_sync.load()(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok && rename(temp_name.c_str(), target.c_str()) == 0) return 1;
  unlink(temp_name.c_str());
  return 0;
}

int place_private_file(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes,
                       int exclusive) {
  if (!is_bare_name(name.c_str())) {
    errno = EINVAL;
    return 0;
  }
  std::string temp_name = folder + "/" + SAVE_TEMP_TEMPLATE;
  const int fd = mkstemp(temp_name.data());  // mode 0600
  if (fd < 0) return 0;
  int ok = write_all(fd, bytes) && file_sync.load()(fd) == 0;
  ok = close(fd) == 0 && ok;
  const std::string target = folder + "/" + name;
  // A hard link makes the name only where none is; rename replaces.
  if (ok) ok = exclusive ? link(temp_name.c_str(), target.c_str()) == 0 : rename(temp_name.c_str(), target.c_str()) == 0;
  const int saved_errno = errno;
  unlink(temp_name.c_str());
  if (ok) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
      file_sync.load()(dir);
      close(dir);
    }
  }
  errno = saved_errno;
  return ok;
}

FileSync set_file_sync(FileSync sync) { return file_sync.exchange(sync); }

}  // namespace grimlot
