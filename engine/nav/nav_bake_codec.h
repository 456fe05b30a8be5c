#pragma once
// The bake: a built mesh turned into bytes so the next load of the same level skips Recast. It
// keeps both the compressed tile-cache layers (obstacles rebuild tiles from them) and the
// finished navigation tiles (so loading links tiles instead of rebuilding them). Where the
// bytes are kept is the NavBakeStore's business.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/nav_mesh.h"

namespace engine::nav {

// Empty, with a reason, when the mesh cannot be baked (obstacles cut into it).
std::vector<unsigned char> EncodeBake(std::uint64_t key, const NavMesh& mesh, std::string* why);

// Empty, with a reason, when the bytes are short, damaged or made for another key or build.
std::unique_ptr<NavMesh> DecodeBake(const std::vector<unsigned char>& bytes, std::uint64_t key,
                                    const NavBuildSettings& settings, std::string* why);

}  // namespace engine::nav
