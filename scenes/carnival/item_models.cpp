/*
 * Builds the item models from simple solids and puts them on item objects. DressItem swaps the
 * item's mesh for the model of its kind and hangs parts of another colour on it as children: a
 * symbol fob on a key, the tank on the water gun, the handle on the hammer. Models come from a
 * cache and are shared between items, so code that shifts or stretches one works on a copy.
 * FitItemToCollider is meant for an item that already has its mesh and parts, since it measures
 * them together before stretching them to the box collider.
 */
#include "scenes/carnival/item_models.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "scenes/gen/colour_marks.h"
#include "scenes/gen/mesh_builder.h"

namespace scenes::carnival {

namespace {

using game::ItemKind;
using gen::Frame;
using gen::MeshBuilder;
using platform::Color;
using platform::Quat;
using platform::Vec3;

// The main solids use these neutral greys and leave the hue to the material: the water gun's tank
// is built in white and gets its yellow from Flat.
constexpr Color kItemWhite{1, 1, 1};
constexpr Color kShade{0.7f, 0.7f, 0.7f};
constexpr Color kDark{0.35f, 0.35f, 0.35f};

const Quat kAlongX = Quat::AngleAxis(-90, {0, 0, 1});  // a part built along +y, laid along +x
const Quat kAlongZ = Quat::AngleAxis(90, {1, 0, 0});   // ... laid along +z

void Key(MeshBuilder& b) {
  // Lying flat: the bow ring, the shaft along +x and the bit's teeth towards +z.
  b.Torus({0.04f, 0.03f, 0}, 0.055f, 0.018f, 18, 8, kItemWhite);
  // The shaft runs from x 0.09 to 0.31 and starts inside the bow ring, so no gap shows. A frame
  // holds until the next SetFrame, hence the reset before the teeth.
  b.SetFrame({{0.09f, 0.03f, 0}, kAlongX, Vec3::One()});
  b.Cylinder({}, 0.02f, 0.22f, 10, kItemWhite);
  b.SetFrame({});
  b.Box({0.27f, 0.03f, 0.035f}, {0.035f, 0.03f, 0.07f}, kShade);
  b.Box({0.22f, 0.03f, 0.03f}, {0.03f, 0.03f, 0.06f}, kShade);
  b.Box({0.17f, 0.03f, 0.025f}, {0.025f, 0.03f, 0.05f}, kShade);
}

void Plank(MeshBuilder& b, Vec3 s) {
  // Centred at half its height, so the underside rests on y = 0. The grain below is laid out for a
  // width of 0.3 and spread in proportion: on a plank 0.6 wide the line at -0.08 moves to -0.16.
  b.Box({0, s.y * 0.5f, 0}, {s.x, s.y, s.z}, kItemWhite);
  // Grain and the two nails that held it somewhere before.
  for (float x : {-0.08f, 0.02f, 0.09f})
    b.Box({x * s.x / 0.3f, s.y + 0.001f, 0}, {0.008f, 0.002f, s.z * 0.92f}, kShade);
  for (float z : {-0.65f, 0.65f}) b.Cylinder({0, s.y, z * s.z * 0.5f}, 0.018f, 0.006f, 8, kDark);
}

void Wrench(MeshBuilder& b) {
  const float y = 0.03f;
  b.Box({0, y, -0.01f}, {0.05f, 0.025f, 0.38f}, kItemWhite);
  // The open jaw at the front...
  b.Box({0, y, 0.2f}, {0.16f, 0.03f, 0.06f}, kItemWhite);
  // The prongs' inner edges are at x -0.0325 and 0.0325, which leaves a mouth 0.065 wide.
  b.Box({-0.055f, y, 0.26f}, {0.045f, 0.03f, 0.09f}, kItemWhite);
  b.Box({0.055f, y, 0.26f}, {0.045f, 0.03f, 0.09f}, kItemWhite);
  // ... and the ring at the back.
  b.Torus({0, y, -0.24f}, 0.05f, 0.018f, 16, 6, kItemWhite);
}

void WaterGun(MeshBuilder& b) {
  // Standing on its grip, the barrel forward (+z).
  b.Box({0, 0.21f, 0}, {0.12f, 0.11f, 0.3f}, kItemWhite);
  // The barrel starts at z 0.14, just inside the body, which ends at 0.15.
  b.SetFrame({{0, 0.22f, 0.14f}, kAlongZ, Vec3::One()});
  b.Cylinder({}, 0.035f, 0.12f, 12, kShade);
  b.SetFrame({});
  b.Frustum({0, 0.11f, -0.08f}, 0.045f, 0.04f, 0.1f, 10, kItemWhite);  // the grip, round
  b.Box({0, 0.07f, -0.08f}, {0.08f, 0.14f, 0.09f}, kItemWhite);
  b.Torus({0, 0.13f, 0.03f}, 0.035f, 0.01f, 12, 5, kShade);  // trigger guard, seen from above
  b.Box({0, 0.135f, 0.03f}, {0.02f, 0.05f, 0.015f}, kDark);  // the trigger
}

// Kept apart from WaterGun because it is drawn with another material. It uses the same origin, so
// the sphere's bottom at 0.245 sinks into the body, whose top is at 0.265.
void WaterGunTank(MeshBuilder& b) {
  b.Sphere({0, 0.32f, -0.04f}, 0.075f, 14, kItemWhite);
  b.Cylinder({0, 0.39f, -0.04f}, 0.02f, 0.03f, 8, kShade);  // its cap
}

// Four digits in seven segments, printed across the note: the code the board asks for.
void CodeNote(MeshBuilder& b, Vec3 s) {
  // The paper's top is at 0.012 and the print spans 0.0115 to 0.0135, so ink and paper never share
  // a surface and cannot flicker.
  b.Box({0, 0.006f, 0}, {s.x * 0.92f, 0.012f, s.z * 0.92f}, kItemWhite);
  b.Box({s.x * 0.2f, 0.0125f, s.z * 0.38f}, {0.05f, 0.002f, 0.05f}, {0.9f, 0.2f, 0.2f});
  const Color ink{0.08f, 0.08f, 0.25f};
  // Segment masks a..g for the digits 7, 3, 1, 8.
  const unsigned digits[] = {0b0000111, 0b1001111, 0b0000110, 0b1111111};
  // Digit sizes are fixed while the paper follows s. The outermost bars reach about 0.124 from the
  // middle, so the note has to be at least 0.27 wide to hold them.
  const float w = 0.045f, h = 0.08f, t = 0.008f;
  for (int d = 0; d < 4; ++d) {
    const float x = (float(d) - 1.5f) * 0.065f;
    const float z = 0.0f;
    const unsigned m = digits[d];
    const float y = 0.0125f;
    // The note is read with its top towards +z: a is the top bar, g the middle.
    if (m & 1) b.Box({x, y, z + h * 0.5f}, {w, 0.002f, t}, ink);                      // a
    if (m & 2) b.Box({x - w * 0.5f, y, z + h * 0.25f}, {t, 0.002f, h * 0.5f}, ink);   // b
    if (m & 4) b.Box({x - w * 0.5f, y, z - h * 0.25f}, {t, 0.002f, h * 0.5f}, ink);   // c
    if (m & 8) b.Box({x, y, z - h * 0.5f}, {w, 0.002f, t}, ink);                      // d
    if (m & 16) b.Box({x + w * 0.5f, y, z - h * 0.25f}, {t, 0.002f, h * 0.5f}, ink);  // e
    if (m & 32) b.Box({x + w * 0.5f, y, z + h * 0.25f}, {t, 0.002f, h * 0.5f}, ink);  // f
    if (m & 64) b.Box({x, y, z}, {w, 0.002f, t}, ink);                                // g
  }
  for (float z : {-0.1f, -0.13f, -0.16f})
    b.Box({0, 0.0125f, z * s.z / 0.4f}, {s.x * 0.7f, 0.002f, 0.006f}, {0.5f, 0.5f, 0.6f});
}

void Mallet(MeshBuilder& b) {
  // The long handle and the fat head of a strength tester's mallet.
  b.SetFrame({{0, 0.05f, -0.4f}, kAlongZ, Vec3::One()});
  b.Cylinder({}, 0.03f, 0.56f, 10, kShade);
  // The head's axis is as high as its radius, 0.14, so it rests on y = 0. It begins at z 0.13 and
  // the handle ends at 0.16, so the two overlap.
  b.SetFrame({{-0.16f, 0.14f, 0.27f}, kAlongX, Vec3::One()});
  b.Cylinder({}, 0.14f, 0.32f, 16, kItemWhite);
  // The bands are 0.003 wider than the head, which keeps them visible over its side.
  b.Cylinder({0, 0.04f, 0}, 0.143f, 0.04f, 16, kDark, false);
  b.Cylinder({0, 0.28f, 0}, 0.143f, 0.04f, 16, kDark, false);
  b.SetFrame({});
}

void HammerHead(MeshBuilder& b) {
  b.Box({0, 0.06f, 0.19f}, {0.07f, 0.07f, 0.07f}, kItemWhite);
  b.SetFrame({{-0.03f, 0.06f, 0.19f}, kAlongX, Vec3::One()});
  b.Cylinder({}, 0.032f, 0.13f, 10, kItemWhite);  // the striking face, +x
  b.SetFrame({{-0.04f, 0.06f, 0.19f}, Quat::AngleAxis(25, {0, 0, 1}), Vec3::One()});
  b.Box({-0.04f, 0.0f, -0.012f}, {0.09f, 0.025f, 0.018f}, kShade);  // the claw, two prongs
  b.Box({-0.04f, 0.0f, 0.012f}, {0.09f, 0.025f, 0.018f}, kShade);
  b.SetFrame({});
}

void HammerHandle(MeshBuilder& b) {
  // Ends at z 0.17, inside the head block that begins at 0.155. Head and handle are separate
  // meshes and meet only because both are placed from the same origin.
  b.SetFrame({{0, 0.04f, -0.25f}, kAlongZ, Vec3::One()});
  b.Frustum({}, 0.022f, 0.018f, 0.42f, 10, kItemWhite);
  b.SetFrame({});
}

// Copies before shifting, because the mesh passed in is the cached one that other items use too.
// With no shift the shared mesh itself is returned.
std::shared_ptr<const platform::Mesh> Offset(const std::shared_ptr<const platform::Mesh>& m,
                                             Vec3 base) {
  if (base == Vec3::Zero()) return m;
  auto copy = std::make_shared<platform::Mesh>(*m);
  for (Vec3& v : copy->vertices) v += base;
  return copy;
}

std::shared_ptr<const platform::Material> Flat(const std::string& name, Color c) {
  auto m = std::make_shared<platform::Material>();
  m->name = name;
  m->color = c;
  return m;
}

// A part of another colour, a child of the item.
void Part(platform::Scene& scene, platform::GameObject& item, const std::string& name,
          std::shared_ptr<const platform::Mesh> mesh,
          std::shared_ptr<const platform::Material> material, Vec3 at, int layer) {
  platform::GameObject* g = scene.CreateGameObject(name, item.transform());
  g->transform()->SetLocalPosition(at);
  g->layer = layer;
  g->AddComponent<platform::MeshFilter>()->mesh = std::move(mesh);
  g->AddComponent<platform::MeshRenderer>()->material = std::move(material);
}

// Null means the kind is not a key, and DressItem relies on that. A new key colour has to be added
// here, or it gets the key mesh without a fob.
const char* ColourOf(ItemKind kind) {
  switch (kind) {
    case ItemKind::GreenKey:
      return "Green";
    case ItemKind::RedKey:
      return "Red";
    case ItemKind::BlueKey:
      return "Blue";
    case ItemKind::OrangeKey:
      return "Orange";
    case ItemKind::WhiteKey:
      return "White";
    case ItemKind::YellowKey:
      return "Yellow";
    default:
      return nullptr;
  }
}

template <class F>
std::shared_ptr<const platform::Mesh> Cached(const std::string& name, F&& build) {
  // Looked up by name alone: the first call builds the mesh and later calls ignore their builder.
  // One name must therefore stand for one shape and size.
  static std::map<std::string, std::shared_ptr<const platform::Mesh>> cache;
  auto& m = cache[name];
  if (!m) {
    MeshBuilder b(name);
    build(b);
    m = b.Build();
  }
  return m;
}

}  // namespace

std::shared_ptr<const platform::Mesh> ItemMesh(ItemKind kind, Vec3 size) {
  const std::string name = std::string(game::Info(kind).tag) + "_Model";
  switch (kind) {
    case ItemKind::Plank:
      return Cached(name, [&](MeshBuilder& b) { Plank(b, size); });
    case ItemKind::Wrench:
      return Cached(name, [](MeshBuilder& b) { Wrench(b); });
    case ItemKind::WaterGun:
      return Cached(name, [](MeshBuilder& b) { WaterGun(b); });
    case ItemKind::Code:
      return Cached(name, [&](MeshBuilder& b) { CodeNote(b, size); });
    case ItemKind::Mallet:
      return Cached(name, [](MeshBuilder& b) { Mallet(b); });
    case ItemKind::Hammer:
      return Cached(name, [](MeshBuilder& b) { HammerHead(b); });
    // The keys share one mesh under a fixed name instead of one per tag; their colours differ
    // through material and fob.
    default:
      return Cached("Key_Model", [](MeshBuilder& b) { Key(b); });
  }
}

void DressItem(platform::Scene& scene, platform::GameObject& item, ItemKind kind, Vec3 size,
               Vec3 base, int layer, bool held) {
  // The base is moved into the vertices here, while the parts below get it as their local
  // position, so mesh and parts shift by the same amount.
  if (auto* filter = item.GetComponent<platform::MeshFilter>())
    filter->mesh = Offset(ItemMesh(kind, size), base);
  if (const char* colour = ColourOf(kind)) {
    const Mark mark = MarkOf(colour).mark;
    // A held key gets a smaller fob, set closer to the bow.
    const float fob = held ? 0.07f : 0.16f;
    Part(scene, item, SymbolObjectName(mark), SymbolFob(mark, fob), SymbolMaterial(),
         base + Vec3{held ? -0.03f : -0.1f, held ? 0.01f : 0.0f, 0}, layer);
    return;
  }
  if (kind == ItemKind::WaterGun) {
    static const auto tank = Cached("WaterGun_Tank", [](MeshBuilder& b) { WaterGunTank(b); });
    static const auto yellow = Flat("WaterGun_Tank", {1.0f, 0.78f, 0.1f});
    Part(scene, item, "WaterGun_Tank", tank, yellow, base, layer);
  } else if (kind == ItemKind::Hammer) {
    static const auto handle = Cached("Hammer_Handle", [](MeshBuilder& b) { HammerHandle(b); });
    static const auto wood = Flat("Hammer_Handle", {0.55f, 0.35f, 0.18f});
    Part(scene, item, "Hammer_Handle", handle, wood, base, layer);
  }
}

void FitItemToCollider(platform::GameObject& item) {
  auto* box = item.GetComponent<platform::BoxCollider>();
  if (!box) return;
  // The item's own mesh and each part's, in the item's space (parts are only moved, never
  // turned or scaled, by DressItem).
  struct Piece {
    platform::MeshFilter* filter;
    platform::Transform* at;  // the part's object, or null for the item's own mesh
  };
  std::vector<Piece> pieces;
  if (auto* f = item.GetComponent<platform::MeshFilter>(); f && f->mesh)
    pieces.push_back({f, nullptr});
  // Direct children with a mesh are counted whatever they are for, so a child that is turned or
  // scaled should be added after the fitting.
  for (platform::Transform* c : item.transform()->children())
    if (auto* f = c->gameObject()->GetComponent<platform::MeshFilter>(); f && f->mesh)
      pieces.push_back({f, c});
  constexpr float kBig = std::numeric_limits<float>::max();
  Vec3 lo{kBig, kBig, kBig}, hi{-kBig, -kBig, -kBig};
  for (const Piece& p : pieces) {
    const Vec3 shift = p.at ? p.at->localPosition() : Vec3{};
    for (Vec3 v : p.filter->mesh->vertices) {
      v += shift;
      lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
      hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
  }
  // A side of no length would mean dividing by zero below. Meshes without vertices end here too,
  // since hi then stays below lo.
  if (pieces.empty() || hi.x <= lo.x || hi.y <= lo.y || hi.z <= lo.z) return;
  const Vec3 half = box->size() * 0.5f;
  const Vec3 targetLo = box->center() - half;
  const Vec3 scale{box->size().x / (hi.x - lo.x), box->size().y / (hi.y - lo.y),
                   box->size().z / (hi.z - lo.z)};
  for (const Piece& p : pieces) {
    const Vec3 shift = p.at ? p.at->localPosition() : Vec3{};
    auto mesh = std::make_shared<platform::Mesh>(*p.filter->mesh);
    // Maps the joint bounds onto the box. If x runs from -0.1 to 0.3 and the box is 0.8 wide
    // around 0, the scale is 2 and a vertex at 0.1 lands on -0.4 + 0.2 * 2 = 0.
    for (Vec3& v : mesh->vertices) v = targetLo + platform::Scale(v + shift - lo, scale);
    // Normals of a stretched shape lean the other way: scaled by the inverse, then unit again.
    for (Vec3& n : mesh->normals)
      n = Vec3{n.x / scale.x, n.y / scale.y, n.z / scale.z}.Normalized();
    p.filter->mesh = std::move(mesh);
    // The part's shift is now in its vertices; left in place it would count twice.
    if (p.at) p.at->SetLocalPosition({});
  }
}

}  // namespace scenes::carnival
