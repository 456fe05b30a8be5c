#pragma once
// A walkable navigation mesh with temporary obstacles.
//
// Supports: a tiled mesh whose tiles are rebuilt from cached layers when a box obstacle (axis
// aligned or turned about y) is added or removed; nearest-point and path queries; one agent size
// per mesh (the size the mesh was built for).
// Does not support: off-mesh links, area costs, several agent sizes, meshes changed by anything
// but obstacles (rebuild for that).
#include <cstdint>
#include <memory>

#include "engine/nav/nav_build_input.h"
#include "platform/math.h"

namespace engine::nav {

using NavObstacleId = std::uint32_t;  // 0 is never a valid obstacle
using NavPolyId = std::uint32_t;      // 0 means "no polygon"

class NavMesh {
 public:
  struct Impl;
  explicit NavMesh(std::unique_ptr<Impl> impl);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  const NavBuildSettings& Settings() const;

  // The obstacle cuts the mesh after the next Flush(). Returns 0 when the obstacle table is full.
  NavObstacleId AddBoxObstacle(platform::Vec3 centre, platform::Vec3 halfExtents,
                               float yawDegrees = 0.0f);
  void RemoveObstacle(NavObstacleId id);
  int ObstacleCount() const;

  // Rebuilds every tile touched by obstacle changes, so that queries and agents see the change
  // on return. Cheap when nothing is pending.
  void Flush();
  bool UpToDate() const;
  // Counts the flushes that changed the mesh, so agents know when to plan again.
  std::uint64_t Generation() const;

  // Nearest point on the mesh within `halfExtents` of `p`; false when none is that close.
  bool NearestPoint(platform::Vec3 p, platform::Vec3 halfExtents, platform::Vec3* onMesh,
                    NavPolyId* poly = nullptr) const;

  int TileCount() const;  // built navigation tiles, for reports
  Impl& Internal() { return *impl_; }
  const Impl& Internal() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::nav
