#include "engine/nav/nav_build_input.h"

#include <cmath>
#include <cstring>

namespace engine::nav {
namespace {

// Bumped whenever the bake layout or the build pipeline changes, so old bakes are not reused.
constexpr std::uint64_t kPipelineVersion = 3;

struct Fnv1a {
  std::uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 1099511628211ull;
    }
  }
  template <typename T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
};

}  // namespace

void NavGeometry::AddQuad(float minX, float minZ, float maxX, float maxZ, float y) {
  int base = VertexCount();
  const float v[] = {minX, y, minZ, maxX, y, minZ, maxX, y, maxZ, minX, y, maxZ};
  vertices.insert(vertices.end(), std::begin(v), std::end(v));
  // Counter-clockwise seen from above in Recast's frame, so the normal points up.
  const int t[] = {0, 2, 1, 0, 3, 2};
  for (int i : t) indices.push_back(base + i);
}

void NavGeometry::AddBox(const float c[3], const float e[3], float yawDegrees) {
  int base = VertexCount();
  float a = yawDegrees * 3.14159265358979323846f / 180.0f;
  float cs = std::cos(a), sn = std::sin(a);
  for (int i = 0; i < 8; ++i) {
    float lx = (i & 1) ? e[0] : -e[0];
    float ly = (i & 2) ? e[1] : -e[1];
    float lz = (i & 4) ? e[2] : -e[2];
    // Positive yaw turns +z towards +x, as a left-handed y-up world does.
    vertices.push_back(c[0] + lx * cs + lz * sn);
    vertices.push_back(c[1] + ly);
    vertices.push_back(c[2] - lx * sn + lz * cs);
  }
  // Faces wound so their normals point outwards (counter-clockwise seen from outside in
  // Recast's right-handed reading of the same numbers).
  const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  for (const auto& f : faces) {
    const int t[] = {f[0], f[1], f[2], f[0], f[2], f[3]};
    for (int i : t) indices.push_back(base + i);
  }
}

std::uint64_t BakeKey(const NavGeometry& geometry, const NavBuildSettings& s) {
  Fnv1a f;
  f.Value(kPipelineVersion);
  f.Value(geometry.vertices.size());
  f.Bytes(geometry.vertices.data(), geometry.vertices.size() * sizeof(float));
  f.Value(geometry.indices.size());
  f.Bytes(geometry.indices.data(), geometry.indices.size() * sizeof(int));
  const float fs[] = {s.agentRadius,   s.agentHeight, s.agentMaxClimb,
                      s.agentMaxSlope, s.cellSize,    s.cellHeight};
  f.Bytes(fs, sizeof fs);
  f.Value(s.tileSize);
  f.Value(s.maxObstacles);
  return f.h;
}

}  // namespace engine::nav
