/*
 * Makes soft light and soft shadow from one disc whose vertex alpha fades from the centre to a
 * clear rim. Halos are appended to a mesh the caller is still building, while a ground shadow
 * becomes a child object with its own mesh. StayOnGround then places and shrinks its object in
 * each late update, working from the scale recorded in Start.
 */
#include "scenes/carnival/glow_and_shadow.h"

#include <algorithm>
#include <cmath>

#include "kit/solid_raycast.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace scenes::carnival {

namespace {

using platform::Color;
using platform::Quat;
using platform::Vec3;

// Above the yard's ground and its gravel (at most 0.01 up), below anything standing there.
constexpr float kShadowLift = 0.02f;

}  // namespace

platform::Mesh SoftDisc(float radius, int segments, Color color, float centreAlpha) {
  platform::Mesh m;
  m.name = "SoftDisc";
  for (int face = 0; face < 2; ++face) {
    const Vec3 n = face == 0 ? Vec3::Up() : -Vec3::Up();
    // The two faces need opposite normals, so they share no vertices: with 12 segments the second
    // face starts at 13.
    const auto base = static_cast<unsigned>(m.vertices.size());
    m.vertices.push_back({});
    m.normals.push_back(n);
    m.colors.push_back({color.r, color.g, color.b, centreAlpha});
    for (int i = 0; i < segments; ++i) {
      const float a = 2.0f * platform::kPi * float(i) / float(segments);
      m.vertices.push_back({std::cos(a) * radius, 0, std::sin(a) * radius});
      m.normals.push_back(n);
      m.colors.push_back({color.r, color.g, color.b, 0});
    }
    for (int i = 0; i < segments; ++i) {
      const unsigned a = base + 1 + unsigned(i), b = base + 1 + unsigned((i + 1) % segments);
      // Counter-clockwise seen from the side the normal points to.
      if (face == 0)
        m.indices.insert(m.indices.end(), {base, b, a});
      else
        m.indices.insert(m.indices.end(), {base, a, b});
    }
  }
  return m;
}

void AddHalo(gen::MeshBuilder& b, Vec3 at, float radius, float centreAlpha, int segments) {
  const platform::Mesh disc = SoftDisc(radius, segments, {1, 1, 1}, centreAlpha);
  const gen::Frame outer = b.frame();
  const Quat turns[] = {Quat{}, Quat::AngleAxis(90, Vec3::Right()),
                        Quat::AngleAxis(90, Vec3::Forward())};
  for (const Quat& q : turns) {
    // Placed within the frame the caller had set, which is put back below so that later parts are
    // not turned with the last disc.
    b.SetFrame(gen::Frame{at, q, Vec3::One()}.Within(outer));
    b.Append(disc);
  }
  b.SetFrame(outer);
}

std::shared_ptr<const platform::Material> HaloMaterial(const std::string& name, Color glow) {
  auto m = std::make_shared<platform::Material>();
  m->name = name;
  m->color = {0, 0, 0, 0.99f};  // under 1: drawn blended, after the solid world
  m->emission = glow;
  return m;
}

platform::GameObject* AddGroundShadow(platform::Scene& scene, platform::Transform* parent,
                                      const std::string& name, float radius, int layer,
                                      float darkness) {
  // One material serves the shadows made here, because the darkness sits in the vertex alpha of
  // each mesh.
  static const auto material = [] {
    auto m = std::make_shared<platform::Material>();
    m->name = "GroundShadow";
    m->color = {0, 0, 0, 0.99f};
    return m;
  }();
  platform::GameObject* g = scene.CreateGameObject(name, parent);
  g->layer = layer;
  g->transform()->SetLocalPosition({0, kShadowLift, 0});
  auto mesh = std::make_shared<platform::Mesh>(SoftDisc(radius, 20, {0, 0, 0}, darkness));
  mesh->name = name;
  g->AddComponent<platform::MeshFilter>()->mesh = std::move(mesh);
  g->AddComponent<platform::MeshRenderer>()->material = material;
  return g;
}

void StayOnGround::Start() {
  scale_ = transform()->localScale();
}

void StayOnGround::LateUpdate() {
  platform::Transform* parent = transform()->parent();
  if (!parent) return;
  const Vec3 feet = parent->position();
  // From a little above the feet, so ground they are sunk into by a hair still counts.
  const Vec3 from = feet + Vec3{0, 0.3f, 0};
  platform::RaycastHit hit;
  // Stays 0 when the ray finds nothing, which leaves the shadow at the feet in full size.
  float height = 0;
  if (kit::RaycastSolid(scene(), from, -Vec3::Up(), &hit, reach + 0.3f, groundLayers))
    height = std::max(0.0f, feet.y - hit.point.y);
  transform()->SetLocalPosition({0, kShadowLift - height, 0});
  // With the feet 1.5 above the ground the factor is 0.55, and from about 2.2 up it stays at 0.35.
  // It multiplies the recorded scale, not the current one, or the shrinking would pile up frame
  // after frame.
  const float shrink = platform::mathf::Clamp(1.0f - height * 0.3f, 0.35f, 1.0f);
  transform()->SetLocalScale(scale_ * shrink);
}

}  // namespace scenes::carnival
