#pragma once
// The animator controller of the rigid-part figures (the avatar, the officer): every frame it
// picks a state from the animator's parameters and the figure's velocity, and poses the joints.
//
// - "Grounded" false (a jump or a fall) is Airborne; the first moments back on the ground are
//   Landing. Without the parameter the figure counts as standing on the ground.
// - "crouching" true is Crouch, or CrouchWalk while moving.
// - Moving means the horizontal velocity is above a slow drift and "Speed" (where the animator
//   has it) says so: the movement hooks write 0.2 or 0.0 and nothing in between, so Walk and Run
//   are told apart by the velocity, Run from `runSpeed` on.
//
// The legs are placed, not swung: each foot is set down where the stride brings it and stays on
// that spot of the world while it bears the weight, the knees bending to reach it (two-bone
// reach in the leg's plane); the stride and the cadence follow the ground speed, and the hips
// sink as far as a planted foot needs. Everything else (the hips' height for a crouch, the lean,
// the arms, the tuck in the air) eases towards its state's pose in about `blendSeconds`.
#include <functional>

#include "platform/component.h"
#include "platform/math.h"
#include "scenes/avatar/humanoid_rig.h"

namespace platform {
class Animator;
}

namespace scenes::avatar {

class HumanoidMotion : public platform::Behaviour<HumanoidMotion> {
 public:
  enum class State { Idle, Walk, Run, Crouch, CrouchWalk, Airborne, Landing };

  HumanoidRig rig;
  platform::Animator* animator = nullptr;
  // The figure's velocity in the world; none: how far the figure's parent moved since the last
  // frame.
  std::function<platform::Vec3()> velocity;
  float runSpeed = 3.0f;        // world units per second from which a walk is a run
  float blendSeconds = 0.15f;   // how long a change of state takes to settle
  float landingSeconds = 0.3f;  // how long a landing shows
  bool lookAround = false;      // standing still a while, the head turns slowly left and right
  // What a planted foot stands on: none is the world; a turning stand (the colour screen's)
  // carries the feet round with it.
  platform::Transform* ground = nullptr;

  // The state the parameters ask for (exposed for the table of cases).
  static State Classify(bool grounded, bool crouching, bool moving, float speed, float runSpeed,
                        float sinceLanding, float landingSeconds);

  void Start() override;
  void LateUpdate() override;

  State state() const { return state_; }
  // A planted foot bears weight and stays where it was set down.
  bool FootPlanted(int leg) const { return legs_[leg].planted; }
  platform::Vec3 FootPosition(int leg) const;
  float crouchAmount() const { return crouch_; }
  float horizontalSpeed() const { return speed_; }

 private:
  struct LegState {
    bool planted = true;
    platform::Vec3 anchor;     // where a planted foot stands, world
    platform::Vec3 target;     // the ankle, in the figure's parent space
    platform::Vec3 swingFrom;  // where a swing started, parent space
    platform::Vec3 swingTo;    // where a settling step goes
    float settle = -1;         // progress of a step while standing, or -1
  };

  platform::Transform* figure() const;
  platform::Vec3 ToGround(platform::Vec3 figurePoint) const;
  platform::Vec3 FromGround(platform::Vec3 groundPoint) const;
  platform::Vec3 RestFoot(int leg) const;
  void Plant(int leg);
  void UpdateLegs(float dt, platform::Vec3 dirLocal, bool moving, bool grounded);
  void SolveLeg(int leg, float hipY);
  void PoseUpperBody();

  State state_ = State::Idle;
  LegState legs_[2];
  platform::Vec3 lastPosition_;
  bool hasLast_ = false;
  bool wasGrounded_ = true;
  bool rising_ = false;  // going up in a jump (the knees tuck), not falling (the legs reach)
  float sinceLanding_ = 100;
  float idleFor_ = 0;
  float phase_ = 0;  // the stride, in cycles: each leg steps once a cycle
  float speed_ = 0;
  float clock_ = 0;
  // Eased pose weights.
  float crouch_ = 0, gait_ = 0, run_ = 0, air_ = 0, look_ = 0;
  float squash_ = 0;
  float hipY_ = 0;
};

}  // namespace scenes::avatar
