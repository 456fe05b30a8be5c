/*
 * Sorts a mesh's triangles by centroid into the cells of a grid and returns a reordered index list
 * with one bounded range per occupied cell. Indices are checked first, so the later steps can read
 * vertices without testing again. Small meshes leave early as a single range; the rest go through
 * a counting sort: count per cell, running sums, then placement.
 */
#include "engine/draw/mesh_clusters.h"

#include <algorithm>
#include <cmath>

namespace engine::draw {

namespace {

using platform::Vec3;

Vec3 Min(Vec3 a, Vec3 b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vec3 Max(Vec3 a, Vec3 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

}  // namespace

ClusteredMesh ClusterMesh(const platform::Mesh& mesh) {
  ClusteredMesh out;
  const size_t n = mesh.vertices.size();
  std::vector<unsigned> indices = mesh.indices;
  if (indices.empty())
    for (size_t i = 0; i < n; ++i) indices.push_back(static_cast<unsigned>(i));
  // Drops a trailing incomplete triangle: 8 indices become 6.
  indices.resize(indices.size() / 3 * 3);
  if (n == 0 || indices.empty()) return out;
  for (unsigned i : indices)
    if (i >= n) return out;  // a broken mesh draws nothing rather than reading past its end
  out.valid = true;

  const size_t triangles = indices.size() / 3;
  Vec3 lo = mesh.vertices[indices[0]], hi = lo;
  for (unsigned i : indices) {
    lo = Min(lo, mesh.vertices[i]);
    hi = Max(hi, mesh.vertices[i]);
  }
  if (triangles < 2 * kClusterTriangles) {
    out.indices = std::move(indices);
    out.clusters.push_back({0, unsigned(out.indices.size()), lo, hi});
    return out;
  }

  // A grid over the bounds with about one cell per kClusterTriangles triangles, cells as
  // near cubes as the shape allows (a flat floor gets one layer).
  const size_t wanted = (triangles + kClusterTriangles - 1) / kClusterTriangles;
  const Vec3 size = hi - lo;
  const float longest = std::max({size.x, size.y, size.z, 1e-6f});
  int cells[3] = {1, 1, 1};
  // Shrinks the cubic cell until the grid has enough cells. A 40 x 0 x 20 floor of 4096 triangles
  // wants 8: k = 3 gives 3 x 1 x 2 = 6, k = 4 gives 4 x 1 x 2 = 8 and stops.
  for (int k = 1; k <= 64; ++k) {
    const float cell = longest / float(k);
    for (int a = 0; a < 3; ++a) {
      const float extent = a == 0 ? size.x : (a == 1 ? size.y : size.z);
      cells[a] = std::max(1, int(std::ceil(extent / cell - 1e-4f)));
    }
    if (size_t(cells[0]) * size_t(cells[1]) * size_t(cells[2]) >= wanted) break;
  }
  const size_t cellCount = size_t(cells[0]) * size_t(cells[1]) * size_t(cells[2]);
  std::vector<size_t> cellOf(triangles);
  std::vector<size_t> counts(cellCount + 1, 0);
  for (size_t t = 0; t < triangles; ++t) {
    const Vec3 c = (mesh.vertices[indices[t * 3]] + mesh.vertices[indices[t * 3 + 1]] +
                    mesh.vertices[indices[t * 3 + 2]]) /
                   3.0f;
    auto at = [&](float v, float from, float extent, int count) {
      if (extent <= 0) return 0;
      // A centroid on the upper bound would come out as count, one past the last cell, hence the
      // clamp.
      return std::clamp(int((v - from) / extent * float(count)), 0, count - 1);
    };
    const size_t x = size_t(at(c.x, lo.x, size.x, cells[0]));
    const size_t y = size_t(at(c.y, lo.y, size.y, cells[1]));
    const size_t z = size_t(at(c.z, lo.z, size.z, cells[2]));
    cellOf[t] = (z * size_t(cells[1]) + y) * size_t(cells[0]) + x;
    // Counted one slot late so that the running sums leave each cell's start in counts[c]: 3, 0
    // and 2 triangles give 0, 3, 3, 5.
    ++counts[cellOf[t] + 1];
  }
  for (size_t c = 0; c < cellCount; ++c) counts[c + 1] += counts[c];
  // A copy, because placement advances these while counts must keep the starts for the ranges
  // below.
  std::vector<size_t> next(counts.begin(), counts.end() - 1);
  out.indices.resize(indices.size());
  for (size_t t = 0; t < triangles; ++t) {
    const size_t slot = next[cellOf[t]]++;
    for (int k = 0; k < 3; ++k) out.indices[slot * 3 + size_t(k)] = indices[t * 3 + size_t(k)];
  }
  for (size_t c = 0; c < cellCount; ++c) {
    if (counts[c + 1] == counts[c]) continue;
    MeshCluster cluster;
    cluster.firstIndex = unsigned(counts[c] * 3);
    cluster.indexCount = unsigned((counts[c + 1] - counts[c]) * 3);
    // Bounds come from the vertices, not the cell, since a triangle placed by its centroid can
    // reach outside it.
    cluster.lo = cluster.hi = mesh.vertices[out.indices[cluster.firstIndex]];
    for (unsigned i = cluster.firstIndex; i < cluster.firstIndex + cluster.indexCount; ++i) {
      cluster.lo = Min(cluster.lo, mesh.vertices[out.indices[i]]);
      cluster.hi = Max(cluster.hi, mesh.vertices[out.indices[i]]);
    }
    out.clusters.push_back(cluster);
  }
  return out;
}

}  // namespace engine::draw
