#pragma once
// The catch view's flight: once `gameover` is set, the camera rig leaves the player, takes the
// camera to its own origin and glides to `other_camera`'s pose (position and each angle eased
// along the shorter way), with the movement kit's camera steering switched off.
#include "platform/component.h"

namespace platform {
class Transform;
}

namespace game {

class GameOverTransition : public platform::Behaviour<GameOverTransition> {
 public:
  platform::Transform* other_camera = nullptr;  // the pose flown to
  float transitionSpeed = 1.0f;                 // fraction of the way per second
  platform::Transform* child_camera = nullptr;  // the camera inside the rig
  bool gameover = false;

  void Update() override;

 private:
  void TakeOverRig();
  int i = 0;
};

}  // namespace game
