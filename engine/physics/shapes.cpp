/*
 * Turns a platform collider into a Bullet shape with the object's scale or shear already worked
 * into its dimensions. BuildShape picks a builder by the collider's kind. Boxes and meshes pass
 * their points through Shaping when sheared, while spheres and capsules only ever receive one
 * stretch factor per axis. The result owns the shape and, for a triangle mesh, the triangle data
 * too; an empty result means there is nothing to collide with.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "engine/physics/convert.h"
#include "platform/render.h"

namespace engine::physics {

using platform::Vec3;

namespace {

// Below this a dimension would leave Bullet's margins larger than the shape.
constexpr float kSmallest = 1e-3f;
constexpr float kMargin = 0.04f;

Vec3 Abs(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Sheared: the scale applied as the object's matrix applies it.
struct Shaping {
  Vec3 scale;
  // Borrowed array of three columns, which must outlive this object; when set, scale is ignored.
  const Vec3* shear = nullptr;
  Vec3 operator()(Vec3 v) const {
    return shear ? shear[0] * v.x + shear[1] * v.y + shear[2] * v.z : platform::Scale(v, scale);
  }
};

// A sheared box is no longer a box, so its eight transformed corners become a hull. The low three
// bits of i choose the signs: i = 5 gives +x, -y, +z.
BuiltShape ShearedBox(const platform::BoxCollider& box, const Shaping& shaping) {
  auto hull = std::make_unique<btConvexHullShape>();
  const Vec3 h = box.size() * 0.5f;
  for (int i = 0; i < 8; ++i)
    hull->addPoint(ToBt(shaping({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z})),
                   false);
  // The points were added without updating the bounds, so they must be computed once here.
  hull->recalcLocalAabb();
  // A hull's margin is added outside its points, so it is kept tiny.
  hull->setMargin(kSmallest);
  return {std::move(hull), nullptr};
}

BuiltShape Box(const platform::BoxCollider& box, Vec3 scale) {
  // A mirroring (negative) scale must still give positive half extents.
  Vec3 half = Abs(platform::Scale(box.size(), scale)) * 0.5f;
  half = {std::max(half.x, kSmallest), std::max(half.y, kSmallest), std::max(half.z, kSmallest)};
  auto shape = std::make_unique<btBoxShape>(ToBt(half));
  // Thin boards keep their real thickness: the margin lives inside a box.
  shape->setMargin(std::min(kMargin, 0.5f * std::min({half.x, half.y, half.z})));
  return {std::move(shape), nullptr};
}

BuiltShape Sphere(const platform::SphereCollider& sphere, Vec3 scale) {
  Vec3 s = Abs(scale);
  // A sphere cannot become an ellipsoid, so the largest axis wins: radius 0.5 at scale (1, -3, 2)
  // gives 1.5.
  float r = std::max(std::fabs(sphere.radius()) * std::max({s.x, s.y, s.z}), kSmallest);
  return {std::make_unique<btSphereShape>(r), nullptr};
}

BuiltShape Capsule(const platform::CapsuleCollider& capsule, Vec3 scale) {
  Vec3 s = Abs(scale);
  float r = std::max(std::fabs(capsule.radius()) * std::max(s.x, s.z), kSmallest);
  float height = std::fabs(capsule.height()) * s.y;
  // A capsule shorter than its two caps is a ball of its radius, never a capsule with a
  // negative middle.
  if (height <= 2 * r)
    return {std::make_unique<btSphereShape>(std::max(r, 0.5f * height)), nullptr};
  // Bullet takes the length between the cap centres, not the full height: height 2 with radius 0.5
  // passes 1.
  return {std::make_unique<btCapsuleShape>(r, height - 2 * r), nullptr};
}

BuiltShape Mesh(const platform::MeshCollider& collider, const Shaping& shaping, bool convex) {
  std::shared_ptr<const platform::Mesh> mesh = collider.mesh();
  if (!mesh || mesh->vertices.empty()) return {};
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (Vec3 v : mesh->vertices) hull->addPoint(ToBt(shaping(v)), false);
    hull->recalcLocalAabb();
    return {std::move(hull), nullptr};
  }
  auto triangles = std::make_unique<btTriangleMesh>();
  const auto& idx = mesh->indices;
  const size_t count = mesh->vertices.size();
  // An incomplete trailing triple is ignored, and a triangle with an index past the vertices is
  // skipped.
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    if (idx[i] >= count || idx[i + 1] >= count || idx[i + 2] >= count) continue;
    triangles->addTriangle(ToBt(shaping(mesh->vertices[idx[i]])),
                           ToBt(shaping(mesh->vertices[idx[i + 1]])),
                           ToBt(shaping(mesh->vertices[idx[i + 2]])));
  }
  if (triangles->getNumTriangles() == 0) return {};
  // The shape keeps a plain pointer to the triangles, so both are handed back together and the
  // triangles must live as long as the shape is used.
  auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
  return {std::move(shape), std::move(triangles)};
}

}  // namespace

BuiltShape BuildShape(const platform::Collider& collider, Vec3 lossyScale, bool convex,
                      const Vec3* shear) {
  const Shaping shaping{lossyScale, shear};
  // Round shapes stay round: under a shear they take the stretch of each column.
  const Vec3 stretch =
      shear ? Vec3{shear[0].Magnitude(), shear[1].Magnitude(), shear[2].Magnitude()} : lossyScale;
  switch (collider.shape()) {
    case platform::ColliderShape::Box:
      if (shear) return ShearedBox(static_cast<const platform::BoxCollider&>(collider), shaping);
      return Box(static_cast<const platform::BoxCollider&>(collider), lossyScale);
    case platform::ColliderShape::Sphere:
      return Sphere(static_cast<const platform::SphereCollider&>(collider), stretch);
    case platform::ColliderShape::Capsule:
      return Capsule(static_cast<const platform::CapsuleCollider&>(collider), stretch);
    case platform::ColliderShape::Mesh:
      return Mesh(static_cast<const platform::MeshCollider&>(collider), shaping, convex);
  }
  return {};
}

}  // namespace engine::physics
