/*
 * Intersects a ray with a box, a sphere or a y-axis capsule in closed form. The ray is first moved
 * into the shape's frame, where the shape is centred and axis-aligned, then one solver finds the
 * entry point, and the normal is turned back to the world. Distances need no conversion because
 * the pose only rotates and translates. The direction must be of unit length, as the sphere's
 * equation relies on it. The caller's distance and normal are written only on a hit.
 */
#include "engine/physics/ray_shapes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace engine::physics {

namespace {

// Box compares single direction components with this, Capsule a squared length, so there it means
// a sideways part of about 3e-5.
constexpr btScalar kParallel = btScalar(1e-9);

// Clips the ray against three pairs of planes; it is inside the box between the last entry and the
// first exit. With half extents of 1, a start at (-5,0,0) and direction +x, x gives 4 to 6, so the
// distance is 4 and the normal -x.
RayAnswer Box(const btVector3& half, const btVector3& o, const btVector3& d, btScalar length,
              btScalar* distance, btVector3* normal) {
  btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // Dividing by a component near zero is avoided: such a ray stays between these two planes for
    // good or never gets there.
    if (std::fabs(d[i]) < kParallel) {
      if (std::fabs(o[i]) > half[i]) return RayAnswer::Miss;
      continue;
    }
    btScalar a = (-half[i] - o[i]) / d[i];
    btScalar b = (half[i] - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    if (a > enter) {
      enter = a;
      axis = i;
    }
    leave = std::min(leave, b);
    if (enter > leave) return RayAnswer::Miss;
  }
  // Starting inside (or behind the box, or past the length) is no hit.
  if (axis < 0 || enter < 0 || enter > length) return RayAnswer::Miss;
  *distance = enter;
  *normal = btVector3(0, 0, 0);
  (*normal)[axis] = d[axis] > 0 ? -1 : 1;
  return RayAnswer::Hit;
}

// The first crossing, at t >= 0, of a ray that starts outside a sphere.
bool Ball(const btVector3& centre, btScalar r, const btVector3& o, const btVector3& d, btScalar* t,
          btVector3* normal) {
  btVector3 m = o - centre;
  // With a unit direction the hit solves t*t + 2*b*t + c = 0. For r = 1 and a start 3 away heading
  // at the centre, b = -3, c = 8 and t = 3 - 1 = 2.
  btScalar b = m.dot(d);
  btScalar c = m.length2() - r * r;
  if (c <= 0) return false;
  btScalar disc = b * b - c;
  if (disc < 0) return false;
  btScalar hit = -b - std::sqrt(disc);
  // With the start outside, both roots have the same sign, so a negative one means the sphere lies
  // behind.
  if (hit < 0) return false;
  *t = hit;
  *normal = (m + d * hit) / r;
  return true;
}

RayAnswer Capsule(btScalar r, btScalar halfHeight, const btVector3& o, const btVector3& d,
                  btScalar length, btScalar* distance, btVector3* normal) {
  // Inside: nearer to the axis segment than the radius.
  btScalar y = std::max(-halfHeight, std::min(halfHeight, o.y()));
  if ((o - btVector3(0, y, 0)).length2() <= r * r) return RayAnswer::Miss;
  btScalar best = BT_LARGE_FLOAT;
  btVector3 bestNormal;
  // The side: an infinite cylinder, kept between the caps.
  btScalar a = d.x() * d.x() + d.z() * d.z();
  // A ray almost along y can only enter through a cap, and dividing by its tiny a would be
  // meaningless.
  if (a > kParallel) {
    btScalar b = o.x() * d.x() + o.z() * d.z();
    btScalar c = o.x() * o.x() + o.z() * o.z() - r * r;
    btScalar disc = b * b - a * c;
    if (disc >= 0) {
      btScalar t = (-b - std::sqrt(disc)) / a;
      btScalar hy = o.y() + d.y() * t;
      if (t >= 0 && std::fabs(hy) <= halfHeight) {
        best = t;
        bestNormal = btVector3(o.x() + d.x() * t, 0, o.z() + d.z() * t) / r;
      }
    }
  }
  for (btScalar sign : {btScalar(1), btScalar(-1)}) {
    btScalar t;
    btVector3 n;
    // Only the outer half of each ball is the capsule's surface. With halfHeight 1, a crossing of
    // the upper ball at y = 0.5 lies within the capsule and is dropped.
    if (Ball(btVector3(0, sign * halfHeight, 0), r, o, d, &t, &n) && t < best &&
        (o.y() + d.y() * t) * sign >= halfHeight) {
      best = t;
      bestNormal = n;
    }
  }
  // best is still BT_LARGE_FLOAT if nothing was crossed, so this covers that case too.
  if (best > length) return RayAnswer::Miss;
  *distance = best;
  *normal = bestNormal;
  return RayAnswer::Hit;
}

}  // namespace

RayAnswer RaySimpleShape(const btCollisionShape& shape, const btTransform& pose,
                         const btVector3& from, const btVector3& dir, btScalar length,
                         btScalar* distance, btVector3* normal) {
  const btMatrix3x3& basis = pose.getBasis();
  // Into the shape's frame: the transpose undoes a rotation.
  const btVector3 o = (from - pose.getOrigin()) * basis;
  const btVector3 d = dir * basis;
  RayAnswer answer = RayAnswer::NotSimple;
  btVector3 local;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      answer = Box(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), o, d, length,
                   distance, &local);
      break;
    case SPHERE_SHAPE_PROXYTYPE: {
      btScalar t;
      // Ball knows no length limit, so it is applied here; t is read only after Ball has set it.
      answer = Ball(btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), o, d,
                    &t, &local) &&
                       t <= length
                   ? RayAnswer::Hit
                   : RayAnswer::Miss;
      if (answer == RayAnswer::Hit) *distance = t;
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      if (capsule.getUpAxis() != 1) return RayAnswer::NotSimple;
      answer =
          Capsule(capsule.getRadius(), capsule.getHalfHeight(), o, d, length, distance, &local);
      break;
    }
    default:
      return RayAnswer::NotSimple;
  }
  if (answer == RayAnswer::Hit) *normal = basis * local;
  return answer;
}

}  // namespace engine::physics
