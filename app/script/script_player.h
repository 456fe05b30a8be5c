#pragma once
// Plays a parsed script against a running engine, one frame at a time: the loop asks it what to
// do before each frame, so a script never blocks a frame (the browser build drives the same
// loop from its timer). Fingers go in through the UI event queue as a phone's would.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/script/script.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace app::script {

class Player {
 public:
  using Print = std::function<void(const std::string&)>;
  Player(Script script, platform::Engine& engine, Print print);

  enum class Next { Frame, Done, Failed };
  // Runs the commands that take no frame, until one needs a frame (Frame) or the script ends
  // (Done: the last command ran, or quit) or an expectation is unmet (Failed: see failure()).
  Next BeforeFrame();
  // After each frame, with the frame's delta: time passes for waits and drags.
  void AfterFrame(float delta);
  // The file the frame about to be drawn should be written to (a screenshot command), once.
  std::optional<std::string> TakeScreenshot();

  const std::string& failure() const { return failure_; }
  // Every command has run (or quit did).
  bool finished() const;
  // The line of the command running now (or last run), for messages.
  int line() const;

 private:
  bool Start(const Command& c);  // false: failed
  bool Fail(const Command& c, const std::string& message);
  bool Check(const Command& c);  // the expect commands
  platform::GameObject* Tappable(const Command& c, platform::Vec2* centre);
  bool LogHas(const std::string& text) const;
  // The running command still needs frames.
  bool Pending(const Command& c) const;

  Script script_;
  platform::Engine& engine_;
  Print print_;
  std::size_t next_ = 0;  // the next command to start
  bool busy_ = false;     // the command before next_ still needs frames
  double seconds_ = 0;    // wait, drag: game seconds left; wait log: real seconds allowed
  int frames_ = 0;        // frames left
  std::chrono::steady_clock::time_point started_;
  // drag
  int dragFinger_ = -1;
  platform::Vec2 dragFrom, dragBy;
  double dragLength = 0, dragDone = 0;
  bool dragLifting_ = false;
  struct Held {
    int finger;
    platform::Vec2 at;
  };
  std::map<std::string, Held> held_;
  int nextFinger_ = 0;
  std::optional<std::string> screenshot_;
  std::string failure_;
  bool quit_ = false;
};

}  // namespace app::script
