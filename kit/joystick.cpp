/*
 * Pointer events become a stored offset inside the unit circle, and the axis reads shape that
 * offset with the dead zone and the snapping. A press claims the joystick for one pointer id, and
 * drags and lifts with another id are dropped. Letting go clears the claim and the offset
 * together, so the axes read 0 until the next press.
 */
#include "kit/joystick.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"

namespace kit {

using platform::Vec2;

float Joystick::Axis(float raw, bool snap) const {
  // The size tested is that of both axes together: with deadZone 0.2, a push of (0.1, 0.9) still
  // reads 0.1 sideways, or 1 when snapped.
  if (input_.Magnitude() < deadZone) return 0.0f;
  if (snap) return raw > 0 ? 1.0f : (raw < 0 ? -1.0f : 0.0f);
  return raw;
}

float Joystick::Horizontal() const {
  return Axis(input_.x, snapX);
}
float Joystick::Vertical() const {
  return Axis(input_.y, snapY);
}

void Joystick::OnPointerDown(const platform::PointerEventData& e) {
  if (held()) return;
  pointerId_ = e.pointerId;
  Follow(e.position);
}

void Joystick::OnDrag(const platform::PointerEventData& e) {
  if (e.pointerId != pointerId_) return;
  Follow(e.position);
}

void Joystick::OnPointerUp(const platform::PointerEventData& e) {
  if (e.pointerId != pointerId_) return;
  Release();
}

void Joystick::Follow(Vec2 screen) {
  auto* ring = gameObject()->GetComponent<platform::RectTransform>();
  if (!ring) return;
  const platform::Screen& s = engine().screen();
  platform::Rect r = ring->ScreenRect(s);
  float radius = r.width * 0.5f * handleRange;
  if (radius <= 0) return;
  Vec2 offset = (screen - r.center()) / radius;
  float m = offset.Magnitude();
  input_ = m > 1.0f ? offset / m : offset;
  if (handle) handle->anchoredPosition = input_ * (ring->sizeDelta.x * 0.5f * handleRange);
}

void Joystick::Release() {
  pointerId_ = kNoPointer;
  input_ = {};
  if (handle) handle->anchoredPosition = {};
}

}  // namespace kit
