#pragma once
// The chasers' bodies are built from boxes, so their walk and attack are posed here from the
// body's animator: "Speed" at the walking value swings legs and arms, and each footfall fires
// `footfall` (the walk's animation event, bound to the footsteps' anim_footsteps); the trigger
// "attack" throws the arms forward once.
#include "platform/component.h"
#include "platform/ui.h"

namespace platform {
class Animator;
class Transform;
}  // namespace platform

namespace game {

class ChaserBodyMotion : public platform::Behaviour<ChaserBodyMotion> {
 public:
  platform::Animator* animator = nullptr;
  platform::Transform* leftLeg = nullptr;
  platform::Transform* rightLeg = nullptr;
  platform::Transform* leftArm = nullptr;
  platform::Transform* rightArm = nullptr;
  float stepsPerSecond = 2.2f;  // footfalls per second of the walk
  float swingDegrees = 30.0f;
  float attackSeconds = 0.6f;
  platform::Event footfall;

  void LateUpdate() override;

  int footfalls() const { return footfalls_; }
  bool attacking() const { return attackLeft_ > 0; }

 private:
  void Pose(float legSwing, float leftArmSwing, float rightArmSwing);
  float phase_ = 0;  // in footfalls: every whole number is a foot touching the ground
  float attackLeft_ = 0;
  int footfalls_ = 0;
};

}  // namespace game
