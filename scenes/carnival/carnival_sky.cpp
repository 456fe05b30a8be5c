// The night over the carnival: the moon (the one directional light, and a disc with a halo),
// the stars, the sky's gradient, the ambient light and the fog that swallows the far end of each
// area.
#include <cmath>
#include <cstdint>

#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "scenes/carnival/carnival_grounds.h"
#include "scenes/carnival/carnival_layout.h"
#include "scenes/carnival/decor_kit.h"
#include "scenes/carnival/night_mood.h"

namespace scenes::carnival {

using platform::Color;
using platform::Quat;
using platform::Vec3;

namespace {
void Stars(gen::StaticBatch& batch);
}

void BuildSky(platform::Scene& scene, platform::Transform* root) {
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
  light->intensity = 0.55f;

  static const auto baked = [] {
    gen::StaticBatch batch;
    Stars(batch);
    return batch.Bake();
  }();
  gen::StaticBatch::Place(scene, root, kDecorLayer, baked);
}

namespace {
void Stars(gen::StaticBatch& batch) {
  gen::MeshBuilder& sky = batch.At("Sky", Materials().glowSky);
  // The moon: a disc facing the yard, a faint halo round it, far off but inside the camera's
  // reach.
  const float far = 300.0f;
  const Vec3 at = MoonDirection() * far;
  const gen::Frame face{at, Quat::LookRotation(-MoonDirection()), Vec3::One()};
  sky.SetFrame(face);
  sky.Extrude(gen::CircleOutline(26.0f, 32), 0.5f, {1, 0.98f, 0.9f});
  sky.SetFrame({});
  // Stars: small flat diamonds scattered over the upper sky, brighter ones fewer.
  uint32_t seed = 0x5eed5u;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
  };
  for (int i = 0; i < 320; ++i) {
    const float azimuth = next() * 2.0f * platform::kPi;
    const float height = 0.12f + 0.88f * std::sqrt(next());
    const float r = std::sqrt(1.0f - height * height);
    const Vec3 dir{std::cos(azimuth) * r, height, std::sin(azimuth) * r};
    const float size = (next() < 0.1f ? 1.6f : 0.8f) * (0.7f + 0.6f * next());
    const float glow = 0.55f + 0.45f * next();
    sky.SetFrame({dir * (far * 0.95f), Quat::LookRotation(-dir), Vec3::One()});
    sky.Extrude(gen::PolygonOutline(size, 4), 0.05f, {glow, glow, glow * 1.05f});
  }
  sky.SetFrame({});
}
}  // namespace

}  // namespace scenes::carnival
