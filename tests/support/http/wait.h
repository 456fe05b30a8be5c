#pragma once
// Runs real frames until something holds, sleeping a millisecond between frames so that the
// server's thread gets the machine; gives up after `seconds` of real time.
#include <chrono>
#include <functional>
#include <thread>

#include "app/runner/runner.h"
#include "platform/web.h"

namespace testing_support {

inline bool FramesUntil(app::Runner& runner, const std::function<bool()>& done,
                        double seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    runner.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The same for a web service on its own, without an engine.
inline bool PollUntilDone(platform::WebRequests& web, const platform::WebRequest& request,
                          double seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!request.IsDone()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    web.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace testing_support
