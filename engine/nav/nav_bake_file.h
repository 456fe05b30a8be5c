#pragma once
// The bake: a built mesh written out so the next load of the same level skips Recast. It keeps
// both the compressed tile-cache layers (obstacles rebuild tiles from them) and the finished
// navigation tiles (so loading links tiles instead of rebuilding them).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/nav/nav_mesh.h"

namespace engine::nav {

std::filesystem::path BakePath(const std::filesystem::path& folder, std::uint64_t key);

// Writes atomically (a temporary file renamed over the old one). False with a reason on failure.
bool WriteBake(const std::filesystem::path& file, std::uint64_t key, const NavMesh& mesh,
               std::string* why);

// Empty, with a reason, when the file is missing, short, damaged or made for another key.
std::unique_ptr<NavMesh> ReadBake(const std::filesystem::path& file, std::uint64_t key,
                                  const NavBuildSettings& settings, std::string* why);

}  // namespace engine::nav
