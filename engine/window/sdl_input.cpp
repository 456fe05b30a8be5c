#include "engine/window/sdl_input.h"

#include <SDL.h>

namespace engine::window {

namespace {

constexpr int kMousePointer = -1;

platform::Vec2 ToScreen(int x, int y, const PointerSpace& space) {
  return {static_cast<float>(x) * space.scaleX,
          static_cast<float>(space.drawableHeight) - static_cast<float>(y) * space.scaleY};
}

}  // namespace

struct SdlInput::State {
  bool mouseHeld = false;
  platform::Vec2 lastMouse;
};

SdlInput::SdlInput() : state_(std::make_unique<State>()) {}
SdlInput::~SdlInput() = default;

void SdlInput::Handle(const SDL_Event& event, platform::Engine& engine, const PointerSpace& space) {
  using Kind = platform::EventSystem::Kind;
  platform::EventSystem& events = engine.eventSystem();
  switch (event.type) {
    case SDL_MOUSEMOTION:
      state_->lastMouse = ToScreen(event.motion.x, event.motion.y, space);
      events.Queue(Kind::Move, kMousePointer, state_->lastMouse);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT || state_->mouseHeld) break;
      state_->mouseHeld = true;
      state_->lastMouse = ToScreen(event.button.x, event.button.y, space);
      events.Queue(Kind::Down, kMousePointer, state_->lastMouse);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT || !state_->mouseHeld) break;
      state_->mouseHeld = false;
      state_->lastMouse = ToScreen(event.button.x, event.button.y, space);
      events.Queue(Kind::Up, kMousePointer, state_->lastMouse);
      break;
    default:
      break;
  }
}

void SdlInput::ReleaseAll(platform::Engine& engine) {
  if (!state_->mouseHeld) return;
  state_->mouseHeld = false;
  engine.eventSystem().Queue(platform::EventSystem::Kind::Up, kMousePointer, state_->lastMouse);
}

}  // namespace engine::window
