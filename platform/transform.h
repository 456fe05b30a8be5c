#pragma once
// Position, rotation and scale of a GameObject, local to its parent. Its place in the world is
// one matrix, the parent's times its own translate * rotate * scale, kept until it or an
// ancestor changes: what is drawn, what physics mirrors, where rays, sounds and the navigation
// find it. Every change is stamped with its scene's count of transform changes, which backends
// read (physics_backend.h) to look again at only what moved.
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(Vec3 p);
  // In line: animations turn a few dozen joints a frame, and a quaternion handed to a call
  // arrives in halves that the normalising has to wait to load whole.
  void SetLocalRotation(Quat q) {
    const Quat normalized = q.Normalized();
    if (mathf::SameBits(localRotation_, normalized)) return;
    localRotation_ = normalized;
    Stamp();
  }
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

  // Local to world, scale and shear included; kept with the rotation and the lossy scale.
  const Mat4& WorldMatrix() const;
  Vec3 position() const { return WorldMatrix().Translation(); }
  Quat rotation() const;
  // The scales multiplied down the chain: what the world matrix stretches along this object's
  // own axes when no rotated child of an unevenly scaled parent shears it.
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  void SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }

  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
  void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

  Transform* parent() const { return parent_; }
  // With worldPositionStays the object keeps its world pose (a detached ragdoll part, say);
  // without it the local values stay and the world pose follows the new parent.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  // Direct child by name, or a path "a/b/c" below this transform.
  Transform* Find(const std::string& path) const;
  Transform* root();
  bool IsChildOf(const Transform* ancestor) const;

 private:
  friend class GameObject;
  friend class PhysicsBackend;
  friend class Scene;
  void Detach();
  // Its own last change (its local pose, its parent, or its object's active state) becomes the
  // scene's newest.
  void Stamp();
  // This transform's and its descendants' world matrices are due again.
  void MarkDirty();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
  // The scene's count of transform changes at its own last change. Its world pose is unchanged
  // since count E while neither it nor an ancestor changed after E.
  unsigned long long changedAt_ = 0;
  // A dirty transform's descendants are all dirty: a matrix is made only after its parent's.
  mutable Mat4 world_;
  mutable Quat worldRotation_;
  mutable Vec3 lossyScale_ = Vec3::One();
  mutable bool worldDirty_ = true;
  // In its scene's list of transforms whose world pose changed (see PhysicsBackend::TakeMoved).
  bool listedMoved_ = false;
};

}  // namespace platform
