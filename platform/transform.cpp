/*
 * Keeps each transform's local pose and a cached world matrix, rotation and scale that are remade
 * on demand. A changed local value goes through Stamp, which takes the scene's next change number
 * and marks the subtree dirty; the next world read climbs to the nearest clean ancestor and
 * refreshes the caches on the way back down. World-space setters convert through the parent and
 * end in the local setters.
 */
#include "platform/transform.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/scene.h"

namespace platform {

// Bit for bit: a write that differs only in the sign of a zero still counts as a change.
static_assert(sizeof(Vec3) == 3 * sizeof(float) && sizeof(Quat) == 4 * sizeof(float),
              "no padding: the bytes compared are the values");

void Transform::Stamp() {
  changedAt_ = ++owner_->scene()->changes_.transforms;
  MarkDirty();
}

void Transform::MarkDirty() {
  // Already dirty means the descendants are dirty too, so repeated writes between reads cost no
  // walk and the scene is not told again.
  if (worldDirty_) return;
  worldDirty_ = true;
  owner_->scene()->NoteMoved(this);
  for (Transform* c : children_) c->MarkDirty();
}

const Mat4& Transform::WorldMatrix() const {
  if (worldDirty_) {
    const Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
      // This call must come first: it refreshes the parent's rotation and scale caches, which the
      // next two lines read directly.
      world_ = parent_->WorldMatrix() * local;
      worldRotation_ = parent_->worldRotation_ * localRotation_;
      lossyScale_ = Scale(parent_->lossyScale_, localScale_);
    } else {
      world_ = local;
      worldRotation_ = localRotation_;
      lossyScale_ = localScale_;
    }
    worldDirty_ = false;
  }
  return world_;
}

// Animations and rules write their poses every frame, mostly unchanged (a glint between flashes,
// a figure at rest): such a write changes no matrix, so it neither stamps the transform nor sends
// its subtree to be looked at again.
void Transform::SetLocalPosition(Vec3 p) {
  if (mathf::SameBits(localPosition_, p)) return;
  localPosition_ = p;
  Stamp();
}
void Transform::SetLocalScale(Vec3 s) {
  if (mathf::SameBits(localScale_, s)) return;
  localScale_ = s;
  Stamp();
}

Quat Transform::rotation() const {
  // Called for its side effect of bringing worldRotation_ up to date.
  WorldMatrix();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  WorldMatrix();
  return lossyScale_;
}

void Transform::SetPosition(Vec3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return WorldMatrix().MultiplyPoint(local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Mat4 inverse;
  if (WorldMatrix().Inverse(&inverse)) return inverse.MultiplyPoint(world);
  // Flattened along some axis: what is left of the point along the others.
  Vec3 s = lossyScale();
  // Undo the translation, then the rotation, then divide by scale. With d = (4, 5, 3) and scale
  // (2, 0, 1) the result is (2, 0, 3).
  Vec3 d = rotation().Inverse() * (world - position());
  auto safe = [](float v, float by) { return std::fabs(by) > 1e-9f ? v / by : 0.0f; };
  return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 dir = worldTarget - position();
  // Closer than a millionth of a unit there is no usable direction, so the rotation stays.
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::Detach() {
  if (!parent_) return;
  MarkDirty();
  owner_->scene()->NoteStructureChange();
  auto& siblings = parent_->children_;
  // The remaining siblings keep their order, which decides the match Find tries first.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // Read before Detach, while the old parent still counts towards the world pose.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  Detach();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  owner_->scene()->NoteStructureChange();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
    // A world scale of 3 under a parent scale of 2 becomes 1.5 locally; where the parent's scale
    // is near zero, the world value itself is kept.
    auto safe = [](float v, float by) { return std::fabs(by) > 1e-9f ? v / by : v; };
    localScale_ = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
  }
  // Covers the scale written directly above, and a move that kept the local values, where no
  // setter has stamped.
  Stamp();
  owner_->RefreshActive();
}

// Tries same-named siblings in turn: for "a/b", if the first "a" has no "b", the next "a" is
// searched.
Transform* Transform::Find(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->owner_->name != head) continue;
    if (slash == std::string::npos) return c;
    if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as its own child; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

}  // namespace platform
