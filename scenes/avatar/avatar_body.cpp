#include "scenes/avatar/avatar_body.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/render.h"
#include "platform/scene.h"
#include "scenes/avatar/avatar_palette.h"
#include "scenes/blockout.h"

namespace scenes::avatar {

namespace {

using frontend::ColourChannel;
using platform::Vec3;

struct Box {
  Vec3 center;
  Vec3 size;
};

// Several boxes in one mesh: a part that is one renderer (the pair of eyes, say) but more than
// one shape.
std::shared_ptr<const platform::Mesh> Boxes(const std::string& name,
                                            std::initializer_list<Box> boxes) {
  auto mesh = std::make_shared<platform::Mesh>();
  mesh->name = name;
  for (const Box& b : boxes) {
    auto one = BoxMesh(b.size, b.center);
    const auto base = static_cast<unsigned>(mesh->vertices.size());
    mesh->vertices.insert(mesh->vertices.end(), one->vertices.begin(), one->vertices.end());
    mesh->normals.insert(mesh->normals.end(), one->normals.begin(), one->normals.end());
    for (unsigned i : one->indices) mesh->indices.push_back(base + i);
  }
  return mesh;
}

platform::MeshRenderer* Part(platform::Scene& scene, platform::GameObject* root,
                             const std::string& name, ColourChannel channel, int layer,
                             std::initializer_list<Box> boxes) {
  platform::GameObject* g = scene.CreateGameObject(name, root->transform());
  g->layer = layer;
  g->AddComponent<platform::MeshFilter>()->mesh = Boxes(name, boxes);
  auto* r = g->AddComponent<platform::MeshRenderer>();
  const auto& palette = Palette(channel);
  if (!palette.empty()) r->material = palette.front();
  return r;
}

}  // namespace

AvatarBody BuildAvatarBody(platform::Scene& scene, platform::Transform* parent, int layer) {
  AvatarBody body;
  body.root = scene.CreateGameObject("Avatar_Body", parent);
  body.root->layer = layer;
  platform::GameObject* root = body.root;
  auto part = [&](const char* name, ColourChannel c, std::initializer_list<Box> boxes) {
    return Part(scene, root, name, c, layer, boxes);
  };
  using C = ColourChannel;

  body.skin = {
      part("Avatar_Head", C::Skin, {{{0, 1.58f, 0}, {0.34f, 0.36f, 0.34f}}}),
      part("Avatar_Neck", C::Skin, {{{0, 1.37f, 0}, {0.13f, 0.1f, 0.13f}}}),
      part("Avatar_Hands", C::Skin,
           {{{-0.34f, 0.76f, 0}, {0.1f, 0.13f, 0.11f}}, {{0.34f, 0.76f, 0}, {0.1f, 0.13f, 0.11f}}}),
  };
  body.hair = {
      part("Avatar_HairTop", C::Hair, {{{0, 1.785f, -0.01f}, {0.37f, 0.1f, 0.37f}}}),
      part("Avatar_HairBack", C::Hair,
           {{{0, 1.6f, -0.165f}, {0.37f, 0.32f, 0.06f}},
            {{0, 1.72f, 0.17f}, {0.37f, 0.06f, 0.04f}}}),
  };
  body.eyes = part("Avatar_Eyes", C::Eye,
                   {{{-0.075f, 1.6f, 0.172f}, {0.06f, 0.05f, 0.012f}},
                    {{0.075f, 1.6f, 0.172f}, {0.06f, 0.05f, 0.012f}}});
  body.cloths = {
      part("Avatar_Jacket", C::Cloths, {{{0, 1.04f, 0}, {0.5f, 0.6f, 0.28f}}}),
      part("Avatar_Sleeves", C::Cloths,
           {{{-0.33f, 1.06f, 0}, {0.13f, 0.52f, 0.14f}},
            {{0.33f, 1.06f, 0}, {0.13f, 0.52f, 0.14f}}}),
      part("Avatar_Trousers", C::Cloths,
           {{{-0.12f, 0.4f, 0}, {0.18f, 0.68f, 0.2f}}, {{0.12f, 0.4f, 0}, {0.18f, 0.68f, 0.2f}}}),
  };
  body.scarf =
      part("Avatar_Scarf", C::Scarf,
           {{{0, 1.3f, 0}, {0.44f, 0.09f, 0.32f}}, {{0.1f, 1.13f, 0.155f}, {0.1f, 0.28f, 0.03f}}});
  body.mallet = part("Avatar_Mallet", C::Mallet,
                     {{{0.12f, 1.06f, -0.19f}, {0.05f, 0.72f, 0.05f}},
                      {{0.12f, 1.44f, -0.19f}, {0.3f, 0.16f, 0.16f}}});

  // The shoes are not a channel: always the same dark leather.
  platform::GameObject* shoes = scene.CreateGameObject("Avatar_Shoes", root->transform());
  shoes->layer = layer;
  shoes->AddComponent<platform::MeshFilter>()->mesh =
      Boxes("Avatar_Shoes", {{{-0.12f, 0.04f, 0.03f}, {0.19f, 0.08f, 0.27f}},
                             {{0.12f, 0.04f, 0.03f}, {0.19f, 0.08f, 0.27f}}});
  shoes->AddComponent<platform::MeshRenderer>()->material =
      FlatMaterial("Avatar_Shoes", platform::Color::FromBytes(40, 30, 26));
  return body;
}

void TargetBody(const AvatarBody& body, frontend::AvatarColours& colours) {
  colours.SkinParts = body.skin;
  colours.HairParts = body.hair;
  colours.EyePart = body.eyes;
  colours.ClothsParts = body.cloths;
  colours.ScarfPart = body.scarf;
  colours.MalletPart = body.mallet;
}

}  // namespace scenes::avatar
