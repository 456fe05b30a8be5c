#pragma once
// The physics backend's side of the physics components: what a world reads to mirror a scene
// without looking over every component each step, and how it writes simulated state back.
// Only backends include this; game code sees platform/physics.h.
//
// The counters belong to one scene: a world compares them with what it saw at its last
// mirroring, and a change in another scene (or another engine in the same process) never
// makes it look again.
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace platform {

// One simulation world per scene.
class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;
  // Nearest hit of colliders on layers in `mask` within maxDistance; triggers are hit too.
  virtual bool Raycast(const Ray& ray, float maxDistance, LayerMask mask, RaycastHit* hit) = 0;
  // A sphere swept along the ray; for ground probes.
  virtual bool SphereCast(const Ray& ray, float radius, float maxDistance, LayerMask mask,
                          RaycastHit* hit) = 0;
  // One fixed step: read kinematic and static poses, simulate, write dynamic poses back, then
  // send trigger stay and leave events.
  virtual void Step(float dt) = 0;
  // A component of this scene is about to be freed, or to leave for another scene with its
  // object; drop whatever mirrors it (and its trigger contacts, without events).
  virtual void Forget(Component* /*component*/) {}
  // One of this scene's colliders changed (shape, trigger, enabled), or one of its bodies (mode,
  // enabled, a velocity the game set): the next mirroring looks at it alone, not at them all.
  virtual void Changed(Collider* /*collider*/) {}
  virtual void Changed(Rigidbody* /*body*/) {}
};

class PhysicsBackend {
 public:
  // Bumped whenever a collider or a body came into the scene (new or copied) or objects moved
  // in or out of it: only then must a world search the scene's components for new ones.
  static unsigned long long Population(const Scene& s) { return s.changes_.physicsPopulation; }
  // Bumped by every change of any collider of the scene (shape, trigger, enabled).
  static unsigned long long ColliderChanges(const Scene& s) { return s.changes_.colliders; }
  // Bumped by every change of any body of the scene (mode, enabled).
  static unsigned long long BodyChanges(const Scene& s) { return s.changes_.bodies; }
  // Bumped by every velocity the game set on a body of the scene.
  static unsigned long long VelocityChanges(const Scene& s) { return s.changes_.velocities; }
  // Bumped by any change of any transform of the scene.
  static unsigned long long TransformChanges(const Scene& s) { return s.changes_.transforms; }
  // The scene's transform count at this transform's own last change.
  static unsigned long long ChangedAt(const Transform& t) { return t.changedAt_; }
  // The transforms whose world pose changed since the last take, each once, and no more listed.
  // Each is listed again on its next change once its world pose was read (WorldMatrix) since.
  static void TakeMoved(Scene& s, std::vector<Transform*>* out) {
    out->clear();
    out->swap(s.moved_);
    for (Transform* t : *out) t->listedMoved_ = false;
  }

  // Bumped on every change of the one component the world must mirror.
  static unsigned long long Version(const Collider& c) { return c.version_; }
  static unsigned long long Version(const Rigidbody& b) { return b.version_; }
  static unsigned long long VelocityVersion(const Rigidbody& b) { return b.velocityVersion_; }

  // Mirrors the simulated velocities without counting as a request from the game.
  static void WriteBackVelocity(Rigidbody& b, Vec3 velocity, Vec3 angularVelocity) {
    b.velocity_ = velocity;
    b.angularVelocity_ = angularVelocity;
  }
};

}  // namespace platform
