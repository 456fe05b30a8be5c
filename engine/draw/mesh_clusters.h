#pragma once
// A large mesh (a room's walls and floor merged into one, tens of thousands of triangles) is
// drawn in parts: its triangles are regrouped by where they lie, so the parts outside the view
// are left out and the parts near the camera go first. The GL backend uploads the indices in
// this order and the list builder culls and sorts by the parts' bounds; both call this, which
// gives the same answer for the same mesh.
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace engine::draw {

// Below this many triangles a mesh is one part, in its own order.
inline constexpr size_t kClusterTriangles = 512;

struct MeshCluster {
  unsigned firstIndex = 0, indexCount = 0;
  platform::Vec3 lo, hi;  // bounds in the mesh's own space
};

struct ClusteredMesh {
  std::vector<unsigned> indices;  // every triangle of the mesh, part by part
  std::vector<MeshCluster> clusters;
  bool valid = false;  // false: no triangles, or an index past the vertices
};

ClusteredMesh ClusterMesh(const platform::Mesh& mesh);

}  // namespace engine::draw
