#pragma once
// Navigation bakes kept as files in one folder, one file per key, and the two folders the app
// chooses from: the user's cache folder for the game, a temporary folder of the process for
// tests (which must never write into anyone's home).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/nav/nav_bake_store.h"
#include "engine/prefs/prefs_path.h"

namespace app {

class FolderBakeStore final : public engine::nav::NavBakeStore {
 public:
  explicit FolderBakeStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

  bool Load(std::uint64_t key, std::vector<unsigned char>* bytes, std::string* why) override;
  // Writes a temporary file and renames it over the old one, so a bake is never half written.
  bool Save(std::uint64_t key, const std::vector<unsigned char>& bytes, std::string* why) override;

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path FileFor(std::uint64_t key) const;

 private:
  std::filesystem::path folder_;
};

// $XDG_CACHE_HOME/carnival-escape/navmesh (an absolute XDG_CACHE_HOME only, as XDG asks), else
// ~/.cache/carnival-escape/navmesh; empty when neither is known (bakes are then not kept).
std::filesystem::path UserBakeFolder(const engine::prefs::EnvLookup& env);

// A folder of its own under the system temporary folder, made the first time it is asked for
// and removed when the process ends.
const std::filesystem::path& ProcessTempBakeFolder();

}  // namespace app
