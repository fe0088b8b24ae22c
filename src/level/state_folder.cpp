#include "level/state_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace grimlot {
namespace {

constexpr mode_t STATE_FOLDER_MODE = 0700;
constexpr const char* APP_FOLDER = "grimlot-editor";

// One folder of the path: made when missing, and never a link, so nothing
// written below it can be sent elsewhere.
int make_one_folder(const std::string& path) {
  if (mkdir(path.c_str(), STATE_FOLDER_MODE) != 0 && errno != EEXIST) return 0;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return 0;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return 0;
  }
  return 1;
}

}  // namespace

std::string state_folder() {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + APP_FOLDER;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/state/" + APP_FOLDER;
  return "";
}

std::string make_state_folder(const char* sub) {
  const std::string top = state_folder();
  if (top.empty()) {
    errno = ENOENT;
    return "";
  }
  // The folders above the state folder (~/.local, ~/.local/state) may be
  // links, as a home's often are; the editor's own folders may not.
  const std::string parent = top.substr(0, top.rfind('/'));
  for (size_t slash = parent.find('/', 1);; slash = parent.find('/', slash + 1)) {
    const std::string above = parent.substr(0, slash);
    if (mkdir(above.c_str(), STATE_FOLDER_MODE) != 0 && errno != EEXIST) return "";
    if (slash == std::string::npos) break;
  }
  std::string path = top;
  if (!make_one_folder(path)) return "";
  if (sub && *sub) {
    path += "/";
    path += sub;
    if (!make_one_folder(path)) return "";
  }
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return "";
  if (st.st_uid != geteuid()) {
    errno = EACCES;
    return "";
  }
  // A folder the user made earlier with a wider mode is narrowed: the
  // copies in it are the user's work.
  if ((st.st_mode & 077) != 0 && chmod(path.c_str(), STATE_FOLDER_MODE) != 0) return "";
  return path;
}

}  // namespace grimlot
