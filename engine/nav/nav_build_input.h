#pragma once
// What a navigation mesh is built from: a triangle soup in world space (y up) and the size and
// reach of the agents that will walk it. Plain data, so scene code and tests can fill it without
// knowing anything about Recast.
#include <cstdint>
#include <vector>

namespace engine::nav {

struct NavBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;  // degrees
  float cellSize = 0.25f;
  float cellHeight = 0.2f;
  // Cells per tile side. Larger tiles mean fewer tiles to load, smaller ones mean an obstacle
  // rebuilds less area when it comes or goes.
  int tileSize = 64;
  int maxObstacles = 256;
};

struct NavGeometry {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> indices;     // three per triangle, wound either way

  int VertexCount() const { return static_cast<int>(vertices.size() / 3); }
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }

  // A flat rectangle at height y, for floors.
  void AddQuad(float minX, float minZ, float maxX, float maxZ, float y);
  // A solid box (all six faces) turned by `yawDegrees` about the vertical axis through its centre.
  void AddBox(const float centre[3], const float halfExtents[3], float yawDegrees = 0.0f);
};

// Stable key of a bake: equal geometry and settings give equal keys on every run and machine of
// the same endianness.
std::uint64_t BakeKey(const NavGeometry& geometry, const NavBuildSettings& settings);

}  // namespace engine::nav
