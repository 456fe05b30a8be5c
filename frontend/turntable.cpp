/*
 * Turns the object by speed times frame time, so the default 18 degrees per second makes a full
 * turn in 20 seconds at any frame rate.
 */
#include "frontend/turntable.h"

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/transform.h"

namespace frontend {

void Turntable::Update() {
  const float step = degreesPerSecond * engine().time().deltaTime();
  transform()->SetRotation(platform::Quat::AngleAxis(step, platform::Vec3::Up()) *
                           transform()->rotation());
}

}  // namespace frontend
