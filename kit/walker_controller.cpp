/*
 * Each physics step probes the ground, moves between grounded, rising and falling, eases the
 * horizontal velocity towards the input and hands the sum to the mover. Gravity, jumps and
 * landings change only the vertical speed, and the acceleration only the horizontal one. The probe
 * comes first because the state choice reads its result.
 */
#include "kit/walker_controller.h"

#include "kit/character_input.h"
#include "kit/ground_mover.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace kit {

using platform::Vec3;

namespace {

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep) {
  Vec3 delta = target - current;
  float d = delta.Magnitude();
  // A gap no larger than the step closes exactly, without overshoot: at 40 units per second
  // squared and a 0.02 s step, speed climbs from 0 by 0.8 at a time.
  if (d <= maxStep || d < 1e-6f) return target;
  return current + delta * (maxStep / d);
}

}  // namespace

void WalkerController::Awake() {
  mover_ = gameObject()->GetComponent<GroundMover>();
  if (!characterInput) characterInput = gameObject()->GetComponent<CharacterInput>();
}

Vec3 WalkerController::GetVelocity() const {
  return horizontal_ + transform()->up() * vertical_;
}

Vec3 WalkerController::WantedDirection() const {
  if (!characterInput) return {};
  float h = characterInput->GetHorizontalMovementInput();
  float v = characterInput->GetVerticalMovementInput();
  const platform::Transform* facing = cameraTransform ? cameraTransform : transform();
  Vec3 up = transform()->up();
  // Normalizing after the flattening keeps a camera tilted downwards from slowing the walk.
  Vec3 forward = platform::ProjectOnPlane(facing->forward(), up).Normalized();
  Vec3 right = platform::ProjectOnPlane(facing->right(), up).Normalized();
  Vec3 dir = right * h + forward * v;
  // A diagonal push is no faster than a straight one.
  if (dir.SqrMagnitude() > 1.0f) dir = dir.Normalized();
  return dir;
}

void WalkerController::FixedUpdate() {
  if (!mover_) return;
  const float dt = engine().time().fixedDeltaTime();

  mover_->CheckForGround();

  switch (state_) {
    case State::Grounded:
      if (!mover_->IsGrounded()) {
        state_ = State::Falling;
        vertical_ = 0;
      } else if (characterInput && characterInput->IsJumpKeyPressed() && jumpSpeed > 0) {
        OnJumpStart();
      }
      break;
    case State::Rising:
      // The ground probe is not consulted while rising, so ground still in reach just after
      // take-off cannot end the jump. With jumpSpeed 8 and gravity 20 this lasts about 0.4 s.
      vertical_ -= gravity * dt;
      if (vertical_ <= 0) state_ = State::Falling;
      break;
    case State::Falling:
      if (mover_->IsGrounded()) {
        OnLand();
      } else {
        vertical_ -= gravity * dt;
      }
      break;
  }

  Vec3 target = WantedDirection() * movementSpeed;
  // The state is read after the switch, so the step that starts a jump already uses the air
  // acceleration.
  float accel = state_ == State::Grounded ? groundAcceleration : airAcceleration;
  horizontal_ = MoveTowards(horizontal_, target, accel * dt);

  mover_->SetExtendedProbe(state_ == State::Grounded);
  mover_->SetVelocity(GetVelocity(), state_ == State::Grounded);
}

void WalkerController::OnJumpStart() {
  if (!FirstPerson && Tumbo) Tumbo->SetBool("Grounded", false);
  vertical_ = jumpSpeed;
  state_ = State::Rising;
  jumpStartTime_ = engine().time().time();
  ++jumps_;
  // Listeners run last and find the new state, speed and counter in place.
  onJump.Invoke();
}

void WalkerController::OnLand() {
  state_ = State::Grounded;
  vertical_ = 0;
  ++landings_;
  onLand.Invoke();
}

}  // namespace kit
