#pragma once
// What moves in the decor. The two rides beyond the fences turn slowly all night: the Ferris wheel
// about its axle, its cars hanging level from the rim, and the carousel about its pole. They move
// nothing anyone collides with or walks on.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class Transform;
}

namespace scenes::carnival {

// Turns its own object about a local axis.
class Spinner : public platform::Behaviour<Spinner> {
 public:
  platform::Vec3 axis = platform::Vec3::Up();
  float degreesPerSecond = 10.0f;
  void Update() override;
  float angle() const { return angle_; }

 private:
  float angle_ = 0;
};

// Turns `wheel` about its local z and keeps each car on the rim, upright.
class FerrisWheelMotion : public platform::Behaviour<FerrisWheelMotion> {
 public:
  platform::Transform* wheel = nullptr;
  std::vector<platform::Transform*> cars;  // children of this object, hung from the rim
  float radius = 10.0f;
  float degreesPerSecond = 6.0f;
  void Start() override { Place(); }
  void Update() override;
  float angle() const { return angle_; }

 private:
  void Place();
  float angle_ = 0;
};

// Keeps its object at a fixed offset from another (the moon from the camera), so that what hangs
// in the sky never comes nearer as the player walks.
class SkyAnchor : public platform::Behaviour<SkyAnchor> {
 public:
  platform::Transform* follow = nullptr;
  platform::Vec3 offset;
  void LateUpdate() override;
};

}  // namespace scenes::carnival
