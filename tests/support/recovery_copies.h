// The recovery copies a test finds in its scratch state folder, and copies
// of other runs made for a test, as their runs would have left them.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/recovery_map.h"
#include "support/fixtures.h"

namespace grimlot::testing {

inline std::string recovery_dir() { return std::string(std::getenv("XDG_STATE_HOME")) + "/grimlot-editor/recovery"; }

// The names in a folder ending in `ending`, sorted; hidden names left out.
inline std::vector<std::string> names_in(const std::string& folder, const std::string& ending = "") {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* e = readdir(dir)) {
      const std::string n = e->d_name;
      if (n[0] == '.' || n.size() < ending.size() || n.compare(n.size() - ending.size(), ending.size(), ending) != 0)
        continue;
      names.push_back(n);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The copies in the state folder, by full path.
inline std::vector<std::string> copy_files() {
  std::vector<std::string> paths;
  for (const std::string& n : names_in(recovery_dir(), ".map")) paths.push_back(recovery_dir() + "/" + n);
  return paths;
}

// A process as a copy's name and note say it: its pid and start time.
inline unsigned long long process_start(long long pid) {
  const std::vector<uint8_t> bytes = read_bytes("/proc/" + std::to_string(pid) + "/stat");
  const std::string text(bytes.begin(), bytes.end());
  size_t at = text.rfind(')');
  for (int field = 2; field < 22 && at != std::string::npos; field++) at = text.find(' ', at + 1);
  return at == std::string::npos ? 0 : std::strtoull(text.c_str() + at + 1, nullptr, 10);
}

// A copy of `map_path` ("" untitled) left by the run `run`, holding
// `bytes`, with its note; the map as that run read it is `map_as_read`.
// Its path.
inline std::string leave_copy(const std::vector<uint8_t>& bytes, const std::string& map_path, const RunId& run,
                              long long written, const MapFileSeen& map_as_read = {}) {
  const std::string folder = recovery_dir();
  std::system(("mkdir -p '" + folder + "'").c_str());
  const std::string stem = folder + "/" + (map_path.empty() ? std::string("UNTITLED") : map_path.substr(map_path.rfind('/') + 1)) +
                           "-0123456789abcdef-" + std::to_string(run.pid) + "-" + std::to_string(run.start) + "-1";
  write_bytes(stem + ".map", bytes);
  const std::string note = "map " + map_path + "\nfolder " + (map_path.empty() ? working_folder() : map_path.substr(0, map_path.rfind('/'))) +
                           "\nmap-present " + std::to_string(map_as_read.present) + "\nmap-size " +
                           std::to_string(map_as_read.size) + "\nmap-modified " + std::to_string(map_as_read.modified) +
                           "\nmap-hash " + [&] {
                             char h[24];
                             std::snprintf(h, sizeof h, "%016llx", static_cast<unsigned long long>(map_as_read.hash));
                             return std::string(h);
                           }() + "\nwritten " + std::to_string(written) + "\npid " + std::to_string(run.pid) +
                           "\nstart " + std::to_string(run.start) + "\nboot " + run.boot + "\n";
  write_bytes(stem + ".txt", std::vector<uint8_t>(note.begin(), note.end()));
  return stem + ".map";
}

// A file where the state folder would be: no copy can be kept, whoever
// runs the test (root writes into any folder, whatever its mode). Its path.
inline std::string block_state_folder(const ScratchDir& dir) {
  const std::string top = dir.state_home + "/grimlot-editor";
  std::system(("rm -rf '" + top + "'").c_str());
  write_bytes(top, {9});
  return top;
}

// Another run, alive until the test kills it: a child that waits.
inline RunId start_idle_run() {
  RunId run;
  const pid_t child = fork();
  if (child == 0) {
    pause();
    _exit(0);
  }
  if (child < 0) return run;
  for (int tries = 0; tries < 200 && process_start(child) == 0; tries++) usleep(5000);
  run.pid = child;
  run.start = process_start(child);
  return run;
}

// A run that ended long ago: no process started then has this pid now.
inline RunId dead_run() {
  RunId run;
  run.pid = 1;
  run.start = 999999999999ull;
  return run;
}

// An earlier version's copy beside the maps: RECOVERn.MAP and its note.
inline void leave_earlier_copy(const char* name, const std::vector<uint8_t>& bytes, const char* origin,
                               long long written, long long pid = 0) {
  write_bytes(name, bytes);
  std::string note_name = name;
  note_name.replace(note_name.size() - 3, 3, "TXT");
  const std::string note = std::string("map ") + origin + "\nwritten " + std::to_string(written) + "\npid " +
                           std::to_string(pid) + "\n";
  write_bytes(note_name, std::vector<uint8_t>(note.begin(), note.end()));
}

}  // namespace grimlot::testing
