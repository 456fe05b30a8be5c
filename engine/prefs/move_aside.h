#pragma once
// Moves a preference file we cannot use out of the way without losing it: it goes to
// "<path>.corrupt-<UTC time>-<n>", with the first n that names nothing yet, so an earlier
// moved-aside file is never overwritten. SQLite's side files go with it ("-wal" and "-journal"
// get the same new name plus their suffix): left behind, a stale log could be replayed into
// the fresh store created at the old name. The "-shm" index holds no data and is removed.
#include <chrono>
#include <optional>
#include <string>

namespace engine::prefs {

struct MovedAside {
  std::string new_path;  // set when the main file was moved
  std::string error;     // why it could not be moved otherwise
};

MovedAside MoveAside(const std::string& path,
                     std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// Sets the write-ahead log "<path>-wal" aside as "<path>.corrupt-<UTC time>-<n>-wal" (the name it
// would take along with its file) and removes the "-shm" index built from it; the file itself
// stays. `new_path` names the log's new place.
MovedAside MoveLogAside(const std::string& path, std::chrono::system_clock::time_point now =
                                                     std::chrono::system_clock::now());

}  // namespace engine::prefs
