#pragma once
// The game binary's command line, declared once (CLI11): the parser, the usage line and the
// help text all come from that one declaration. Parsing is strict: a value that is missing,
// not a number, out of range or empty is refused with a message that names the option and the
// value, before the game touches any file.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/prefs_path.h"

namespace app {

struct CommandLine {
  bool headless = false;
  std::optional<int> scene;   // empty: build index 0 when registered, else the first registered
  std::optional<int> frames;  // empty: until the player quits (or the script ends)
  int width = 1280, height = 720;
  bool fullscreen = false;
  std::optional<int> fps;         // windowed: the frame cap (60); headless: pacing (none: flat out)
  std::array<int, 4> safeArea{};  // left, top, right, bottom
  std::string screenshot;
  std::string script;
  std::optional<std::string> prefs;  // the option only; $CARNIVAL_PREFS is applied later
  bool mute = false;
  float lookSensitivity = 1.0f;
  float renderScale = 0;     // 0: the renderer chooses (and steps it with the frame times)
  std::string configServer;  // the option, or $CARNIVAL_CONFIG_SERVER
};

struct ParsedCommandLine {
  // Run the game with `line`; otherwise exit at once with `exitCode` after printing `out`
  // (to standard output: help, version) and `err` (to standard error: what was wrong).
  bool run = false;
  int exitCode = 0;
  std::string out, err;
  CommandLine line;
};

// argv[0] is the program. `env` supplies CARNIVAL_CONFIG_SERVER.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args,
                                   const engine::prefs::EnvLookup& env);

// "carnival [--headless] [--scene N] ..." from the declaration.
std::string UsageLine();

const char* Version();

}  // namespace app
