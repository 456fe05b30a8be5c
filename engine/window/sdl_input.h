#pragma once
// Turns SDL's input events into the engine's input: the mouse is UI pointer -1 (press, drag,
// release through the event system, and the mouse position in Input). The window hands every
// event it does not handle itself to Handle; the implementation keeps whatever state it needs
// behind State, so it can grow (touch, keyboard, gamepad) without touching the window.
//
// Supports: the left mouse button as pointer -1 (press, drag, release), the mouse position, a
// release of the held button when the window loses focus.
// Does not (yet): touch fingers, the keyboard, gamepads, the app's trips to the background.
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
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void Handle(const SDL_Event& event, platform::Engine& engine, const PointerSpace& space);
  // Lets go of every pointer held (the window lost focus or the app went to the background).
  void ReleaseAll(platform::Engine& engine);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine::window
