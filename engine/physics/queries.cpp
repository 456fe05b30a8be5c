// Ray and sphere casts against the mirrored scene.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/bullet_world.h"
#include "engine/physics/ray_shapes.h"
#include "engine/physics/world_state.h"
#include "platform/game_object.h"

namespace engine::physics {

namespace {

// Longer casts are cut here: an infinite length would turn the end point into nonsense.
constexpr float kLongest = 1e5f;

// A null record, which Resolve gives for objects it cannot place, never passes, and neither does a
// collider whose mode is Out. The range check on the layer comes before the shift, because
// shifting by a negative or too large count is undefined. With mask 0b1000 only layer 3 passes.
bool Passes(const ColliderRecord* rec, platform::LayerMask mask) {
  if (!rec || rec->mode == ColliderRecord::Mode::Out) return false;
  const int layer = rec->collider->gameObject()->layer;
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

// Whole objects are sorted out before Bullet tests their shapes; a body's parts one by one.
bool WorthTesting(const btBroadphaseProxy* proxy, platform::LayerMask mask) {
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  switch (object->getUserIndex()) {
    case kColliderObject:
      return Passes(static_cast<const ColliderRecord*>(object->getUserPointer()), mask);
    case kBodyObject:
      // A body's parts may sit on different layers, so a compound is let through whole and the
      // mask is applied per part in addSingleResult. A body without a compound shape is skipped,
      // since these callbacks pass Resolve no shape and it could then find no collider for it.
      return object->getCollisionShape()->isCompound();
    default:
      return false;
  }
}

// For a compound, Bullet reports the child's index in the triangle field. For a single collider
// with a mesh the field holds a real triangle number, which does no harm: Resolve answers from the
// object's own record before it looks at the index.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
  return info ? info->m_triangleIndex : -1;
}

// Keeps the nearest hit along a ray, testing boxes, spheres and capsules in closed form and
// leaving the rest (meshes, hulls) to Bullet.
class NearestRay {
 public:
  NearestRay(const btVector3& from, const btVector3& dir, btScalar length, platform::LayerMask mask)
      : from_(from), dir_(dir), length_(length), mask_(mask), nearest_(length) {}

  void Process(const btBroadphaseProxy* proxy) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kColliderObject) {
      auto* rec = static_cast<ColliderRecord*>(object->getUserPointer());
      if (Passes(rec, mask_))
        Test(rec, *object->getCollisionShape(), object->getWorldTransform(), object);
    } else if (object->getUserIndex() == kBodyObject && object->getCollisionShape()->isCompound()) {
      const auto& compound = static_cast<const btCompoundShape&>(*object->getCollisionShape());
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btCollisionShape* child = compound.getChildShape(i);
        auto* rec = static_cast<ColliderRecord*>(child->getUserPointer());
        if (child->getUserIndex() != kColliderObject || !Passes(rec, mask_)) continue;
        Test(rec, *child, object->getWorldTransform() * compound.getChildTransform(i), object);
      }
    }
  }

  ColliderRecord* best = nullptr;
  btScalar distance() const { return nearest_; }
  btVector3 normal{0, 0, 0};

 private:
  void Test(ColliderRecord* rec, const btCollisionShape& shape, const btTransform& pose,
            const btCollisionObject* object) {
    btScalar t = 0;
    btVector3 n;
    RayAnswer answer = RaySimpleShape(shape, pose, from_, dir_, nearest_, &t, &n);
    if (answer == RayAnswer::NotSimple) answer = AskBullet(shape, pose, object, &t, &n);
    if (answer != RayAnswer::Hit || t >= nearest_) return;
    nearest_ = t;
    best = rec;
    normal = n;
  }

  RayAnswer AskBullet(const btCollisionShape& shape, const btTransform& pose,
                      const btCollisionObject* object, btScalar* t, btVector3* n) {
    const btVector3 to = from_ + dir_ * length_;
    btCollisionWorld::ClosestRayResultCallback closest(from_, to);
    closest.m_closestHitFraction = nearest_ / length_;
    btTransform fromT(btQuaternion::getIdentity(), from_), toT(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(object), &shape,
                                    pose, closest);
    if (!closest.hasHit()) return RayAnswer::Miss;
    *t = closest.m_closestHitFraction * length_;
    *n = closest.m_hitNormalWorld;
    return RayAnswer::Hit;
  }

  btVector3 from_, dir_;
  btScalar length_;
  platform::LayerMask mask_;
  btScalar nearest_;
};

