// The night over the carnival: the moon (the one directional light, and its disc), the sky's
// gradient, the ambient light and the fog that swallows the far end of each
// area.
#include <cmath>

#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "scenes/carnival/carnival_grounds.h"
#include "scenes/carnival/carnival_layout.h"
#include "scenes/carnival/decor_kit.h"
#include "scenes/carnival/night_mood.h"
#include "scenes/carnival/ride_motion.h"

namespace scenes::carnival {

using platform::Color;
using platform::Quat;
using platform::Vec3;

void BuildSky(platform::Scene& scene, platform::Transform* root, platform::Transform* camera) {
  platform::GameObject* night = scene.CreateGameObject("Night", root);
  night->layer = kDecorLayer;
  auto* settings = night->AddComponent<platform::RenderSettings>();
  ApplyMood(*settings, CalmNight());

  platform::GameObject* moon = scene.CreateGameObject("Moonlight", root);
  moon->layer = kDecorLayer;
  moon->transform()->SetRotation(Quat::LookRotation(-MoonDirection()));
  auto* light = moon->AddComponent<platform::Light>();
  light->type = platform::LightType::Directional;
  light->color = CalmNight().moon;
  light->intensity = 0.35f;

  // The moon: a bright disc that keeps its place in the sky wherever the player goes (it rides
  // along with the camera, far enough out that the fog only dims it). The stars are the sky's
  // own.
  static const auto disc = [] {
    gen::MeshBuilder b("Moon");
    b.Extrude(gen::CircleOutline(5.0f, 40), 0.2f, {1, 0.97f, 0.88f});
    return b.Build();
  }();
  static const auto glow = [] {
    auto m = std::make_shared<platform::Material>();
    m->name = "Moon";
    m->color = {1, 1, 1};
    m->emission = {6.5f, 6.3f, 5.6f};
    return std::shared_ptr<const platform::Material>(m);
  }();
  platform::GameObject* disk = scene.CreateGameObject("Moon", root);
  disk->layer = kDecorLayer;
  disk->transform()->SetRotation(Quat::LookRotation(MoonDirection()));
  disk->AddComponent<platform::MeshFilter>()->mesh = disc;
  disk->AddComponent<platform::MeshRenderer>()->material = glow;
  auto* anchor = disk->AddComponent<SkyAnchor>();
  anchor->follow = camera;
  anchor->offset = MoonDirection() * 45.0f;
  disk->transform()->SetPosition((camera ? camera->position() : Vec3{}) + anchor->offset);
}

}  // namespace scenes::carnival
