/*
 * Backend events write this state and game code reads it during the frame. A finished touch keeps
 * its entry until EndFrame, so its end can be seen before it goes. Mouse movement adds up over the
 * same span, while keys, buttons and sticks hold their last value until it is changed or released.
 */
#include "platform/input.h"

#include <algorithm>

namespace platform {

const Touch* Input::FindTouch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      return &t;
  return nullptr;
}

void Input::FingerDown(int fingerId, Vec2 position) {
  for (Touch& t : touches_) {
    if (t.fingerId == fingerId) {
      // Reusing the entry keeps one per finger: a finger lifted and put down again within a frame
      // goes from Ended back to Began in its old place.
      t = {fingerId, position, TouchPhase::Began};
      return;
    }
  }
  touches_.push_back({fingerId, position, TouchPhase::Began});
}

void Input::FingerMove(int fingerId, Vec2 position) {
  for (Touch& t : touches_) {
    if (t.fingerId == fingerId) {
      t.position = position;
      // Began outlasts a move in the same frame, otherwise the start of the touch would go unseen.
      if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    }
  }
}

void Input::FingerUp(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) t.phase = TouchPhase::Ended;
}

void Input::MouseMove(Vec2 position) {
  // Several moves in a frame sum up: x from 10 to 14 to 11 gives 4 - 3 = 1.
  mouseDelta_ += position - mouse_;
  mouse_ = position;
}

void Input::SetGamepadCount(int connected) {
  gamepads_ = connected;
  if (connected > 0) return;
  // With no pad left, a stick or button held at that moment would otherwise keep its last value.
  axes_.fill(0.0f);
  buttons_.fill(false);
}

void Input::SetGamepadAxis(GamepadAxis axis, float value) {
  if (axis == GamepadAxis::Count) return;
  axes_[static_cast<size_t>(axis)] = value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
}

void Input::SetGamepadButton(GamepadButton button, bool down) {
  if (button == GamepadButton::Count) return;
  buttons_[static_cast<size_t>(button)] = down;
}

void Input::ReleaseAll() {
  for (Touch& t : touches_)
    if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
  mouseDown_ = false;
  rightMouseDown_ = false;
  keys_.clear();
  axes_.fill(0.0f);
  buttons_.fill(false);
}

void Input::SetKey(const std::string& key, bool down) {
  if (down)
    keys_.insert(key);
  else
    keys_.erase(key);
}

void Input::EndFrame() {
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended ||
                                         t.phase == TouchPhase::Canceled;
                                }),
                 touches_.end());
  for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
  mouseDelta_ = {};
}

}  // namespace platform
