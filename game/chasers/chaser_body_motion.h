#pragma once
// The chasers' bodies are built from boxes, so their walk and attack are posed here from the
// body's animator: "Speed" at the walking value swings legs and arms, and each footfall fires
// `footfall` (the walk's animation event, bound to the footsteps' anim_footsteps); the trigger
// "attack" throws the arms forward at once (it is a strike). The walk fades in and out over
// blendSeconds instead of snapping, and after the attack the body settles into the catch pose
// (arms reaching out high, feet apart) and holds it until it walks again.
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
  float blendSeconds = 0.15f;
  platform::Event footfall;

  void LateUpdate() override;

  int footfalls() const { return footfalls_; }
  bool attacking() const { return attackLeft_ > 0; }
  // 0..1: how far the body has settled into the catch pose.
  float catchWeight() const { return catch_; }

 private:
  void Pose(float legSwing, float legSpread, float leftArmSwing, float rightArmSwing);
  float phase_ = 0;  // in footfalls: every whole number is a foot touching the ground
  float attackLeft_ = 0;
  int footfalls_ = 0;
  float walk_ = 0;       // the walk's weight, 0..1
  float swing_ = 0;      // the walk's swing last frame, held while it fades out
  float catch_ = 0;      // the catch pose's weight, 0..1
  bool caught_ = false;  // an attack was made: the catch pose follows it
};

}  // namespace game
