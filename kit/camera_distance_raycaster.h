#pragma once
// Keeps the third-person camera in front of walls: every frame it casts from the rig (the pivot
// above the avatar) towards where the camera wants to be, and when something lies between, it
// pulls the camera in front of it. It ignores trigger zones and the player's own layer (the
// layer of the rig's root object), so neither the avatar nor an item's zone pushes the camera.
// It runs in LateUpdate and must come after the camera controller on the rig, so that it casts
// along this frame's turn. Disable it (SetEnabled(false)) and the camera stays where it is.
//
// Settings (level designer's list), with defaults:
// - cameraTransform = none: the camera it moves; none means the rig's first child.
// - layerMask = every layer but "ignore ray casts": what blocks the camera.
// - ignoreRootLayer = true: leave out the layer of the rig's root object (the player).
// - minimumDistanceFromObstacles = 0.1: the gap kept between the camera and what blocks it.
// - smoothingFactor = 25: how fast the camera eases back out once the way is clear (per second);
//   pulling in is immediate so the camera never shows the inside of a wall.
//
// The wanted position is where the camera stands in the rig when the raycaster starts.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics.h"

namespace platform {
class Transform;
}

namespace kit {

class CameraDistanceRaycaster : public platform::Behaviour<CameraDistanceRaycaster> {
 public:
  platform::Transform* cameraTransform = nullptr;
  platform::LayerMask layerMask = platform::kDefaultRaycastLayers;
  bool ignoreRootLayer = true;
  float minimumDistanceFromObstacles = 0.1f;
  float smoothingFactor = 25.0f;

  void Start() override;
  void LateUpdate() override;

  float currentDistance() const { return current_; }
  platform::Vec3 wantedLocalPosition() const { return wanted_; }

 private:
  // Distance along the ray to the first solid obstacle, or maxDistance when the way is clear.
  float ClearDistance(platform::Vec3 origin, platform::Vec3 direction, float maxDistance) const;

  platform::Vec3 wanted_;
  float current_ = 0;
};

}  // namespace kit
