#include "game/chasers/chaser_body_motion.h"

#include <cmath>
#include <string>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/transform.h"

namespace game {

namespace {
const std::string kSpeed = "Speed";
const std::string kAttack = "attack";
// "Speed" 0.2 is the walk, 0.0 the idle; anything from halfway up walks.
constexpr float kWalkThreshold = 0.1f;
constexpr float kAttackArmDegrees = -80.0f;

void Swing(platform::Transform* limb, float degrees) {
  if (limb) limb->SetLocalRotation(platform::Quat::Euler(degrees, 0, 0));
}
}  // namespace

void ChaserBodyMotion::LateUpdate() {
  if (!animator) return;
  float dt = engine().time().deltaTime();
  if (animator->ConsumeTrigger(kAttack)) attackLeft_ = attackSeconds;
  if (attackLeft_ > 0) {
    attackLeft_ -= dt;
    Pose(0, kAttackArmDegrees, kAttackArmDegrees);
    return;
  }
  if (animator->GetFloat(kSpeed) < kWalkThreshold) {
    phase_ = std::floor(phase_);  // the next walk starts on a planted foot
    Pose(0, 0, 0);
    return;
  }
  float before = phase_;
  phase_ += dt * stepsPerSecond;
  if (std::floor(phase_) > std::floor(before)) {
    ++footfalls_;
    footfall.Invoke();
  }
  float swing = std::sin(phase_ * platform::kPi) * swingDegrees;
  Pose(swing, -swing, swing);  // arms swing against their own side's leg
}

void ChaserBodyMotion::Pose(float legSwing, float leftArmSwing, float rightArmSwing) {
  Swing(leftLeg, legSwing);
  Swing(rightLeg, -legSwing);
  Swing(leftArm, leftArmSwing);
  Swing(rightArm, rightArmSwing);
}

}  // namespace game
