#pragma once
// Where the preference store lives. A pure function of its inputs so that tests (and the app,
// which owns the command line) can feed it anything.
//
// Order: the `--prefs FILE` option, then $CARNIVAL_PREFS, then
// $XDG_DATA_HOME/carnival-escape/prefs.db, then ~/.local/share/carnival-escape/prefs.db.
// Empty values count as unset; a relative XDG_DATA_HOME is ignored, as the XDG rules ask.
// With no HOME either, the store falls back to carnival-escape/prefs.db in the working folder.
#include <functional>
#include <optional>
#include <string>

namespace engine::prefs {

// Looks up one environment variable; nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

std::string ResolvePrefsPath(const std::optional<std::string>& option, const EnvLookup& env);

// The lookup the app passes in: reads the process environment.
EnvLookup ProcessEnvironment();

}  // namespace engine::prefs
