// Every file the editor opens goes through here. Names are opened bare, in
// the working directory; only regular files count as existing; a name with
// no exact match finds a file that differs from it only in case.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace grimlot {

// Names are upper case: typed names are up-cased as they are typed, and
// the map writer up-cases them again.
inline char ascii_upper(int c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }
// The characters a typed name can hold: the full stop, the digits, the
// letters and the signs : ; < = > ? @ [ \ ] ^ _ ` between them. `c` is a
// character's whole Unicode value, so no character from beyond ASCII
// passes for one of these by its low byte.
int is_name_character(int c);

// A bare name: not empty, no path separator, not "." or "..".
int is_bare_name(const char* name);
// The name of the regular file in the working directory that `name` stands
// for, or "" when there is none.
std::string find_file(const char* name);
int file_exists(const char* name);
// 1 when `name` stands for a regular file of no bytes.
int file_is_empty(const char* name);

// The names the editor can type for the regular files in the working
// directory whose names end in ".MAP" in any case: up to `chars` name
// characters, up-cased, sorted, each once.
std::vector<std::string> typable_map_names(size_t chars);

enum class ReadStatus { OK, MISSING, UNREADABLE };
// The first `limit` bytes of the file (all of a shorter one), for a reader
// that ignores whatever follows them.
ReadStatus read_file_start(const char* name, std::vector<uint8_t>& out, size_t limit);

// The first `limit` bytes of the file at `path`, taken as it stands (no
// search by case); a link is not followed when `follow_links` is 0, so a
// file of the user's state folder is never read through one.
ReadStatus read_path_start(const std::string& path, std::vector<uint8_t>& out, size_t limit, int follow_links);

// Whether the permission bits that apply to `user` (the owner's, the
// group's or the others', chosen as the system chooses them) allow writing.
// Root is held to them too, so a write-protected map stays protected.
int user_may_write(mode_t mode, uid_t owner, gid_t group, uid_t user, const std::vector<gid_t>& user_groups);

// Makes an empty file `name` in the working folder, where no file of that
// name (in any case) is; a folder whose bits forbid writing is refused, to
// root too. 1 when made; two programs never both make the same name.
int create_new_file(const char* name);

// Replaces the file `name` (or the file that matches it without regard to
// case) by `bytes`, through a temporary file beside it, so a failed write
// leaves the old file whole. A write-protected file is refused; a link is
// kept and the file it points to replaced; the replaced file keeps its
// mode, owner and group as far as allowed; a new file is made 0666 less
// the umask the program started with. 1 on success.
int replace_file(const char* name, const std::vector<uint8_t>& bytes);
// The same for a path taken as it stands (the command-line tools' output
// files): a temporary file beside it, renamed over it once written whole.
int replace_path(const std::string& path, const std::vector<uint8_t>& bytes);

// Puts `bytes` in `folder` under `name` as a private file (mode 0600):
// written whole to a temporary file in that folder, synced, then renamed
// into place, and the folder synced, so a crash leaves the old file or the
// new one. The rename replaces whatever holds the name (a link too, never
// the file it points to). `exclusive` 1: a name already held is refused
// (EEXIST), so two writers never both make it. 1 when in place.
int place_private_file(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes,
                       int exclusive);

// How written files are synced before they are renamed into place; a test
// puts a slow disk in, the default is fsync. Returns the previous one.
using FileSync = int (*)(int fd);
FileSync set_file_sync(FileSync sync);

}  // namespace grimlot
