#pragma once
// Soft light and soft dark from the renderer's blended materials alone: halos round the lamps
// and bulbs (discs crossing each other whose emission fades to nothing at the rim, seen round
// from any side), and a dark blurred disc on the ground under whatever stands on it. Both are
// plain meshes: no pass of the renderer's own is needed.
#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scenes/gen/mesh_builder.h"

namespace platform {
class GameObject;
class Scene;
class Transform;
}  // namespace platform

namespace scenes::carnival {

// A flat disc in the xz plane, both faces, `centreAlpha` in its middle fading to 0 at the rim;
// its colour comes from `color`.
platform::Mesh SoftDisc(float radius, int segments, platform::Color color, float centreAlpha);

// A glow of `radius` round `at` (in the builder's frame): three soft discs across each other.
void AddHalo(gen::MeshBuilder& b, platform::Vec3 at, float radius, float centreAlpha,
             int segments = 12);

// The blended material halos are drawn with: black of its own, the glow all emission.
std::shared_ptr<const platform::Material> HaloMaterial(const std::string& name,
                                                       platform::Color glow);

// A soft dark disc on the ground under `parent`'s origin, `radius` across half, on `layer`.
platform::GameObject* AddGroundShadow(platform::Scene& scene, platform::Transform* parent,
                                      const std::string& name, float radius, int layer,
                                      float darkness = 0.6f);

// Keeps a ground shadow on the ground below its parent while the parent is in the air (a jump),
// smaller and fainter the higher the parent is.
class StayOnGround : public platform::Behaviour<StayOnGround> {
 public:
  platform::LayerMask groundLayers = platform::kDefaultRaycastLayers;  // what counts as ground
  float reach = 6.0f;  // how far below the parent the ground is looked for

  void Start() override;
  void LateUpdate() override;

 private:
  platform::Vec3 scale_ = platform::Vec3::One();
};

}  // namespace scenes::carnival
