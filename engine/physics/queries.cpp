// Ray and sphere casts against the mirrored scene.
#include <cmath>

#include "engine/physics/bullet_world.h"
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

// Keeps the nearest passing hit. m_closestHitFraction starts at 1, the end of the ray, and shrinks
// with each accepted hit.
class NearestRay : public btCollisionWorld::RayResultCallback {
 public:
  explicit NearestRay(platform::LayerMask mask) : mask_(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return WorthTesting(proxy, mask_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ColliderRecord* rec =
        BulletState::Resolve(r.m_collisionObject, nullptr, ChildIndex(r.m_localShapeInfo));
    // A rejected hit must leave the fraction as it was, or a collider on a masked layer would hide
    // those behind it. On a tie the first hit stays.
    if (!Passes(rec, mask_) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = rec;
    // Bullet may hand over the normal in the object's frame; then it is turned, without
    // translation, into the world.
    normal = normalInWorldSpace
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  ColliderRecord* best = nullptr;
  btVector3 normal{0, 0, 0};

 private:
  platform::LayerMask mask_;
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
    // A sphere that starts inside a collider does not see it, as in the editors.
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

// Yields a unit direction and a finite length. On false the length is not written, so callers must
// stop there.
bool Prepare(const platform::Ray& ray, float maxDistance, platform::Vec3* direction,
             float* length) {
  *direction = ray.direction.Normalized();
  // Written as a negation so that NaN is refused too; infinity passes and is cut to kLongest.
  if (direction->SqrMagnitude() == 0 || !(maxDistance > 0)) return false;
  *length = std::fmin(maxDistance, kLongest);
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
  const btVector3 to = ToBt(ray.origin + dir * length);
  NearestRay nearest(mask);
  s.world.rayTest(from, to, nearest);
  if (!nearest.best) return false;
  if (hit) {
    hit->collider = nearest.best->collider;
    // The fraction is a share of the cut length, not of maxDistance: 0.25 of a cast of length 10
    // is 2.5.
    hit->distance = static_cast<float>(nearest.m_closestHitFraction) * length;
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
