#pragma once
// Bullet shapes for the game's colliders, in world units: the collider's size times the lossy
// scale of its object, as level designers expect a scaled object's collider to grow with it.
#include <memory>

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btStridingMeshInterface.h>

#include "platform/physics.h"

namespace engine::physics {

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;  // null: nothing to collide with (an empty mesh)
  std::unique_ptr<btStridingMeshInterface> triangles;  // what a triangle-mesh shape points into
};

// `convex`: the shape is part of a body, where Bullet only moves convex shapes; a mesh becomes
// its hull.
// `shear`: the three columns of a sheared object's matrix in its rotated frame, or null; a box or
// a mesh then takes the sheared form it is drawn with, a sphere or capsule the columns' lengths.
BuiltShape BuildShape(const platform::Collider& collider, platform::Vec3 lossyScale, bool convex,
                      const platform::Vec3* shear = nullptr);

}  // namespace engine::physics
