/*
 * Renames an unusable store, or only its log, to an unused sibling name: both entry points get
 * that name from FreeName, which probes the disk through Taken, and return either the new path or
 * an error text.
 */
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
  // Links are not followed, so a dangling symlink counts as taken too; rename would silently
  // replace it.
  if (fs::exists(fs::symlink_status(candidate, ec))) return true;
  for (const char* side : kSideFiles) {
    if (fs::exists(fs::symlink_status(candidate + side, ec))) return true;
  }
  return false;
}

// The first "<path>.corrupt-<time>-<n>" that names nothing yet, with none of its side files.
std::string FreeName(const std::string& path, std::chrono::system_clock::time_point now) {
  const std::string base = path + ".corrupt-" + Stamp(now) + "-";
  // Two moves within one second share a stamp and get -1 and -2; past 99999 the empty result stops
  // the callers before they touch anything.
  for (int n = 1; n < 100000; ++n) {
    std::string target = base + std::to_string(n);
    if (!Taken(target)) return target;
  }
  return "";
}

}  // namespace

MovedAside MoveAside(const std::string& path, std::chrono::system_clock::time_point now) {
  const std::string target = FreeName(path, now);
  if (target.empty()) return {"", "no free name next to it"};

  std::error_code ec;
  // The main file goes first: if this fails, its side files are still beside it.
  fs::rename(path, target, ec);
  if (ec) return {"", ec.message()};
  for (const char* side : kSideFiles) {
    if (fs::exists(fs::symlink_status(path + side, ec))) fs::rename(path + side, target + side, ec);
  }
  fs::remove(path + "-shm", ec);
  return {target, ""};
}

MovedAside MoveLogAside(const std::string& path, std::chrono::system_clock::time_point now) {
  const std::string target = FreeName(path, now);
  if (target.empty()) return {"", "no free name next to it"};
  std::error_code ec;
  // With no log present this fails, and the index is left alone.
  fs::rename(path + "-wal", target + "-wal", ec);
  if (ec) return {"", ec.message()};
  fs::remove(path + "-shm", ec);
  return {target + "-wal", ""};
}

}  // namespace engine::prefs
