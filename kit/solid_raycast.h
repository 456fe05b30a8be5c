#pragma once
// A ray cast that sees only solid things: trigger zones along the way (item zones, the chasers'
// catch zones) are stepped over, so they never hold the player up or push the camera in.
#include "platform/physics.h"

namespace kit {

bool RaycastSolid(const platform::Scene& scene, platform::Vec3 origin, platform::Vec3 direction,
                  platform::RaycastHit* hit, float maxDistance, platform::LayerMask mask);

}  // namespace kit
