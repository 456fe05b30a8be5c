#include "kit/solid_raycast.h"

namespace kit {

namespace {
// A handful of zones stacked along one short ray is more than a level ever has.
constexpr int kMaxTriggersSkipped = 4;
constexpr float kSkipEpsilon = 0.01f;
}  // namespace

bool RaycastSolid(const platform::Scene& scene, platform::Vec3 origin, platform::Vec3 direction,
                  platform::RaycastHit* hit, float maxDistance, platform::LayerMask mask) {
  direction = direction.Normalized();
  float travelled = 0;
  for (int i = 0; i <= kMaxTriggersSkipped && travelled < maxDistance; ++i) {
    platform::RaycastHit h;
    if (!platform::physics::Raycast(scene, origin + direction * travelled, direction, &h,
                                    maxDistance - travelled, mask))
      return false;
    if (!h.collider || !h.collider->isTrigger()) {
      h.distance += travelled;
      if (hit) *hit = h;
      return true;
    }
    travelled += h.distance + kSkipEpsilon;
  }
  return false;
}

}  // namespace kit
