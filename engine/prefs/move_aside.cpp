#include "engine/prefs/move_aside.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace engine::prefs {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSideFiles[] = {"-wal", "-journal"};

std::string Stamp(std::chrono::system_clock::time_point now) {
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

bool Taken(const std::string& candidate) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(candidate, ec))) return true;
  for (const char* side : kSideFiles) {
    if (fs::exists(fs::symlink_status(candidate + side, ec))) return true;
  }
  return false;
}

}  // namespace

MovedAside MoveAside(const std::string& path, std::chrono::system_clock::time_point now) {
  const std::string base = path + ".corrupt-" + Stamp(now) + "-";
  std::string target;
  for (int n = 1; n < 100000; ++n) {
    target = base + std::to_string(n);
    if (!Taken(target)) break;
    target.clear();
  }
  if (target.empty()) return {"", "no free name next to it"};

  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) return {"", ec.message()};
  for (const char* side : kSideFiles) {
    if (fs::exists(fs::symlink_status(path + side, ec))) fs::rename(path + side, target + side, ec);
  }
  fs::remove(path + "-shm", ec);
  return {target, ""};
}

}  // namespace engine::prefs
