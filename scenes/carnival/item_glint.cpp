#include "scenes/carnival/item_glint.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "scenes/gen/mesh_builder.h"

namespace scenes::carnival {

namespace {

using platform::Quat;
using platform::Vec3;

// Six thin spikes round a bright core: a star from whichever side it is seen.
std::shared_ptr<const platform::Mesh> StarMesh() {
  static const auto mesh = [] {
    gen::MeshBuilder b("Glint_Star");
    const platform::Color white{1, 1, 1};
    b.Box({}, {0.5f, 0.05f, 0.05f}, white);
    b.Box({}, {0.05f, 0.5f, 0.05f}, white);
    b.Box({}, {0.05f, 0.05f, 0.5f}, white);
    for (float yaw : {45.0f, -45.0f}) {
      b.SetFrame({{},
                  Quat::AngleAxis(yaw, Vec3::Up()) * Quat::AngleAxis(45, Vec3::Forward()),
                  Vec3::One()});
      b.Box({}, {0.32f, 0.04f, 0.04f}, white);
    }
    b.SetFrame({});
    b.Sphere({}, 0.08f, 8, white);
    return b.Build();
  }();
  return mesh;
}

}  // namespace

void ItemGlint::Start() {
  auto* r = gameObject()->GetComponent<platform::MeshRenderer>();
  if (!r) return;
  // A material of its own: each copy of an item glints by itself.
  material_ =
      std::make_shared<platform::Material>(r->material ? *r->material : platform::Material{});
  r->material = material_;
  scale_ = transform()->localScale();
  Apply();
}

void ItemGlint::Update() {
  const float t = float(std::fmod(engine().time().time() / period + offset, 1.0)) * period;
  const float u = t / flashSeconds;
  // Quick to flare, slower to fade.
  brightness_ = u < 1 ? std::pow(std::sin(platform::kPi * std::sqrt(u)), 2.0f) : 0.0f;
  Apply();
}

platform::Color ItemGlint::emission() const {
  const float k = brightest * brightness_;
  return {color.r * k, color.g * k, color.b * k, 1};
}

void ItemGlint::Apply() {
  if (!material_) return;
  material_->color = {color.r, color.g, color.b, brightness_};
  material_->emission = emission();
  const float grow = 0.35f + 0.65f * brightness_;
  transform()->SetLocalScale(scale_ * grow);
  // Dark for most of its period: the turn of the last brightness stands while it is the same.
  if (!turnKnown_ || !platform::mathf::SameBits(turnBrightness_, brightness_)) {
    turn_ = Quat::AngleAxis(brightness_ * 40.0f, Vec3::Up());
    turnBrightness_ = brightness_;
    turnKnown_ = true;
  }
  transform()->SetLocalRotation(turn_);
}

ItemGlint* AddGlint(platform::Scene& scene, platform::GameObject& item, float height, float offset,
                    int layer) {
  platform::GameObject* g = scene.CreateGameObject(item.name + "_Glint", item.transform());
  g->layer = layer;
  g->transform()->SetLocalPosition({0, height, 0});
  // A third of a metre across at its brightest: a spark, not a lamp, up close; still a score
  // of pixels across from the far side of a room.
  g->transform()->SetLocalScale(Vec3::One() * 0.66f);
  g->AddComponent<platform::MeshFilter>()->mesh = StarMesh();
  auto material = std::make_shared<platform::Material>();
  material->name = "Glint";
  material->color = {1, 0.95f, 0.8f, 0};
  g->AddComponent<platform::MeshRenderer>()->material = material;
  auto* glint = g->AddComponent<ItemGlint>();
  glint->offset = offset;
  return glint;
}

}  // namespace scenes::carnival
