/*
 * Tries each source of a path in turn and returns at the first usable one, building strings
 * without checking that anything exists on disk.
 */
#include "engine/prefs/prefs_path.h"

#include <cstdlib>

namespace engine::prefs {
namespace {

constexpr const char* kAppFolder = "carnival-escape";
constexpr const char* kFileName = "prefs.db";

std::optional<std::string> NonEmpty(const EnvLookup& env, const std::string& name) {
  // Calling an empty std::function throws, so a missing lookup counts as nothing set.
  if (!env) return std::nullopt;
  auto value = env(name);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

std::string Join(std::string folder, const std::string& tail) {
  // Both "/data" and "/data/" give "/data/x" for the tail "x"; an empty folder leaves the tail
  // relative.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + tail;
}

}  // namespace

std::string ResolvePrefsPath(const std::optional<std::string>& option, const EnvLookup& env) {
  if (option && !option->empty()) return *option;
  if (auto path = NonEmpty(env, "CARNIVAL_PREFS")) return *path;
  const std::string tail = std::string(kAppFolder) + "/" + kFileName;
  // XDG wants a relative XDG_DATA_HOME ignored: it would move with the working folder.
  if (auto data = NonEmpty(env, "XDG_DATA_HOME"); data && data->front() == '/') {
    return Join(*data, tail);
  }
  if (auto home = NonEmpty(env, "HOME")) return Join(Join(*home, ".local/share"), tail);
  return tail;
}

EnvLookup ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    // A std::string must not be built from null; a variable set to nothing comes back as an empty
    // string, which NonEmpty rejects.
    if (!value) return std::nullopt;
    return std::string(value);
  };
}

}  // namespace engine::prefs
