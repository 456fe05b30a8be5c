#pragma once
// Block-out geometry: boxes with a collider, a procedural mesh and a flat-coloured material, the
// way a level is roughed in before its art exists.
#include <memory>
#include <string>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/render.h"

namespace platform {
class Scene;
}

namespace scenes {

// A box mesh of the given size whose centre sits at `offset` from the object's origin.
std::shared_ptr<const platform::Mesh> BoxMesh(platform::Vec3 size,
                                              platform::Vec3 offset = platform::Vec3::Zero());
std::shared_ptr<const platform::Material> FlatMaterial(std::string name, platform::Color color);

// A drawn box; with `solid` it also gets a box collider of the same extent.
platform::GameObject* MakeBox(platform::Scene& scene, const std::string& name,
                              platform::Vec3 position, platform::Vec3 size, platform::Color color,
                              bool solid, platform::Transform* parent = nullptr,
                              platform::Vec3 offset = platform::Vec3::Zero());

// Gives the drawn object a copy of its material with the grain of what it is made of (its
// colour and everything else kept).
void MadeOf(platform::GameObject* object, platform::SurfacePattern pattern);

}  // namespace scenes
