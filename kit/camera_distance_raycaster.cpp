/*
 * Start records the camera's local offset as the wanted position. Each LateUpdate casts along that
 * offset and places the camera on the same line, at a distance that shrinks at once and grows
 * gradually. That distance is carried between frames in the rig's units, while the casts use world
 * units.
 */
#include "kit/camera_distance_raycaster.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace kit {

using platform::Vec3;

namespace {
// Trigger zones along the way are stepped over; a handful is more than a level ever stacks.
constexpr int kMaxTriggersSkipped = 4;
constexpr float kSkipEpsilon = 0.01f;
}  // namespace

void CameraDistanceRaycaster::Start() {
  if (!cameraTransform && transform()->childCount() > 0) cameraTransform = transform()->GetChild(0);
  if (cameraTransform) wanted_ = cameraTransform->localPosition();
  current_ = wanted_.Magnitude();
}

float CameraDistanceRaycaster::ClearDistance(Vec3 origin, Vec3 direction, float maxDistance) const {
  platform::LayerMask mask = layerMask;
  if (ignoreRootLayer) {
    const platform::GameObject* root = transform()->root()->gameObject();
    mask &= ~(platform::LayerMask{1} << root->layer);
  }
  float travelled = 0;
  // One cast and up to four more: after five triggers in a row the way counts as clear.
  for (int i = 0; i <= kMaxTriggersSkipped; ++i) {
    platform::RaycastHit hit;
    Vec3 from = origin + direction * travelled;
    if (!platform::physics::Raycast(scene(), from, direction, &hit, maxDistance - travelled, mask))
      return maxDistance;
    if (!hit.collider || !hit.collider->isTrigger()) return travelled + hit.distance;
    travelled += hit.distance + kSkipEpsilon;
    if (travelled >= maxDistance) return maxDistance;
  }
  return maxDistance;
}

void CameraDistanceRaycaster::LateUpdate() {
  if (!cameraTransform) return;
  float wantedDistance = wanted_.Magnitude();
  // A camera at the rig's origin gives no direction to cast along and would make the divisions
  // below divide by zero.
  if (wantedDistance < 1e-4f) return;
  Vec3 origin = transform()->position();
  Vec3 direction = (transform()->TransformPoint(wanted_) - origin).Normalized();
  float worldDistance = Distance(transform()->TransformPoint(wanted_), origin);
  // The rig may be scaled; work in world units, write in the rig's.
  float scale = worldDistance / wantedDistance;

  float clear = ClearDistance(origin, direction, worldDistance);
  // With a wanted distance of 4 in a rig scaled by 2, the ray is 8 long; a wall at 5 gives (5 -
  // 0.1) / 2 = 2.45.
  float target = clear < worldDistance
                     ? std::max(0.0f, clear - minimumDistanceFromObstacles) / scale
                     : wantedDistance;
  if (target < current_) {
    current_ = target;
  } else {
    current_ =
        platform::mathf::Lerp(current_, target, engine().time().deltaTime() * smoothingFactor);
  }
  cameraTransform->SetLocalPosition(wanted_ * (current_ / wantedDistance));
}

}  // namespace kit
