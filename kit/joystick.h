#pragma once
// The on-screen joystick, fixed where the layout puts it: a ring (this object's rect) and a
// handle (a child rect) that follows the finger within the ring. It belongs to the finger that
// pressed it until that finger lifts; any other finger landing on it is ignored, and fingers
// elsewhere (the look area) are the event system's business, so moving and looking work at once.
//
// Settings (level designer's list), with defaults:
// - handle = none: the handle's rect; none means no handle is drawn moving.
// - handleRange = 1.0: how far the handle travels, as a fraction of the ring's radius; the
//   values reach +/-1 at that distance.
// - deadZone = 0.0: values whose size is below this read 0.
// - snapX = false, snapY = false: per axis, a value beyond the dead zone reads as -1 or 1.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace kit {

class Joystick : public platform::Behaviour<Joystick>, public platform::PointerHandler {
 public:
  platform::RectTransform* handle = nullptr;
  float handleRange = 1.0f;
  float deadZone = 0.0f;
  bool snapX = false;
  bool snapY = false;

  // In [-1, 1]; 0 while no finger holds the joystick.
  float Horizontal() const;
  float Vertical() const;
  platform::Vec2 Direction() const { return {Horizontal(), Vertical()}; }
  bool held() const { return pointerId_ != kNoPointer; }

  void OnPointerDown(const platform::PointerEventData& e) override;
  void OnDrag(const platform::PointerEventData& e) override;
  void OnPointerUp(const platform::PointerEventData& e) override;
  void OnDisable() override { Release(); }

 private:
  static constexpr int kNoPointer = -1000;
  void Follow(platform::Vec2 screen);
  void Release();
  float Axis(float raw, bool snap) const;

  int pointerId_ = kNoPointer;
  platform::Vec2 input_;
};

}  // namespace kit