// Works like NearestRay but also keeps the contact point, which cannot be worked out from the
// travelled distance alone.
class NearestSweep : public btCollisionWorld::ConvexResultCallback {
 public:
  explicit NearestSweep(platform::LayerMask mask) : mask_(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return WorthTesting(proxy, mask_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                           bool normalInWorldSpace) override {
    ColliderRecord* rec =
        BulletState::Resolve(r.m_hitCollisionObject, nullptr, ChildIndex(r.m_localShapeInfo));
    // A sphere that starts inside a collider does not see it: a cast from where a body already
    // touches reports what lies ahead, not what it stands in.
    if (!Passes(rec, mask_) || r.m_hitFraction <= 0 || r.m_hitFraction >= m_closestHitFraction)
      return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    best = rec;
    // Despite its name the field holds a world position; Bullet's own closest-hit callback reads
    // it the same way.
    point = r.m_hitPointLocal;
    normal = normalInWorldSpace
                 ? r.m_hitNormalLocal
                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  ColliderRecord* best = nullptr;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};

 private:
  platform::LayerMask mask_;
};

// Front to back through one of the broadphase's trees, skipping every box that starts beyond
// the nearest hit so far: Bullet's own walk visits everything along the whole length.
void Walk(const btDbvtNode* root, const btVector3& from, const btVector3& dir, NearestRay& ray) {
  if (!root) return;
  btVector3 inverse;
  for (int i = 0; i < 3; ++i)
    inverse[i] = std::fabs(dir[i]) < btScalar(1e-12) ? btScalar(1e30) : 1 / dir[i];
  // The entry distance of the ray into a node's box, or a negative number for a miss.
  auto enter = [&](const btDbvtNode* node) -> btScalar {
    const btVector3 a = (node->volume.Mins() - from) * inverse;
    const btVector3 b = (node->volume.Maxs() - from) * inverse;
    const btScalar near =
        std::max(std::max(std::min(a.x(), b.x()), std::min(a.y(), b.y())), std::min(a.z(), b.z()));
    const btScalar far =
        std::min(std::min(std::max(a.x(), b.x()), std::max(a.y(), b.y())), std::max(a.z(), b.z()));
    if (far < 0 || near > far || near > ray.distance()) return -1;
    return std::max(near, btScalar(0));
  };
  struct Entry {
    const btDbvtNode* node;
    btScalar at;
  };
  constexpr int kDepth = 128;
  Entry stack[kDepth];
  int top = 0;
  btScalar at = enter(root);
  if (at < 0) return;
  stack[top++] = {root, at};
  while (top > 0) {
    Entry e = stack[--top];
    if (e.at > ray.distance()) continue;
    if (e.node->isleaf()) {
      ray.Process(static_cast<const btBroadphaseProxy*>(e.node->data));
      continue;
    }
    const btDbvtNode* a = e.node->childs[0];
    const btDbvtNode* b = e.node->childs[1];
    btScalar ta = enter(a), tb = enter(b);
    if (ta >= 0 && tb >= 0 && ta < tb) {
      std::swap(a, b);
      std::swap(ta, tb);
    }
    // The nearer child goes on last, to come off first.
    if (top + 2 > kDepth) {
      // Deeper than any tree of a level; finish this branch without ordering.
      if (ta >= 0) Walk(a, from, dir, ray);
      if (tb >= 0) Walk(b, from, dir, ray);
      continue;
    }
    if (ta >= 0) stack[top++] = {a, ta};
    if (tb >= 0) stack[top++] = {b, tb};
  }
}

bool Prepare(const platform::Ray& ray, float maxDistance, platform::Vec3* direction,
             float* length) {
  *direction = ray.direction.Normalized();
  if (direction->SqrMagnitude() == 0 || !(maxDistance > 0)) return false;
  *length = std::min(maxDistance, kLongest);
  return true;
}

}  // namespace

bool BulletWorld::Raycast(const platform::Ray& ray, float maxDistance, platform::LayerMask mask,
                          platform::RaycastHit* hit) {
  platform::Vec3 dir;
  float length = 0;
  if (!Prepare(ray, maxDistance, &dir, &length)) return false;
  BulletState& s = *impl_;
  s.SyncIfChanged();
  const btVector3 from = ToBt(ray.origin);
  NearestRay nearest(from, ToBt(dir), length, mask);
  // Both trees: the moving objects and the ones that have stood still a while.
  Walk(s.broadphase.m_sets[0].m_root, from, ToBt(dir), nearest);
  Walk(s.broadphase.m_sets[1].m_root, from, ToBt(dir), nearest);
  if (!nearest.best) return false;
  if (hit) {
    hit->collider = nearest.best->collider;
    hit->distance = static_cast<float>(nearest.distance());
    hit->point = ray.origin + dir * hit->distance;
    hit->normal = FromBt(nearest.normal).Normalized();
  }
  return true;
}

bool BulletWorld::SphereCast(const platform::Ray& ray, float radius, float maxDistance,
                             platform::LayerMask mask, platform::RaycastHit* hit) {
  platform::Vec3 dir;
  float length = 0;
  if (!Prepare(ray, maxDistance, &dir, &length) || !(radius > 0)) return false;
  BulletState& s = *impl_;
  s.SyncIfChanged();
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(ray.origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(ray.origin + dir * length));
  NearestSweep nearest(mask);
  s.world.convexSweepTest(&sphere, from, to, nearest);
  if (!nearest.best) return false;
  if (hit) {
    hit->collider = nearest.best->collider;
    // This is how far the sphere's centre travels before touching, so the origin plus this
    // distance along the ray is the centre, not the contact point.
    hit->distance = static_cast<float>(nearest.m_closestHitFraction) * length;
    hit->point = FromBt(nearest.point);
    hit->normal = FromBt(nearest.normal).Normalized();
  }
  return true;
}

}  // namespace engine::physics
