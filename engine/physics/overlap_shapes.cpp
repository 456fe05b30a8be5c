#include "engine/physics/overlap_shapes.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace engine::physics {

namespace {

// A shape as a core and a radius around it: a box (radius 0), or a segment along the local y
// axis (a sphere is a segment of no length).
struct Core {
  bool box = false;
  btVector3 half{0, 0, 0};
  btScalar halfHeight = 0;
  btScalar radius = 0;
};

bool CoreOf(const btCollisionShape& shape, Core* core) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      core->box = true;
      // The margin of a box lives inside it: these are its real faces.
      core->half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return true;
    case SPHERE_SHAPE_PROXYTYPE:
      core->radius = static_cast<const btSphereShape&>(shape).getRadius();
      return true;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      if (capsule.getUpAxis() != 1) return false;
      core->radius = capsule.getRadius();
      core->halfHeight = capsule.getHalfHeight();
      return true;
    }
    default:
      return false;
  }
}

// Squared distance between segments p0-p1 and q0-q1 (either may be a point).
btScalar SegmentSegment2(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                         const btVector3& q1) {
  constexpr btScalar kTiny = btScalar(1e-12);
  const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
  btScalar s = 0, t = 0;
  if (a <= kTiny && e <= kTiny) return r.length2();
  if (a <= kTiny) {
    t = std::clamp(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2);
      const btScalar denom = a * e - b * b;
      s = denom > kTiny ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return ((p0 + d1 * s) - (q0 + d2 * t)).length2();
}

btScalar PointBox2(const btVector3& p, const btVector3& half) {
  btScalar d2 = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar out = std::fabs(p[i]) - half[i];
    if (out > 0) d2 += out * out;
  }
  return d2;
}

// Squared gap between the bounding box of segment a-b and the box of `half` extents about the
// origin: a lower bound of the squared distance between the segment and the box.
btScalar SegmentBoundsGap2(const btVector3& a, const btVector3& b, const btVector3& half) {
  btScalar d2 = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar lo = std::min(a[i], b[i]), hi = std::max(a[i], b[i]);
    const btScalar out = std::max(lo - half[i], -half[i] - hi);
    if (out > 0) d2 += out * out;
  }
  return d2;
}

bool SegmentCrossesBox(const btVector3& a, const btVector3& b, const btVector3& half) {
  btScalar lo = 0, hi = 1;
  const btVector3 d = b - a;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < btScalar(1e-12)) {
      if (std::fabs(a[i]) > half[i]) return false;
      continue;
    }
    btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    if (lo > hi) return false;
  }
  return true;
}

// Squared distance from segment a-b to the box of `half` extents about the origin (both in the
// box's frame). Off the box, the nearest point of a segment faces an end of it or an edge of the
// box: where it faces the inside of a face the segment runs parallel to that face, and one of
// its ends or one of the face's edges is as near.
btScalar SegmentBox2(const btVector3& a, const btVector3& b, const btVector3& half) {
  if (SegmentCrossesBox(a, b, half)) return 0;
  btScalar best = std::min(PointBox2(a, half), PointBox2(b, half));
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (int su = -1; su <= 1; su += 2) {
      for (int sv = -1; sv <= 1; sv += 2) {
        btVector3 e0, e1;
        e0[axis] = -half[axis];
        e1[axis] = half[axis];
        e0[u] = e1[u] = half[u] * btScalar(su);
        e0[v] = e1[v] = half[v] * btScalar(sv);
        best = std::min(best, SegmentSegment2(a, b, e0, e1));
      }
    }
  }
  return best;
}

// Separating axes of two boxes (the three face normals of each and their nine cross products);
// touching boxes overlap.
bool BoxesOverlap(const btVector3& ha, const btTransform& pa, const btVector3& hb,
                  const btTransform& pb) {
  const btMatrix3x3& A = pa.getBasis();
  const btMatrix3x3& B = pb.getBasis();
  // B's axes and centre in A's frame.
  const btMatrix3x3 R = A.transposeTimes(B);
  const btVector3 t = (pb.getOrigin() - pa.getOrigin()) * A;
  btMatrix3x3 absR;
  // The small addition keeps nearly parallel edges from making a cross product of nothing
  // look like a separating axis.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) absR[i][j] = std::fabs(R[i][j]) + btScalar(1e-6);
  for (int i = 0; i < 3; ++i) {
    const btScalar rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    if (std::fabs(t[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
    const btScalar proj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    if (std::fabs(proj) > ra + hb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      const btScalar rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      const btScalar proj = t[i2] * R[i1][j] - t[i1] * R[i2][j];
      if (std::fabs(proj) > ra + rb) return false;
    }
  }
  return true;
}

void Ends(const Core& c, const btTransform& pose, btVector3* p0, btVector3* p1) {
  *p0 = pose * btVector3(0, -c.halfHeight, 0);
  *p1 = pose * btVector3(0, c.halfHeight, 0);
}

}  // namespace

OverlapAnswer OverlapSimpleShapes(const btCollisionShape& a, const btTransform& pa,
                                  const btCollisionShape& b, const btTransform& pb) {
  Core ca, cb;
  if (!CoreOf(a, &ca) || !CoreOf(b, &cb)) return OverlapAnswer::NotSimple;
  bool overlap = false;
  if (ca.box && cb.box) {
    overlap = BoxesOverlap(ca.half, pa, cb.half, pb);
  } else if (ca.box || cb.box) {
    const Core& box = ca.box ? ca : cb;
    const Core& round = ca.box ? cb : ca;
    const btTransform& boxPose = ca.box ? pa : pb;
    btVector3 p0, p1;
    Ends(round, ca.box ? pb : pa, &p0, &p1);
    const btTransform inverse = boxPose.inverse();
    const btVector3 s0 = inverse * p0, s1 = inverse * p1;
    const btScalar r2 = round.radius * round.radius;
    // Most pairs are settled without the box's twelve edges: an end inside the radius is within
    // it whatever the edges say, and the gap between the segment's bounding box and the box is
    // never more than the true distance (the slack keeps rounding from ever deciding).
    if (std::min(PointBox2(s0, box.half), PointBox2(s1, box.half)) <= r2) {
      overlap = true;
    } else if (SegmentBoundsGap2(s0, s1, box.half) > r2 * btScalar(1.001) + btScalar(1e-6)) {
      overlap = false;
    } else {
      overlap = SegmentBox2(s0, s1, box.half) <= r2;
    }
  } else {
    btVector3 p0, p1, q0, q1;
    Ends(ca, pa, &p0, &p1);
    Ends(cb, pb, &q0, &q1);
    const btScalar r = ca.radius + cb.radius;
    overlap = SegmentSegment2(p0, p1, q0, q1) <= r * r;
  }
  return overlap ? OverlapAnswer::Overlap : OverlapAnswer::Apart;
}

}  // namespace engine::physics
