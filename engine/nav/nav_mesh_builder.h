#pragma once
// Builds a NavMesh from a triangle soup, or loads it from a bake of the same input.
//
// Supports: tiled meshes with a tile cache (so obstacles are cheap), bakes keyed by a hash of
// geometry and settings, bakes that are short, corrupt or from another build being ignored and
// replaced.
// Does not support: building in the background, partial rebuilds of changed geometry.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/nav/nav_bake_store.h"
#include "engine/nav/nav_build_input.h"
#include "engine/nav/nav_mesh.h"

namespace engine::nav {

struct NavBakeOptions {
  // Where bakes are kept; none: nothing is kept and every build starts from scratch.
  NavBakeStore* store = nullptr;
  bool readBake = true;
  bool writeBake = true;
};

enum class NavMeshSource { None, Built, LoadedBake };

struct NavBuildResult {
  std::unique_ptr<NavMesh> mesh;  // empty when the geometry has nothing walkable
  NavMeshSource source = NavMeshSource::None;
  std::uint64_t bakeKey = 0;  // of the geometry and settings: the key the store saw
  // Why a bake was not used or not written, empty when all went as planned (no bake kept yet
  // is as planned).
  std::string note;
  double milliseconds = 0.0;
};

NavBuildResult BuildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings,
                            const NavBakeOptions& bake = {});

// The build itself, never touching a bake.
std::unique_ptr<NavMesh> BuildNavMeshUncached(const NavGeometry& geometry,
                                              const NavBuildSettings& settings);

}  // namespace engine::nav
