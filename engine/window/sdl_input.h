#pragma once
// Turns SDL's input events into the engine's input.
//
// Supports: fingers as the touch list and UI pointers (each finger gets a small id, the lowest
// free, kept while it is down, so two fingers hold two controls at once); the mouse as UI
// pointer -1 (its left button presses, drags and releases; its right button and motion go to
// Input for mouse look); the keyboard by key name; game controllers, plugged in at any time
// (sticks, buttons); focus loss, minimising and the phone's background as the engine's
// application pause, with every pointer let go first. SDL's synthetic events are dropped both
// ways (mouse events made from touches, touches made from the mouse): one finger is one pointer.
// Does not: text input, several mice, pen pressure, the d-pad or triggers of a pad.
#include <memory>

#include "platform/engine.h"

union SDL_Event;

namespace engine::window {

// How window coordinates (SDL's event units, origin top-left) map to the engine's screen
// pixels (the drawable, origin bottom-left).
struct PointerSpace {
  float scaleX = 1, scaleY = 1;  // drawable pixels per window unit
  int drawableHeight = 0;
};

class SdlInput {
 public:
  // Starts SDL's game-controller support (pads already plugged in announce themselves).
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Between frames, for every event the window does not handle itself.
  void Handle(const SDL_Event& event, platform::Engine& engine, const PointerSpace& space);
  // Lets go of every pointer held; what SDL reports for them later is ignored.
  void ReleaseAll(platform::Engine& engine);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine::window
