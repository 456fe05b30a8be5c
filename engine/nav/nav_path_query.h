#pragma once
// One-shot path questions on a NavMesh, for the game's own checks and for tests.
#include <vector>

#include "engine/nav/nav_mesh.h"
#include "platform/math.h"

namespace engine::nav {

struct NavPath {
  bool complete = false;                // ends on the polygon under `to`
  std::vector<platform::Vec3> corners;  // from the start to the end of the path, straightened
  float Length() const;
};

// How far from the mesh (half box) the two end points may lie.
inline constexpr platform::Vec3 kDefaultQueryExtents{1.0f, 2.0f, 1.0f};

NavPath FindPath(const NavMesh& mesh, platform::Vec3 from, platform::Vec3 to,
                 platform::Vec3 halfExtents = kDefaultQueryExtents);

// A complete path exists: both ends lie on the mesh and the path reaches the target's polygon.
bool PathExists(const NavMesh& mesh, platform::Vec3 from, platform::Vec3 to,
                platform::Vec3 halfExtents = kDefaultQueryExtents);

}  // namespace engine::nav
