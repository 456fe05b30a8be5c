/*
 * Each ride adds frame time to a stored angle and sets its pose from that, while the sky anchor
 * copies a world position plus an offset.
 */
#include "scenes/carnival/ride_motion.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/transform.h"

namespace scenes::carnival {

void Spinner::Update() {
  angle_ = std::fmod(angle_ + degreesPerSecond * engine().time().deltaTime(), 360.0f);
  transform()->SetLocalRotation(platform::Quat::AngleAxis(angle_, axis));
}

void FerrisWheelMotion::Update() {
  angle_ = std::fmod(angle_ + degreesPerSecond * engine().time().deltaTime(), 360.0f);
  Place();
}

void FerrisWheelMotion::Place() {
  if (wheel) wheel->SetLocalRotation(platform::Quat::AngleAxis(angle_, {0, 0, 1}));
  const size_t n = cars.size();
  for (size_t i = 0; i < n; ++i) {
    if (!cars[i]) continue;
    // Cars share the circle evenly: with 8 cars, car 2 sits 90 degrees ahead of car 0. A null car
    // still keeps its slot.
    const float a = (angle_ + 360.0f * float(i) / float(n)) * platform::kDeg2Rad;
    const platform::Vec3 hub = wheel ? wheel->localPosition() : platform::Vec3{};
    cars[i]->SetLocalPosition(hub + platform::Vec3{std::cos(a) * radius, std::sin(a) * radius, 0});
  }
}

void SkyAnchor::LateUpdate() {
  if (follow) transform()->SetPosition(follow->position() + offset);
}

}  // namespace scenes::carnival
