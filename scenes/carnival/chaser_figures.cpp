#include "scenes/carnival/chaser_figures.h"

#include <memory>
#include <string>

#include "game/chasers/chaser_body_motion.h"
#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "scenes/carnival/carnival_sounds.h"
#include "scenes/carnival/chaser_sound_guard.h"
#include "scenes/carnival/decor_kit.h"
#include "scenes/carnival/glow_and_shadow.h"
#include "scenes/gen/mesh_builder.h"

namespace scenes::carnival {

namespace {

using gen::Frame;
using gen::MeshBuilder;
using platform::Color;
using platform::GameObject;
using platform::Quat;
using platform::Vec3;

// Everything one figure needs: where its joints are and what each part looks like.
struct Body {
  Vec3 leftHip, rightHip, leftShoulder, rightShoulder;
  Vec3 face;  // where the catch camera looks, in the model's space
  MeshBuilder leg{"Leg"}, arm{"Arm"}, trunk{"Trunk"}, head{"Head"}, eyes{"Eyes"};
  Color eyeGlow;
};

void Dozara(Body& b) {
  const Color coat{0.3f, 0.07f, 0.34f}, stripe{0.08f, 0.04f, 0.1f}, pale{0.92f, 0.9f, 0.84f};
  const Color black{0.05f, 0.04f, 0.05f}, red{0.6f, 0.05f, 0.08f};
  b.leftHip = {-0.16f, 1.4f, 0};
  b.rightHip = {0.16f, 1.4f, 0};
  b.leftShoulder = {-0.36f, 2.2f, 0};
  b.rightShoulder = {0.36f, 2.2f, 0};
  // Long thin striped legs and pointed boots.
  for (int i = 0; i < 6; ++i)
    b.leg.Frustum({0, -1.25f + 0.2f * float(i), 0}, 0.075f + 0.003f * float(i),
                  0.078f + 0.003f * float(i), 0.2f, 8, i % 2 ? coat : stripe, false);
  b.leg.Box({0, -1.33f, 0.08f}, {0.13f, 0.1f, 0.34f}, black);
  // Arms that hang past the knees, ending in long pale fingers.
  b.arm.Frustum({0, -1.05f, 0}, 0.055f, 0.08f, 1.05f, 8, coat);
  b.arm.Box({0, -1.12f, 0}, {0.1f, 0.12f, 0.06f}, pale);
  for (float x : {-0.035f, 0.0f, 0.035f}) b.arm.Box({x, -1.3f, 0}, {0.022f, 0.26f, 0.022f}, pale);
  // A tailcoat flaring from narrow shoulders, a white ruff at the neck.
  b.trunk.Frustum({0, 1.25f, 0}, 0.3f, 0.2f, 0.95f, 12, coat);
  b.trunk.Box({0, 1.65f, 0.16f}, {0.16f, 0.6f, 0.08f}, red);  // the waistcoat
  for (int i = 0; i < 4; ++i)
    b.trunk.Sphere({0, 1.45f + 0.14f * float(i), 0.21f}, 0.022f, 6, {0.85f, 0.7f, 0.3f});
  b.trunk.Box({0, 2.18f, 0}, {0.78f, 0.1f, 0.26f}, coat);
  b.trunk.Box({-0.16f, 1.0f, -0.22f}, {0.14f, 0.6f, 0.05f}, coat);  // coat tails
  b.trunk.Box({0.16f, 1.0f, -0.22f}, {0.14f, 0.6f, 0.05f}, coat);
  b.trunk.Torus({0, 2.26f, 0}, 0.14f, 0.06f, 14, 5, pale);
  // A long pale mask with black sockets and a thin red grin, under a tall hat.
  b.head.SetFrame({{0, 2.52f, 0}, {}, {0.78f, 1.25f, 0.86f}});
  b.head.Sphere({}, 0.21f, 14, pale);
  b.head.SetFrame({});
  for (float x : {-0.075f, 0.075f}) b.head.Sphere({x, 2.58f, 0.15f}, 0.05f, 8, black);
  b.head.Box({0, 2.39f, 0.17f}, {0.16f, 0.02f, 0.02f}, red);
  b.head.Box({-0.09f, 2.41f, 0.16f}, {0.04f, 0.02f, 0.02f}, red);
  b.head.Box({0.09f, 2.41f, 0.16f}, {0.04f, 0.02f, 0.02f}, red);
  b.head.Cylinder({0, 2.74f, 0}, 0.27f, 0.025f, 16, black);  // brim
  b.head.Frustum({0, 2.76f, 0}, 0.16f, 0.18f, 0.46f, 16, black);
  b.head.Cylinder({0, 2.8f, 0}, 0.165f, 0.06f, 16, red, false);
  for (float x : {-0.075f, 0.075f}) b.eyes.Sphere({x, 2.58f, 0.18f}, 0.028f, 8, {1, 1, 1});
  b.eyeGlow = {1.0f, 0.12f, 0.08f};
  b.face = {0, 2.55f, 0.25f};
}

void Vudi(Body& b) {
  const Color skin{0.2f, 0.32f, 0.26f}, dark{0.1f, 0.16f, 0.13f};
  const Color vest{0.45f, 0.32f, 0.12f}, patch{0.62f, 0.5f, 0.2f}, bone{0.9f, 0.86f, 0.7f};
  b.leftHip = {-0.28f, 0.82f, 0};
  b.rightHip = {0.28f, 0.82f, 0};
  b.leftShoulder = {-0.6f, 1.58f, 0.08f};
  b.rightShoulder = {0.6f, 1.58f, 0.08f};
  // Short thick legs on wide, flat feet.
  b.leg.Frustum({0, -0.75f, 0}, 0.13f, 0.17f, 0.75f, 10, dark);
  b.leg.Box({0, -0.78f, 0.1f}, {0.3f, 0.1f, 0.42f}, dark);
  // Long heavy arms whose fists nearly drag on the ground.
  b.arm.Frustum({0, -1.05f, 0}, 0.1f, 0.15f, 1.05f, 10, skin);
  b.arm.Sphere({0, -1.17f, 0.02f}, 0.16f, 10, skin);
  for (float x : {-0.07f, 0.0f, 0.07f}) b.arm.Sphere({x, -1.26f, 0.1f}, 0.05f, 6, dark);
  // A barrel of a body, bent forward under a hump, in a patched vest.
  b.trunk.SetFrame({{0, 1.2f, 0.08f}, Quat::AngleAxis(18, Vec3::Right()), {1.0f, 0.85f, 0.8f}});
  b.trunk.Sphere({}, 0.55f, 16, vest);
  b.trunk.SetFrame({});
  b.trunk.Sphere({0, 1.55f, -0.22f}, 0.34f, 12, skin);  // the hump
  b.trunk.Box({-0.2f, 1.2f, 0.5f}, {0.2f, 0.22f, 0.05f}, patch);
  b.trunk.Box({0.18f, 0.95f, 0.46f}, {0.16f, 0.16f, 0.05f}, patch);
  b.trunk.Frustum({0, 0.72f, 0}, 0.4f, 0.48f, 0.25f, 12, dark);  // ragged belt line
  // A big low head thrust forward, a wide mouth of teeth, three eyes.
  b.head.SetFrame({{0, 1.62f, 0.38f}, {}, {1.15f, 0.9f, 1.0f}});
  b.head.Sphere({}, 0.3f, 14, skin);
  b.head.SetFrame({});
  b.head.Box({0, 1.5f, 0.64f}, {0.36f, 0.1f, 0.04f}, {0.08f, 0.02f, 0.02f});
  for (int i = 0; i < 7; ++i) {  // teeth, pointing down
    b.head.SetFrame(
        {{-0.15f + 0.05f * float(i), 1.53f, 0.65f}, Quat::AngleAxis(180, {0, 0, 1}), Vec3::One()});
    b.head.Frustum({}, 0.018f, 0.0f, 0.06f, 4, bone, false);
  }
  for (float x : {-0.17f, 0.17f}) {  // horns
    b.head.SetFrame(
        {{x, 1.82f, 0.3f}, Quat::AngleAxis(x < 0 ? 25.0f : -25.0f, {0, 0, 1}), Vec3::One()});
    b.head.Frustum({}, 0.05f, 0.0f, 0.22f, 6, bone);
  }
  b.head.SetFrame({});
  for (float x : {-0.13f, 0.13f}) b.eyes.Sphere({x, 1.7f, 0.62f}, 0.06f, 8, {1, 1, 1});
  b.eyes.Sphere({0, 1.81f, 0.6f}, 0.04f, 8, {1, 1, 1});
  b.eyeGlow = {0.75f, 1.0f, 0.15f};
  b.face = {0, 1.7f, 0.7f};
}

std::shared_ptr<const platform::Material> Glow(const std::string& name, Color c) {
  auto m = std::make_shared<platform::Material>();
  m->name = name;
  m->color = c;
  m->emission = c;
  return m;
}

void Look(GameObject* g, std::shared_ptr<const platform::Mesh> mesh,
          const std::shared_ptr<const platform::Material>& material) {
  if (!g) return;
  if (auto* f = g->GetComponent<platform::MeshFilter>()) f->mesh = std::move(mesh);
  if (auto* r = g->GetComponent<platform::MeshRenderer>()) r->material = material;
}

platform::AudioSource* Spatial(platform::AudioSource* s, float minDistance, float maxDistance) {
  s->spatialBlend = 1.0f;
  s->minDistance = minDistance;
  s->maxDistance = maxDistance;
  return s;
}

}  // namespace

void DressChaser(platform::Scene& scene, GameObject& chaser, Figure figure) {
  const CarnivalSounds& sounds = Sounds();
  const bool dozara = figure == Figure::Dozara;
  if (auto* music = chaser.GetComponent<platform::AudioSource>()) {
    music->clip = dozara ? sounds.dozaraChase : sounds.vudiChase;
    // Heard growing as the chaser comes near, from anywhere in the yard.
    Spatial(music, 4.0f, 45.0f);
  }
  platform::Transform* modelT = chaser.transform()->Find("model");
  if (!modelT) return;
  GameObject* model = modelT->gameObject();
  auto* motion = model->GetComponent<game::ChaserBodyMotion>();
  if (!motion) return;

  Body body;
  if (dozara)
    Dozara(body);
  else
    Vudi(body);
  const auto& paint = Materials().paint;
  motion->leftLeg->SetLocalPosition(body.leftHip);
  motion->rightLeg->SetLocalPosition(body.rightHip);
  motion->leftArm->SetLocalPosition(body.leftShoulder);
  motion->rightArm->SetLocalPosition(body.rightShoulder);
  const auto leg = body.leg.Build();
  const auto arm = body.arm.Build();
  Look(motion->leftLeg->gameObject(), leg, paint);
  Look(motion->rightLeg->gameObject(), leg, paint);
  Look(motion->leftArm->gameObject(), arm, paint);
  Look(motion->rightArm->gameObject(), arm, paint);
  // Its stride follows its legs: the tall one steps slower and swings wider.
  motion->stepsPerSecond = dozara ? 1.7f : 2.4f;
  motion->swingDegrees = dozara ? 34.0f : 24.0f;

  GameObject* trunk = scene.FindAny(chaser.name + "_Trunk");
  GameObject* head = scene.FindAny(chaser.name + "_Head");
  Look(trunk, body.trunk.Build(), paint);
  Look(head, body.head.Build(), paint);
  if (head) {
    GameObject* eyes = scene.CreateGameObject(chaser.name + "_Eyes", head->transform());
    eyes->layer = kDecorLayer;
    eyes->AddComponent<platform::MeshFilter>()->mesh = body.eyes.Build();
    eyes->AddComponent<platform::MeshRenderer>()->material =
        Glow(chaser.name + "_Eyes", body.eyeGlow);
    if (platform::Transform* face = head->transform()->Find(chaser.name + "_Face"))
      face->SetLocalPosition(body.face);
  }

  // Its shadow on the ground, as wide as its stance.
  AddGroundShadow(scene, chaser.transform(), chaser.name + "_Shadow", dozara ? 0.6f : 0.8f,
                  kDecorLayer);

  // Footsteps on the body (the walk's footfalls play them), breathing on a child of its own.
  auto* steps = model->GetComponent<platform::AudioSource>();
  if (steps) {
    steps->clip = dozara ? sounds.dozaraStep : sounds.vudiStep;
    Spatial(steps, 2.0f, 25.0f);
  }
  GameObject* breath = scene.CreateGameObject(chaser.name + "_Breath", chaser.transform());
  breath->transform()->SetLocalPosition(body.face);
  auto* breathing = breath->AddComponent<platform::AudioSource>();
  breathing->clip = dozara ? sounds.dozaraBreath : sounds.vudiBreath;
  breathing->loop = true;
  breathing->playOnAwake = true;
  breathing->volume = 0.8f;
  Spatial(breathing, 1.5f, 14.0f);
  auto* guard = breath->AddComponent<ChaserSoundGuard>();
  guard->sources = {breathing, steps};
}

}  // namespace scenes::carnival
