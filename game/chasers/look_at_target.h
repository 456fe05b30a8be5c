#pragma once
// The first-person catch view: the camera rig backs away from the chaser while turning to face
// it level, then (second phase) sinks towards the ground and looks straight at it, as if the
// player had fallen to his knees.
#include "platform/component.h"

namespace platform {
class Transform;
}

namespace game {

class LookAtTarget : public platform::Behaviour<LookAtTarget> {
 public:
  bool ok = false;                       // turning towards the target is on
  bool ok2 = false;                      // the sinking phase
  platform::Transform* Tumbo = nullptr;  // the point the camera turns to

  void Update() override;

 private:
  void RotateTowards(platform::Transform* target);
};

}  // namespace game
