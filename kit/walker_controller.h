#pragma once
// The walker: turns the character input on its object into movement with momentum. It runs the
// physics step of the player in a fixed order, so nothing depends on the order components were
// added in: first the mover's ground probe, then the walker's decisions (jump, land, fall,
// momentum), then the mover's velocity write, all inside the walker's FixedUpdate.
//
// Movement is relative to cameraTransform's facing, flattened onto the ground plane: pushing
// the joystick forward walks where the camera looks.
//
// Settings (level designer's list), with defaults:
// - movementSpeed = 5: top walking speed, world units per second (crouching writes 2 and 5,
//   the catch writes 0).
// - jumpSpeed = 8: upward speed at the start of a jump (the catch writes 0: no jump starts).
// - gravity = 20: downward acceleration while airborne, units per second squared.
// - groundAcceleration = 40: how fast the walking speed follows the joystick on the ground.
// - airAcceleration = 8: the same in the air, lower: little control once off the ground.
// - cameraTransform = none: whose facing "forward" means; none means this object's own.
// - characterInput = none: the input read every step; none means the one on this object.
// - FirstPerson = false: true in the first-person level; then Tumbo is never written.
// - Tumbo = none: the avatar's animator; a jump start sets its bool "Grounded" to false.
//
// Events: onJump when a jump starts, onLand when the feet touch ground after being airborne.
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace platform {
class Animator;
class Transform;
}  // namespace platform

namespace kit {

class CharacterInput;
class GroundMover;

class WalkerController : public platform::Behaviour<WalkerController> {
 public:
  float movementSpeed = 5.0f;
  float jumpSpeed = 8.0f;
  float gravity = 20.0f;
  float groundAcceleration = 40.0f;
  float airAcceleration = 8.0f;
  platform::Transform* cameraTransform = nullptr;
  CharacterInput* characterInput = nullptr;
  bool FirstPerson = false;
  platform::Animator* Tumbo = nullptr;

  platform::Event onJump;
  platform::Event onLand;

  enum class State { Grounded, Rising, Falling };

  void Awake() override;
  void FixedUpdate() override;

  // The movement the walker asked for in the last step (without the mover's ground glue): what
  // the audio control and the avatar read.
  platform::Vec3 GetVelocity() const;
  State state() const { return state_; }
  bool IsGrounded() const { return state_ == State::Grounded; }
  // Counters that listeners polling once a frame compare, so that nothing is missed when a
  // jump and a landing fall into the same frame.
  int jumpCount() const { return jumps_; }
  int landCount() const { return landings_; }
  double lastJumpTime() const { return jumpStartTime_; }

 private:
  platform::Vec3 WantedDirection() const;
  void OnJumpStart();
  void OnLand();

  GroundMover* mover_ = nullptr;
  State state_ = State::Grounded;
  platform::Vec3 horizontal_;
  float vertical_ = 0;
  int jumps_ = 0;
  int landings_ = 0;
  double jumpStartTime_ = -1;
};

}  // namespace kit
