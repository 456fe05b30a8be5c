/*
 * Yaws the object at a limited rate towards the walker's velocity, taken into the parent's space
 * first because the rotation written is a local one.
 */
#include "kit/turn_toward_velocity.h"

#include <cmath>

#include "kit/walker_controller.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace kit {

using platform::Vec3;

void TurnTowardVelocity::Awake() {
  if (!walker) walker = gameObject()->GetComponentInParent<WalkerController>();
}

void TurnTowardVelocity::LateUpdate() {
  if (!walker) return;
  platform::Transform* parent = transform()->parent();
  Vec3 v = walker->GetVelocity();
  if (parent) v = parent->InverseTransformDirection(v);
  v.y = 0;
  if (v.Magnitude() < minimumSpeed) return;
  float current = transform()->localEulerAngles().y;
  float wanted = std::atan2(v.x, v.z) * platform::kRad2Deg;
  float delta = platform::mathf::DeltaAngle(current, wanted);
  float step = turnSpeed * engine().time().deltaTime();
  // The difference goes the short way round: from 350 to a wanted 10 it is 20, and at 540 degrees
  // per second a 0.02 s frame turns 10.8 of it.
  float yaw = std::fabs(delta) <= step ? wanted : current + (delta > 0 ? step : -step);
  transform()->SetLocalRotation(platform::Quat::Euler(0, yaw, 0));
}

}  // namespace kit
