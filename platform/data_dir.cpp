/*
 * Works out the data folder afresh on each call, from the environment or the program's own path.
 */
#include "platform/data_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

std::string DataDir() {
  // An empty value counts as unset; any other is returned without checking that the folder exists.
  if (const char* env = std::getenv("CARNIVAL_DATA"); env && *env) return env;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Installed (<prefix>/games or <prefix>/bin beside <prefix>/share) before the build's own.
    const fs::path installed = exe.parent_path().parent_path() / "share" / "carnival-escape";
    // Passing ec makes a candidate that cannot be examined count as absent instead of throwing.
    for (const fs::path& candidate :
         {installed, exe.parent_path() / "data", exe.parent_path().parent_path() / "data"})
      if (fs::is_directory(candidate, ec)) return candidate.string();
  }
  return "data";
}

std::string DataPath(const std::string& relative) {
  return (std::filesystem::path(DataDir()) / relative).string();
}

}  // namespace platform
