#pragma once
// The ground-probing mover: the body half of the walker. Each physics step the walker first asks
// it to probe for ground (CheckForGround), then hands it the velocity it wants (SetVelocity).
// The mover keeps the feet (this object's origin) on the ground, so the capsule floats above it
// by the gap between the origin and the capsule's bottom: that gap is the step the player can
// walk up, and the glue that keeps the player on downward slopes and steps instead of skipping.
//
// The capsule collider and rigid body are the ones on this object. The capsule may change shape
// at any time (crouching); every probe reads its current centre.
//
// Settings (level designer's list), with defaults:
// - groundLayers = every layer but "ignore ray casts": what counts as ground; this object's own
//   layer is always left out, so the probe never finds the player's own capsule.
// - stepDownDistance = 0.3: how far below the feet the probe still finds ground while grounded
//   (walking down a step or a slope stays grounded).
// - groundTolerance = 0.05: how far below the feet the probe finds ground while airborne.
// - slopeLimit = 60: steepest ground, in degrees, that still counts as ground.
// - FirstPerson = false: true in the first-person level; then Tumbo is never written.
// - Tumbo = none: the avatar's animator; its bool "Grounded" follows every probe.
#include "platform/math.h"
#include "platform/physics.h"

namespace platform {
class Animator;
class CapsuleCollider;
class Rigidbody;
}  // namespace platform

namespace kit {

class GroundMover : public platform::Behaviour<GroundMover> {
 public:
  platform::LayerMask groundLayers = platform::kDefaultRaycastLayers;
  float stepDownDistance = 0.3f;
  float groundTolerance = 0.05f;
  float slopeLimit = 60.0f;
  bool FirstPerson = false;
  platform::Animator* Tumbo = nullptr;

  // The body is the walker's to move: no engine gravity, no tipping over.
  void Awake() override;

  // Casts down from the capsule's centre and decides whether the feet are on ground.
  void CheckForGround();
  // The walker's wanted velocity; while sticking, the mover adds what brings the feet back
  // onto the probed ground within one step.
  void SetVelocity(platform::Vec3 velocity, bool stickToGround);
  // While grounded the probe reaches stepDownDistance below the feet; off (jumping, falling)
  // it reaches only groundTolerance.
  void SetExtendedProbe(bool on) { extended_ = on; }

  bool IsGrounded() const { return grounded_; }
  platform::Vec3 GroundNormal() const { return groundNormal_; }
  // Height of the feet above the probed ground (negative when sunk into it).
  float GroundDistance() const { return groundDistance_; }

 private:
  platform::LayerMask ProbeMask() const;

  bool grounded_ = false;
  bool extended_ = true;
  float groundDistance_ = 0;
  platform::Vec3 groundNormal_ = platform::Vec3::Up();
};

}  // namespace kit
