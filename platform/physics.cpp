/*
 * Carries edits of colliders and bodies to the scene's physics world, and passes ray casts to it.
 * A setter bumps the component's own version, then a per-scene counter, then notifies the world if
 * there is one.
 */
#include "platform/physics.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics_backend.h"
#include "platform/scene.h"

namespace platform {

Rigidbody* Collider::attachedRigidbody() const {
  const unsigned long long now = engine().structureVersion();
  // A null result is cached too; the initial ~0 forces a search on the first call.
  if (bodyFoundAt_ != now) {
    body_ = gameObject()->GetComponentInParent<Rigidbody>();
    bodyFoundAt_ = now;
  }
  return body_;
}

void Collider::Changed() {
  ++version_;
  GameObject* g = gameObject();
  // Without an object there is no scene to tell, but the version has already moved.
  if (!g) return;
  ++g->scene()->changes_.colliders;
  if (PhysicsWorld* world = g->scene()->physics()) world->Changed(this);
}

void Rigidbody::Changed() {
  ++version_;
  GameObject* g = gameObject();
  if (!g) return;
  ++g->scene()->changes_.bodies;
  if (PhysicsWorld* world = g->scene()->physics()) world->Changed(this);
}

void Rigidbody::VelocityChanged() {
  ++velocityVersion_;
  GameObject* g = gameObject();
  if (!g) return;
  ++g->scene()->changes_.velocities;
  if (PhysicsWorld* world = g->scene()->physics()) world->Changed(this);
}

GameObject* RaycastHit::gameObject() const {
  return collider ? collider->gameObject() : nullptr;
}

namespace physics {

bool Raycast(const Scene& scene, const Ray& ray, RaycastHit* hit, float maxDistance,
             LayerMask mask) {
  PhysicsWorld* world = scene.physics();
  if (!world) return false;
  RaycastHit local;
  // The world is handed a real hit record even when the caller passes null.
  return world->Raycast(ray, maxDistance, mask, hit ? hit : &local);
}

bool Raycast(const Scene& scene, Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance,
             LayerMask mask) {
  // Normalizing keeps maxDistance in world units; a direction of length 1e-5 or less becomes zero.
  return Raycast(scene, Ray{origin, direction.Normalized()}, hit, maxDistance, mask);
}

}  // namespace physics
}  // namespace platform
