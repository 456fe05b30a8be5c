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
// - cameraOnlyBlockers = none: boxes that keep the camera out and nothing else sees. Decor has
//   no colliders (the player, the chasers, the focus ray and the navigation bake must never meet
//   it), so its shapes are given here instead, in world units, and only this ray tests them.
//   A box holding the pivot itself is left out (the player may stand in a booth's counter).
// - visibleTarget = none: a point kept in sight, visibleOffset above the target's origin (the
//   avatar's middle). While something lies between it and the camera, the camera comes in, in
//   about 1/visibilitySmoothing seconds, to the furthest distance from which it is seen.
// - blockerMargin = 0.2: how far outside a camera-only box the camera stays.
// - cameraOnlyGrid = none: cameraOnlyBlockers filed by place (made with a margin at least
//   blockerMargin); used only while it holds the very list cameraOnlyBlockers points to.
//
// The wanted position is where the camera stands in the rig when the raycaster starts.
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics.h"

namespace platform {
class Transform;
}

namespace kit {

// A turned box: its middle, its turn and half its size along each of its own axes.
struct CameraBlocker {
  platform::Vec3 center;
  platform::Quat rotation;
  platform::Vec3 halfSize;

  bool Contains(platform::Vec3 p, float margin = 0) const;
  // Where the ray from `origin` along the unit `direction` first enters the box grown by
  // `margin`, within maxDistance; false when it misses or starts inside.
  bool Raycast(platform::Vec3 origin, platform::Vec3 direction, float maxDistance, float margin,
               float* distance) const;
};
using CameraBlockers = std::vector<CameraBlocker>;

// A level's fixed set of camera-only boxes filed by where they stand on the ground, so that
// the few near the camera are found without looking at every box of the level. It holds on to
// the boxes it was made from, which must not change afterwards.
class CameraBlockerGrid {
 public:
  // `margin`: the most a ray may grow a box by (the raycaster's blockerMargin).
  CameraBlockerGrid(std::shared_ptr<const CameraBlockers> boxes, float margin);
  const CameraBlockers* boxes() const { return boxes_.get(); }
  float margin() const { return margin_; }
  // Adds every box whose ground footprint, grown by the margin, may reach within `reach` of
  // `at` (and maybe a few more), each once, in the order of the list.
  void Near(platform::Vec3 at, float reach, std::vector<const CameraBlocker*>* out) const;

 private:
  size_t Cell(int x, int z) const;
  void Span(platform::Vec3 at, float reach, int* x0, int* x1, int* z0, int* z1) const;

  std::shared_ptr<const CameraBlockers> boxes_;
  float margin_;
  float cell_ = 4.0f;
  float minX_ = 0, minZ_ = 0;
  int columns_ = 0, rows_ = 0;
  std::vector<std::vector<unsigned>> cells_;  // box indices, ascending
};

class CameraDistanceRaycaster : public platform::Behaviour<CameraDistanceRaycaster> {
 public:
  platform::Transform* cameraTransform = nullptr;
  std::shared_ptr<const CameraBlockers> cameraOnlyBlockers;
  // Optional: the same boxes filed by place, for a level with many of them.
  std::shared_ptr<const CameraBlockerGrid> cameraOnlyGrid;
  platform::Transform* visibleTarget = nullptr;
  platform::Vec3 visibleOffset{0, 1, 0};
  float visibilitySmoothing = 8.0f;
  float blockerMargin = 0.2f;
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
  // Whether the segment between the two points crosses a solid or a camera-only box.
  bool Blocked(platform::Vec3 from, platform::Vec3 to) const;
  platform::LayerMask Mask() const;
  // The camera-only boxes that may stop a ray lying in the triangle of the three points.
  void GatherNearBlockers(platform::Vec3 a, platform::Vec3 b, platform::Vec3 c);

  platform::Vec3 wanted_;
  float current_ = 0;
  float seen_ = -1;  // the eased distance from which the visible target is in sight
  // This frame's boxes near enough to matter; kept for its capacity.
  std::vector<const CameraBlocker*> near_, candidates_;
};

}  // namespace kit
