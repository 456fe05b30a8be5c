/*
 * Turns viewport points into world rays and finds a scene's main camera.
 */
#include "platform/render.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/scene.h"

namespace platform {

Ray Camera::ViewportPointToRay(Vec3 viewport, float aspect) const {
  float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  // A point on the plane at depth 1: with 60 degrees, viewport (0.5, 1) gives (0, 0.577, 1).
  Vec3 local{(viewport.x * 2 - 1) * tanHalf * aspect, (viewport.y * 2 - 1) * tanHalf, 1.0f};
  Vec3 dir = transform()->TransformDirection(local).Normalized();
  // viewport.z is measured along the ray, not as depth.
  return {transform()->position() + dir * viewport.z, dir};
}

Camera* Camera::Main(const Scene& scene) {
  Camera* found = nullptr;
  scene.ForEachComponent<Camera>([&](Camera& c) {
    if (!found && c.isActiveAndEnabled() && c.gameObject()->tag == "MainCamera") found = &c;
  });
  return found;
}

}  // namespace platform
