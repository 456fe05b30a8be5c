#include "engine/nav/nav_build_input.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace engine::nav {
namespace {

// Bumped whenever the bake layout or the build pipeline changes, so old bakes are not reused.
constexpr std::uint64_t kPipelineVersion = 3;

// Four bytes a step: the key is computed on every level load, bake or not.
struct KeyHash {
  std::uint64_t h = 1469598103934665603ull;
  void Word(std::uint32_t w) {
    h = (h ^ w) * 1099511628211ull;
    h ^= h >> 29;
  }
  template <typename T>
  void Words(const T* data, std::size_t n) {
    static_assert(sizeof(T) == 4);
    for (std::size_t i = 0; i < n; ++i) {
      std::uint32_t w;
      std::memcpy(&w, &data[i], 4);
      Word(w);
    }
  }
  void Value(std::uint64_t v) {
    Word(static_cast<std::uint32_t>(v));
    Word(static_cast<std::uint32_t>(v >> 32));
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
  KeyHash k;
  k.Value(kPipelineVersion);
  k.Value(geometry.vertices.size());
  k.Words(geometry.vertices.data(), geometry.vertices.size());
  k.Value(geometry.indices.size());
  k.Words(geometry.indices.data(), geometry.indices.size());
  const float fs[] = {s.agentRadius,   s.agentHeight, s.agentMaxClimb,
                      s.agentMaxSlope, s.cellSize,    s.cellHeight};
  k.Words(fs, std::size(fs));
  k.Value(static_cast<std::uint64_t>(s.tileSize));
  k.Value(static_cast<std::uint64_t>(s.maxObstacles));
  return k.h;
}

}  // namespace engine::nav
