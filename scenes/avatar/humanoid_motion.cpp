#include "scenes/avatar/humanoid_motion.h"

#include <algorithm>
#include <cmath>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/transform.h"

namespace scenes::avatar {

namespace {

using platform::Quat;
using platform::Vec3;
using State = HumanoidMotion::State;

constexpr float kTwoPi = 2.0f * platform::kPi;
// Below this the figure drifts rather than walks (the ground glue, a nudge).
constexpr float kMovingSpeed = 0.15f;
// The movement hooks write 0.2 for moving and 0.0 for standing.
constexpr float kSpeedParameterMoving = 0.1f;
constexpr float kCrouchDrop = 0.3f;  // how far the hips sink in a crouch
constexpr float kLandingDrop = 0.14f;
constexpr float kSettleSeconds = 0.22f;
constexpr float kSettleDistance = 0.1f;  // a foot further than this from under its hip steps back

// A turn about x that swings a limb hanging straight down forwards (+z) by `radians`, whichever
// way round the engine's angles go.
Quat Pitch(float radians) {
  static const float sign = (Quat::AngleAxis(10, Vec3::Right()) * Vec3{0, -1, 0}).z > 0 ? 1 : -1;
  return Quat::AngleAxis(sign * radians * platform::kRad2Deg, Vec3::Right());
}

// A turn about z that lifts a hanging limb out towards +x by `degrees`.
Quat RollOut(float degrees) {
  static const float sign = (Quat::AngleAxis(10, Vec3::Forward()) * Vec3{0, -1, 0}).x > 0 ? 1 : -1;
  return Quat::AngleAxis(sign * degrees, Vec3::Forward());
}

float Ease(float value, float target, float dt, float seconds) {
  // Three time constants in `seconds`: 95 % of the way.
  const float k = seconds > 0 ? 1.0f - std::exp(-dt * 3.0f / seconds) : 1.0f;
  return value + (target - value) * k;
}

Vec3 Ease(Vec3 value, Vec3 target, float dt, float seconds) {
  return {Ease(value.x, target.x, dt, seconds), Ease(value.y, target.y, dt, seconds),
          Ease(value.z, target.z, dt, seconds)};
}

float SmoothStep(float edge0, float edge1, float x) {
  const float t = platform::mathf::Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

float Frac(float x) {
  return x - std::floor(x);
}

}  // namespace

State HumanoidMotion::Classify(bool grounded, bool crouching, bool moving, float speed,
                               float runSpeed, float sinceLanding, float landingSeconds) {
  if (!grounded) return State::Airborne;
  if (sinceLanding < landingSeconds) return State::Landing;
  if (crouching) return moving ? State::CrouchWalk : State::Crouch;
  if (!moving) return State::Idle;
  return speed >= runSpeed ? State::Run : State::Walk;
}

platform::Transform* HumanoidMotion::figure() const {
  return rig.root && rig.root->parent() ? rig.root->parent() : rig.root;
}

Vec3 HumanoidMotion::ToGround(Vec3 p) const {
  const Vec3 world = figure()->TransformPoint(p);
  return ground ? ground->InverseTransformPoint(world) : world;
}

Vec3 HumanoidMotion::FromGround(Vec3 p) const {
  const Vec3 world = ground ? ground->TransformPoint(p) : p;
  return figure()->InverseTransformPoint(world);
}

Vec3 HumanoidMotion::RestFoot(int leg) const {
  return {(leg == 0 ? -1.0f : 1.0f) * rig.size.hipWidth, rig.size.ankleHeight, 0};
}

Vec3 HumanoidMotion::FootPosition(int leg) const {
  return rig.legs[leg].foot ? rig.legs[leg].foot->position() : Vec3{};
}

void HumanoidMotion::Plant(int leg) {
  LegState& l = legs_[leg];
  l.target.y = rig.size.ankleHeight;
  l.anchor = ToGround(l.target);
  l.planted = true;
  l.settle = -1;
}

void HumanoidMotion::Start() {
  if (!rig.root) return;
  hipY_ = rig.size.hipHeight;
  for (int i = 0; i < 2; ++i) {
    legs_[i].target = RestFoot(i);
    Plant(i);
  }
  lastPosition_ = figure()->position();
  hasLast_ = true;
}

void HumanoidMotion::UpdateLegs(float dt, Vec3 dir, bool moving, bool grounded) {
  const HumanoidProportions& size = rig.size;
  for (int i = 0; i < 2; ++i) {
    LegState& l = legs_[i];
    if (!l.planted) continue;
    l.target = FromGround(l.anchor);
    // The figure was put somewhere else (a respawn, a test's seam): no leg reaches back there,
    // the foot is simply under its hip again.
    if (platform::Distance(l.target, RestFoot(i)) > 2.0f * size.legLength()) {
      l.target = RestFoot(i);
      Plant(i);
    }
  }

  if (!grounded) {
    // Rising the knees come up; falling the legs reach for the ground again.
    const float reach = rising_ ? 0.55f : 0.8f;
    for (int i = 0; i < 2; ++i) {
      LegState& l = legs_[i];
      l.planted = false;
      l.settle = -1;
      const Vec3 tuck =
          RestFoot(i) + Vec3{0, size.hipHeight - size.ankleHeight - size.legLength() * reach,
                             i == 0 ? 0.14f : -0.04f};
      l.target = Ease(l.target, tuck, dt, blendSeconds);
    }
    return;
  }

  if (moving) {
    // The stride: long and quick at a run, with both feet in the air between steps; at a walk
    // each foot spends more than half the cycle on the ground.
    const float runWeight = SmoothStep(runSpeed - 1.0f, runSpeed + 1.0f, speed_);
    const float duty = platform::mathf::Lerp(0.6f, 0.24f, runWeight);
    const float step = std::min(0.3f / duty, 0.15f + 0.26f * speed_);
    const float half = step * duty;  // how far ahead of the hip a foot is set down
    phase_ += speed_ / (2.0f * step) * dt;
    const float lift = 0.07f + 0.08f * runWeight - 0.03f * crouch_;
    for (int i = 0; i < 2; ++i) {
      LegState& l = legs_[i];
      const float p = Frac(phase_ + 0.5f * float(i));
      const bool stance = p < duty;
      if (stance && !l.planted) Plant(i);
      if (!stance && l.planted) {
        l.planted = false;
        l.swingFrom = l.target;
      }
      l.settle = -1;
      if (!stance) {
        const float u = (p - duty) / (1.0f - duty);
        const float s = SmoothStep(0, 1, u);
        const Vec3 land = RestFoot(i) + Vec3{0, 0, dir.z * half};
        l.target = platform::mathf::Lerp(l.swingFrom, land, s);
        l.target.y = platform::mathf::Lerp(l.swingFrom.y, size.ankleHeight, s) +
                     lift * std::sin(platform::kPi * u);
      }
    }
    return;
  }

  // Standing: a foot still in the air comes down under its hip; a foot left far from there
  // steps back, one at a time.
  for (int i = 0; i < 2; ++i) {
    LegState& l = legs_[i];
    if (!l.planted && l.settle < 0) {
      l.settle = 0;
      l.swingFrom = l.target;
      l.swingTo = RestFoot(i);
    }
  }
  if (legs_[0].planted && legs_[1].planted) {
    int far = -1;
    float worst = kSettleDistance;
    for (int i = 0; i < 2; ++i) {
      const Vec3 d = legs_[i].target - RestFoot(i);
      const float off = std::sqrt(d.x * d.x + d.z * d.z);
      if (off > worst) {
        worst = off;
        far = i;
      }
    }
    if (far >= 0) {
      LegState& l = legs_[far];
      l.planted = false;
      l.settle = 0;
      l.swingFrom = l.target;
      l.swingTo = RestFoot(far);
    }
  }
  for (int i = 0; i < 2; ++i) {
    LegState& l = legs_[i];
    if (l.settle < 0) continue;
    l.settle = std::min(1.0f, l.settle + dt / kSettleSeconds);
    const float s = SmoothStep(0, 1, l.settle);
    l.target = platform::mathf::Lerp(l.swingFrom, l.swingTo, s);
    l.target.y += 0.05f * std::sin(platform::kPi * l.settle);
    if (l.settle >= 1.0f) Plant(i);
  }
  // The next walk starts with the stride where the feet are: the one behind lifts first.
  const bool leftBehind = legs_[0].target.z < legs_[1].target.z;
  phase_ = leftBehind ? 0.6f : 0.1f;
}

void HumanoidMotion::SolveLeg(int leg, float hipY) {
  const HumanoidProportions& size = rig.size;
  const HumanoidRig::Leg& joints = rig.legs[leg];
  if (!joints.thigh || !joints.shin || !joints.foot) return;
  const Vec3 hip{RestFoot(leg).x, hipY, 0};
  const Vec3 d = legs_[leg].target - hip;
  // The leg's plane swings out about the forward axis to take in a foot set down to the side
  // (while the figure turns), then the knee bends in that plane.
  const float roll = std::atan2(d.x, -d.y);
  const float dy = -std::sqrt(d.x * d.x + d.y * d.y), dz = d.z;
  const float l1 = size.thigh, l2 = size.shin;
  const float len =
      platform::mathf::Clamp(std::sqrt(dy * dy + dz * dz), 0.05f, (l1 + l2) * 0.9999f);
  const float toward = std::atan2(dz, -dy);
  const float atHip =
      std::acos(platform::mathf::Clamp((l1 * l1 + len * len - l2 * l2) / (2 * l1 * len), -1, 1));
  const float atAnkle =
      std::acos(platform::mathf::Clamp((l2 * l2 + len * len - l1 * l1) / (2 * l2 * len), -1, 1));
  const float thigh = toward + atHip;  // the knee bends forwards
  const float shin = toward - atAnkle;
  const Quat out = RollOut(roll * platform::kRad2Deg);
  joints.thigh->SetLocalRotation(out * Pitch(thigh));
  joints.shin->SetLocalRotation(Pitch(shin - thigh));
  joints.foot->SetLocalRotation(Pitch(-shin) * out.Inverse());
}

void HumanoidMotion::PoseUpperBody() {
  const float breath = std::sin(kTwoPi * clock_ / 3.4f) * (1.0f - gait_);
  const float sway = std::sin(kTwoPi * clock_ / 5.3f) * (1.0f - gait_) * (1.0f - crouch_);
  // The knees give on a landing and come back: 0, up to 1, back to 0 over its time.
  const float landing = squash_ > 0 ? std::sin(platform::kPi * (1.0f - squash_)) : 0.0f;
  const float lean =
      (3.0f * gait_ + 9.0f * run_ + 18.0f * crouch_ + 4.0f * air_ + 10.0f * landing) *
      platform::kDeg2Rad;
  const float twist = 7.0f * gait_ * std::sin(kTwoPi * phase_);
  if (rig.chest) {
    rig.chest->SetLocalPosition({0, 0.006f * breath, 0});
    rig.chest->SetLocalRotation(Quat::AngleAxis(twist, Vec3::Up()) * RollOut(1.2f * sway) *
                                Pitch(-lean - 0.02f * breath));
  }
  if (rig.head) {
    const float yaw = look_ * 55.0f * std::sin(kTwoPi * clock_ / 6.0f);
    rig.head->SetLocalRotation(Quat::AngleAxis(yaw - 0.6f * twist, Vec3::Up()) *
                               Pitch(0.6f * lean + 0.03f * breath));
  }
  const float stride = 0.3f;  // a foot this far ahead swings the arm fully back
  for (int i = 0; i < 2; ++i) {
    const HumanoidRig::Arm& arm = rig.arms[i];
    if (!arm.upper || !arm.fore) continue;
    const float legForward = platform::mathf::Clamp(legs_[i].target.z / stride, -1, 1);
    const float amplitude = (22.0f + 28.0f * run_) * gait_;
    const float swing = -legForward * amplitude + 18.0f * crouch_ +
                        (rising_ ? 70.0f : 35.0f) * air_ + 15.0f * landing;
    const float out = 4.0f * gait_ + 30.0f * air_ + 0.5f * breath;
    const float elbow = 12.0f + 65.0f * run_ * gait_ + 30.0f * crouch_ + 20.0f * air_;
    arm.upper->SetLocalRotation(RollOut(i == 0 ? -out : out) *
                                Pitch((swing + lean * platform::kRad2Deg) * platform::kDeg2Rad));
    arm.fore->SetLocalRotation(Pitch(elbow * platform::kDeg2Rad));
  }
}

void HumanoidMotion::LateUpdate() {
  if (!rig.root) return;
  const float dt = engine().time().deltaTime();
  platform::Transform* f = figure();

  Vec3 v;
  if (velocity) {
    v = velocity();
  } else if (hasLast_ && dt > 0) {
    v = (f->position() - lastPosition_) / dt;
  }
  lastPosition_ = f->position();
  hasLast_ = true;
  const Vec3 up = f->up();
  const Vec3 horizontal = v - up * Dot(v, up);
  rising_ = Dot(v, up) > 0.5f;
  speed_ = horizontal.Magnitude();

  const bool grounded =
      !animator || !animator->HasParameter("Grounded") || animator->GetBool("Grounded");
  const bool crouching = animator && animator->GetBool("crouching");
  const bool speedSaysMoving = !animator || !animator->HasParameter("Speed") ||
                               animator->GetFloat("Speed") >= kSpeedParameterMoving;
  const bool moving = grounded && speedSaysMoving && speed_ > kMovingSpeed;

  if (grounded && !wasGrounded_) {
    sinceLanding_ = 0;
    squash_ = 1;
    for (int i = 0; i < 2; ++i) Plant(i);
  }
  wasGrounded_ = grounded;
  state_ = Classify(grounded, crouching, moving, speed_, runSpeed, sinceLanding_, landingSeconds);
  sinceLanding_ += dt;
  idleFor_ = state_ == State::Idle ? idleFor_ + dt : 0;
  clock_ += dt;

  Vec3 dir = f->InverseTransformDirection(horizontal);
  dir.y = 0;
  dir = dir.Magnitude() > 1e-3f ? dir.Normalized() : Vec3::Forward();

  crouch_ = Ease(crouch_, crouching ? 1.0f : 0.0f, dt, blendSeconds);
  gait_ = Ease(gait_, moving ? 1.0f : 0.0f, dt, blendSeconds);
  run_ = Ease(run_, moving ? SmoothStep(runSpeed - 0.75f, runSpeed + 0.75f, speed_) : 0.0f, dt,
              blendSeconds);
  air_ = Ease(air_, grounded ? 0.0f : 1.0f, dt, blendSeconds);
  look_ = Ease(look_, lookAround && idleFor_ > 1.5f ? 1.0f : 0.0f, dt, 0.6f);
  squash_ = std::max(0.0f, squash_ - dt / landingSeconds);

  UpdateLegs(dt, dir, moving, grounded);

  // The hips: lower for a crouch, a run and a landing, and never higher than a planted foot
  // can reach.
  const HumanoidProportions& size = rig.size;
  const float rest = size.hipHeight - 0.01f;
  const float landing = kLandingDrop * (squash_ > 0 ? std::sin(platform::kPi * (1 - squash_)) : 0);
  float hipY = rest - kCrouchDrop * crouch_ - 0.05f * run_ - landing;
  const float reach = size.legLength() * 0.995f;
  for (int i = 0; i < 2; ++i) {
    const LegState& l = legs_[i];
    if (!l.planted) continue;
    const float dx = l.target.x - RestFoot(i).x;
    const float flat = std::min(std::sqrt(l.target.z * l.target.z + dx * dx), reach * 0.95f);
    hipY = std::min(hipY, l.target.y + std::sqrt(reach * reach - flat * flat));
  }
  hipY = std::max(hipY, rest - kCrouchDrop - 0.25f);
  hipY_ = hipY;
  rig.root->SetLocalPosition({0, hipY - size.hipHeight, 0});
  for (int i = 0; i < 2; ++i) SolveLeg(i, hipY);
  PoseUpperBody();
}

}  // namespace scenes::avatar
