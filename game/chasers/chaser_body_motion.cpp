#include "game/chasers/chaser_body_motion.h"

#include <cmath>
#include <string>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/transform.h"

namespace game {

namespace {
const std::string kSpeedParameter = "Speed";
const std::string kAttackParameter = "attack";
// "Speed" 0.2 is the walk, 0.0 the idle; anything from halfway up walks.
constexpr float kWalkThreshold = 0.1f;
constexpr float kAttackArmDegrees = -80.0f;

constexpr float kCatchArmDegrees = -115.0f;
constexpr float kCatchSpreadDegrees = 9.0f;

void Swing(platform::Transform* limb, float degrees, float spread = 0) {
  if (limb)
    limb->SetLocalRotation(platform::Quat::Euler(0, 0, spread) *
                           platform::Quat::Euler(degrees, 0, 0));
}

float Smooth(float t) {
  return t * t * (3 - 2 * t);
}
}  // namespace

void ChaserBodyMotion::LateUpdate() {
  if (!animator) return;
  float dt = engine().time().deltaTime();
  const float step = blendSeconds > 0 ? dt / blendSeconds : 1.0f;
  if (animator->ConsumeTrigger(kAttackParameter)) {
    attackLeft_ = attackSeconds;
    caught_ = true;
  }
  const bool walking = animator->GetFloat(kSpeedParameter) >= kWalkThreshold;
  if (walking) caught_ = false;  // let go: the hunt goes on
  if (attackLeft_ > 0) {
    // The strike itself is sudden: the arms are thrown at once.
    attackLeft_ -= dt;
    walk_ = 0;
    Pose(0, 0, kAttackArmDegrees, kAttackArmDegrees);
    return;
  }
  catch_ = platform::mathf::Approach(catch_, caught_ ? 1.0f : 0.0f, step * 0.75f);
  walk_ = platform::mathf::Approach(walk_, walking ? 1.0f : 0.0f, step);
  if (!walking) {
    phase_ = std::floor(phase_);  // the next walk starts on a planted foot
  } else {
    float before = phase_;
    phase_ += dt * stepsPerSecond;
    if (std::floor(phase_) > std::floor(before)) {
      ++footfalls_;
      footfall.Invoke();
    }
    swing_ = std::sin(phase_ * platform::kPi) * swingDegrees;
  }
  const float w = Smooth(walk_), c = Smooth(catch_);
  const float swing = swing_ * w;
  // Out of the attack the arms come down into the catch, reaching for the caught player.
  const float arm = c * kCatchArmDegrees;
  // Arms swing against their own side's leg.
  Pose(swing * (1 - c), c * kCatchSpreadDegrees, -swing * (1 - c) + arm, swing * (1 - c) + arm);
}

void ChaserBodyMotion::Pose(float legSwing, float legSpread, float leftArmSwing,
                            float rightArmSwing) {
  Swing(leftLeg, legSwing, -legSpread);
  Swing(rightLeg, -legSwing, legSpread);
  Swing(leftArm, leftArmSwing, -legSpread);
  Swing(rightArm, rightArmSwing, legSpread);
}

}  // namespace game
