// The game's entry point: the command line, then one Session frame after another. Everything
// that decides what runs lives in app/session and app/wiring; this file only owns the loop,
// which a browser build replaces with its own timer calling RunFrame.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/command_line.h"
#include "app/session/session.h"
#include "engine/prefs/prefs_path.h"

namespace {

// As close to the process start as a program can see it, for the first-frame figure.
const auto kProcessStart = std::chrono::steady_clock::now();

}  // namespace

int main(int argc, char** argv) {
  const auto env = engine::prefs::ProcessEnvironment();
  const app::ParsedCommandLine parsed =
      app::ParseCommandLine(std::vector<std::string>(argv, argv + argc), env);
  std::fputs(parsed.out.c_str(), stdout);
  std::fputs(parsed.err.c_str(), stderr);
  if (!parsed.run) return parsed.exitCode;

  std::string error;
  int status = 0;
  auto session = app::Session::Start(parsed.line, kProcessStart, env, &error, &status);
  if (!session) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return status;
  }
  while (session->RunFrame()) {
    // A paced headless run waits here, between frames, never inside one.
    if (auto due = session->nextFrameDue()) std::this_thread::sleep_until(*due);
  }
  std::fflush(stdout);
  return session->exitCode();
}
