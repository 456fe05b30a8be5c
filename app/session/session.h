#pragma once
// One run of the game binary: the command line turned into wiring, a booted scene and, when
// asked, a script; then frames. One frame is one call (RunFrame), which the native loop calls
// in a loop and a browser would call from its timer, so nothing in a frame blocks or sleeps:
// a window paces itself in Present, a paced headless run is paced by the loop between frames.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/cli/command_line.h"
#include "app/script/script_player.h"
#include "app/wiring/wiring.h"

namespace app {

class Session {
 public:
  using Clock = std::chrono::steady_clock;

  // Null when the run cannot start: `error` holds the lines to print and `exitCode` is 2 for a
  // bad script or an option the mode cannot honour (no file has been touched then), 1 when a
  // backend would not start (no display, no GLES 3, a shader or the font).
  static std::unique_ptr<Session> Start(const CommandLine& line, Clock::time_point processStart,
                                        const engine::prefs::EnvLookup& env, std::string* error,
                                        int* exitCode);
  ~Session();

  // One frame: window events, the script's next step, the engine's frame, a screenshot if one
  // is due, Present. False once the run is over; exitCode() then says how it went.
  bool RunFrame();
  int exitCode() const { return exitCode_; }

  // A paced headless run (--headless --fps N): when the next frame is due. Empty otherwise.
  std::optional<Clock::time_point> nextFrameDue() const;

  Wiring& wiring() { return *wiring_; }

 private:
  Session() = default;
  void Finish(int code, const std::string& message = {});
  bool Capture(const std::string& file);

  CommandLine line_;
  Clock::time_point processStart_;
  std::unique_ptr<Wiring> wiring_;
  std::unique_ptr<script::Player> player_;
  int frames_ = 0;
  bool finalFrame_ = false;  // the frame being run is the last one (it gets --screenshot)
  bool done_ = false;
  int exitCode_ = 0;
  float fixedDelta_ = 1.0f / 60.0f;
  Clock::time_point lastFrame_;
  Clock::time_point nextDue_;
};

// Build indices in the build, without opening anything: the choice of --scene is checked
// before the store is.
std::vector<int> SceneIndicesInBuild();

}  // namespace app
