#pragma once
// Exact overlap tests between the simple shapes trigger zones are made of. Bullet answers a
// trigger's question with a full contact query (GJK, then EPA for the depth of a penetration),
// which costs microseconds for a box sunk into a capsule; a zone only wants to know whether the
// two overlap, and for boxes, spheres and capsules that is a few dot products.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

namespace engine::physics {

enum class OverlapAnswer { Apart, Overlap, NotSimple };

// Whether `a` placed at `pa` and `b` placed at `pb` overlap (touching counts); NotSimple when
// either is not a box, a sphere or an upright capsule.
OverlapAnswer OverlapSimpleShapes(const btCollisionShape& a, const btTransform& pa,
                                  const btCollisionShape& b, const btTransform& pb);

}  // namespace engine::physics
