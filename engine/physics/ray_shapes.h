#pragma once
// Exact ray tests for the simple shapes the game is mostly made of. Bullet's general convex
// cast walks a simplex for every box along the ray; the closed forms below are a few
// multiplications, and focus and head-room rays run every frame.
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

namespace engine::physics {

enum class RayAnswer { Miss, Hit, NotSimple };

// A ray from `from` along unit `dir` against `shape` placed at `pose`, hitting within `length`.
// A ray that starts inside the shape misses it. On a hit: the distance and the outward normal.
RayAnswer RaySimpleShape(const btCollisionShape& shape, const btTransform& pose,
                         const btVector3& from, const btVector3& dir, btScalar length,
                         btScalar* distance, btVector3* normal);

}  // namespace engine::physics
