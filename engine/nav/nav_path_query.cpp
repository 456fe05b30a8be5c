/*
 * Answers a path question in three steps: both end points are snapped to the mesh, Detour finds a
 * corridor of polygons between them, and the corridor is pulled straight into corners. An end
 * point too far from the mesh gives an empty, incomplete path. Nothing here flushes pending
 * obstacles, so the caller must do that first.
 */
#include "engine/nav/nav_path_query.h"

#include "engine/nav/nav_mesh_impl.h"

namespace engine::nav {
namespace {
constexpr int kMaxPathPolys = 4096;
constexpr int kMaxCorners = 512;
}  // namespace

// Sums the straight pieces between corners; a path with fewer than two corners has length 0.
float NavPath::Length() const {
  float len = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) len += Distance(corners[i - 1], corners[i]);
  return len;
}

NavPath FindPath(const NavMesh& mesh, platform::Vec3 from, platform::Vec3 to,
                 platform::Vec3 halfExtents) {
  NavPath out;
  platform::Vec3 a, b;
  NavPolyId startRef = 0, endRef = 0;
  if (!mesh.NearestPoint(from, halfExtents, &a, &startRef) ||
      !mesh.NearestPoint(to, halfExtents, &b, &endRef))
    return out;
  const NavMesh::Impl& m = mesh.Internal();
  const float sp[3] = {a.x, a.y, a.z};
  const float ep[3] = {b.x, b.y, b.z};
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int npolys = 0;
  dtStatus st =
      m.query->findPath(startRef, endRef, sp, ep, &m.filter, polys.data(), &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return out;
  // The last polygon is compared as well as the status, since a path cut off at kMaxPathPolys also
  // stops short of endRef.
  out.complete = !(st & DT_PARTIAL_RESULT) && polys[static_cast<std::size_t>(npolys - 1)] == endRef;

  // A partial path ends at the point nearest to the target on its last polygon.
  float end[3] = {ep[0], ep[1], ep[2]};
  if (!out.complete)
    m.query->closestPointOnPoly(polys[static_cast<std::size_t>(npolys - 1)], ep, end, nullptr);
  std::vector<float> pts(kMaxCorners * 3);
  int ncorners = 0;
  if (dtStatusFailed(m.query->findStraightPath(sp, end, polys.data(), npolys, pts.data(), nullptr,
                                               nullptr, &ncorners, kMaxCorners)))
    return out;
  for (int i = 0; i < ncorners; ++i)
    out.corners.push_back({pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]});
  return out;
}

bool PathExists(const NavMesh& mesh, platform::Vec3 from, platform::Vec3 to,
                platform::Vec3 halfExtents) {
  return FindPath(mesh, from, to, halfExtents).complete;
}

}  // namespace engine::nav
