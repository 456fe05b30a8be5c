#pragma once
// Colliders, rigid bodies, ray casts and trigger zones. The physics backend (one world per scene)
// mirrors these components: a collider of an inactive object, or a disabled one, is out of the
// world; a setter that changes a shape or a body's mode reaches the world before the next step
// or ray cast. What the backend alone reads (the change counters that let it skip work, the
// write-back of simulated velocities) is in physics_backend.h, which game code never includes.
#include <cstdint>
#include <memory>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

struct Mesh;
class PhysicsBackend;
class Rigidbody;
class Scene;

// Layer masks: bit n set means layer n takes part.
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
inline constexpr int kIgnoreRaycastLayer = 2;
// What a cast hits when it names no mask: everything but the "ignore ray casts" layer.
inline constexpr LayerMask kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other)
      : Component(other), isTrigger_(other.isTrigger_), center_(other.center_) {}

  virtual ColliderShape shape() const = 0;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool on) {
    isTrigger_ = on;
    Changed();
  }
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 c) {
    center_ = c;
    Changed();
  }
  // The body on this object or the nearest ancestor, if any.
  Rigidbody* attachedRigidbody() const;

 protected:
  // Every change the world must mirror goes through here.
  void Changed();
  void OnEnabledChanged() override { Changed(); }

 private:
  friend class PhysicsBackend;
  bool isTrigger_ = false;
  Vec3 center_;
  unsigned long long version_ = 0;
  // attachedRigidbody() as last found, good while nothing came, went or changed parents (the
  // engine's structure count): trigger zones ask it of every visitor every step.
  mutable Rigidbody* body_ = nullptr;
  mutable unsigned long long bodyFoundAt_ = ~0ull;
};

class BoxCollider : public Behaviour<BoxCollider, Collider> {
 public:
  ColliderShape shape() const override { return ColliderShape::Box; }
  Vec3 size() const { return size_; }
  void SetSize(Vec3 s) {
    size_ = s;
    Changed();
  }

 private:
  Vec3 size_ = Vec3::One();
};

class SphereCollider : public Behaviour<SphereCollider, Collider> {
 public:
  ColliderShape shape() const override { return ColliderShape::Sphere; }
  float radius() const { return radius_; }
  void SetRadius(float r) {
    radius_ = r;
    Changed();
  }

 private:
  float radius_ = 0.5f;
};

// Upright capsule (along the object's y axis): total height including both caps.
class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
 public:
  ColliderShape shape() const override { return ColliderShape::Capsule; }
  float radius() const { return radius_; }
  float height() const { return height_; }
  void SetRadius(float r) {
    radius_ = r;
    Changed();
  }
  void SetHeight(float h) {
    height_ = h;
    Changed();
  }

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

// Static triangle mesh for level geometry.
class MeshCollider : public Behaviour<MeshCollider, Collider> {
 public:
  ColliderShape shape() const override { return ColliderShape::Mesh; }
  std::shared_ptr<const Mesh> mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const Mesh> m) {
    mesh_ = std::move(m);
    Changed();
  }

 private:
  std::shared_ptr<const Mesh> mesh_;
};

struct RigidbodyConstraints {
  bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
};

class Rigidbody : public Behaviour<Rigidbody> {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other)
      : Behaviour(other),
        mass_(other.mass_),
        isKinematic_(other.isKinematic_),
        useGravity_(other.useGravity_),
        constraints_(other.constraints_),
        velocity_(other.velocity_),
        angularVelocity_(other.angularVelocity_) {}

  float mass() const { return mass_; }
  void SetMass(float m) {
    mass_ = m;
    Changed();
  }
  // A kinematic body follows its transform and pushes dynamic ones; it is not simulated.
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool on) {
    isKinematic_ = on;
    Changed();
  }
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on) {
    useGravity_ = on;
    Changed();
  }
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    Changed();
  }

  // World units per second; written back by the world after each step.
  Vec3 velocity() const { return velocity_; }
  void SetVelocity(Vec3 v) {
    velocity_ = v;
    VelocityChanged();
  }
  Vec3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    VelocityChanged();
  }

 protected:
  void OnEnabledChanged() override { Changed(); }

 private:
  friend class PhysicsBackend;
  // Every change of mode, and every velocity the game sets, goes through these.
  void Changed();
  void VelocityChanged();
  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  RigidbodyConstraints constraints_;
  Vec3 velocity_;
  Vec3 angularVelocity_;
  unsigned long long version_ = 0;
  unsigned long long velocityVersion_ = 0;
};

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject() const;
  Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

namespace physics {
// Casts in the scene's world; false (no hit) when the scene has none.
bool Raycast(const Scene& scene, const Ray& ray, RaycastHit* hit, float maxDistance,
             LayerMask mask = kDefaultRaycastLayers);
bool Raycast(const Scene& scene, Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance,
             LayerMask mask = kDefaultRaycastLayers);
}  // namespace physics

}  // namespace platform
