/*
 * Probes for ground with a single ray and turns the result into a velocity that brings the feet
 * onto it. CheckForGround stores the state, distance and normal that SetVelocity and the getters
 * use, so a step that sets velocity first would act on the previous probe.
 */
#include "kit/ground_mover.h"

#include <cmath>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace kit {

using platform::Vec3;

void GroundMover::Awake() {
  if (auto* body = gameObject()->GetComponent<platform::Rigidbody>()) {
    body->SetUseGravity(false);
    body->SetConstraints({true, true, true});
  }
}

platform::LayerMask GroundMover::ProbeMask() const {
  const int own = gameObject()->layer;
  return groundLayers & ~(platform::LayerMask{1} << own);
}

void GroundMover::CheckForGround() {
  Vec3 up = transform()->up();
  Vec3 feet = transform()->position();
  Vec3 origin = feet;
  if (auto* capsule = gameObject()->GetComponent<platform::CapsuleCollider>())
    origin = transform()->TransformPoint(capsule->center());
  // The origin lies above the feet along up; cast from there through them.
  float above = Dot(origin - feet, up);
  float reach = above + (extended_ ? stepDownDistance : groundTolerance);

  grounded_ = false;
  platform::RaycastHit hit;
  if (reach > 0 && platform::physics::Raycast(scene(), origin, -up, &hit, reach, ProbeMask())) {
    float cosLimit = std::cos(slopeLimit * platform::kDeg2Rad);
    groundDistance_ = hit.distance - above;
    groundNormal_ = hit.normal;
    // Ground that is too steep still leaves its distance and normal behind; the small slack keeps
    // rounding from rejecting a slope exactly at the limit.
    grounded_ = Dot(hit.normal, up) >= cosLimit - 1e-4f;
  } else {
    groundDistance_ = reach;
    groundNormal_ = up;
  }

  if (!FirstPerson && Tumbo) Tumbo->SetBool("Grounded", grounded_);
}

void GroundMover::SetVelocity(Vec3 velocity, bool stickToGround) {
  auto* body = gameObject()->GetComponent<platform::Rigidbody>();
  if (!body) return;
  if (stickToGround && grounded_) {
    Vec3 up = transform()->up();
    // Whatever the walker asked along up is replaced by the correction to the ground.
    velocity -= up * Dot(velocity, up);
    // Feet 0.1 above the ground with a 0.02 second step get -5 along up, closing the gap in that
    // step; sunken feet are pushed up the same way.
    velocity += up * (-groundDistance_ / engine().time().fixedDeltaTime());
  }
  body->SetVelocity(velocity);
}

}  // namespace kit
