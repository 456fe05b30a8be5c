#pragma once
// The scene's physics on Bullet: one btDiscreteDynamicsWorld per scene, mirroring the scene's
// colliders and rigid bodies before each step and before a cast when anything changed (a cast
// with nothing changed costs the cast alone).
//
// Supports:
// - box, sphere, upright capsule and triangle-mesh colliders, sized by their object's lossy
//   scale, with a centre offset; enable, trigger, and their object's active state;
// - rigid bodies: mass, kinematic (follows its transform and pushes or carries dynamic bodies),
//   gravity (9.81 down), velocity and angular velocity both ways, rotation locks; the colliders
//   of the body's object and of its descendants (down to the next body) form one compound;
// - colliders without a (switched-on) body are static; moving their transform moves them;
// - ray and sphere casts: nearest hit, layer mask, maximum length; triggers are hit; a cast that
//   starts inside a collider does not hit that collider;
// - trigger zones: OnTriggerStay every step for each object inside, OnTriggerExit once when it
//   leaves, is switched off or deactivated; sent to every component of both objects (if active).
//
// Does not:
// - joints, a layer collision matrix, physic materials, continuous collision, drag settings;
// - meshes on bodies are their convex hull (a concave moving mesh is not simulated);
// - a sphere's or capsule's radius follows the largest scale axis, skew is ignored;
// - require a body for trigger events: a static collider inside a trigger is reported too;
// - end contacts of a destroyed object, or one moved to the surviving scene, with an
//   OnTriggerExit: they end silently;
// - collision callbacks for solid contacts (the game has none).
#include <memory>

#include "platform/physics_backend.h"

namespace engine::physics {

class BulletWorld : public platform::PhysicsWorld {
 public:
  explicit BulletWorld(platform::Scene& scene);
  ~BulletWorld() override;

  bool Raycast(const platform::Ray& ray, float maxDistance, platform::LayerMask mask,
               platform::RaycastHit* hit) override;
  bool SphereCast(const platform::Ray& ray, float radius, float maxDistance,
                  platform::LayerMask mask, platform::RaycastHit* hit) override;
  void Step(float dt) override;
  void Forget(platform::Component* component) override;
  void Changed(platform::Collider* collider) override;
  void Changed(platform::Rigidbody* body) override;

  // How many colliders and bodies are in the simulation now, and how many times the world has
  // looked over the scene to mirror it; for tests and benchmarks.
  int collisionObjectCount() const;
  long mirrorings() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// For platform::Backends::physics.
std::unique_ptr<platform::PhysicsWorld> MakeBulletWorld(platform::Scene& scene);

}  // namespace engine::physics
