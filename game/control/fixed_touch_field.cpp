#include "game/control/fixed_touch_field.h"

#include "platform/engine.h"

namespace game {

void FixedTouchField::OnPointerDown(const platform::PointerEventData& eventData) {
  Pressed = true;
  PointerId = eventData.pointerId;
  PointerOld = eventData.position;
}

void FixedTouchField::OnPointerUp(const platform::PointerEventData&) {
  Pressed = false;
}

void FixedTouchField::OnDisable() {
  Pressed = false;
  TouchDist = {};
  extra_ = {};
}

void FixedTouchField::Update() {
  const platform::Vec2 extra = extra_;
  extra_ = {};
  if (!Pressed) {
    TouchDist = extra;
    return;
  }
  const platform::Input& input = engine().input();
  // Follow the finger that pressed, wherever it sits in the touch list: when another finger
  // (the joystick's) lifts, the list closes up and an index would land on the wrong finger or
  // on nothing. The mouse, and a finger already gone, fall back to the mouse position.
  platform::Vec2 p = input.mousePosition();
  if (PointerId >= 0)
    if (const platform::Touch* touch = input.FindTouch(PointerId)) p = touch->position;
  TouchDist = p - PointerOld + extra;
  PointerOld = p;
}

}  // namespace game
