#include "scenes/carnival/carnival_grounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "scenes/carnival/carnival_layout.h"
#include "scenes/carnival/decor_kit.h"
#include "scenes/carnival/glow_and_shadow.h"
#include "scenes/level/level_layout.h"
#include "scenes/level/level_refs.h"

namespace scenes::carnival {

namespace {

using gen::Frame;
using gen::MeshBuilder;
using gen::StaticBatch;
using platform::Color;
using platform::GameObject;
using platform::Quat;
using platform::Vec3;

constexpr Color kWeathered{0.22f, 0.17f, 0.12f};

// Null means the name is not in the table. AreaAt()'s "Outside" is such a name, and Fence() relies
// on the null to tell an outer face from a room's.
const Area* AreaNamed(const char* name) {
  for (const Area& a : Areas())
    if (std::string(a.name) == name) return &a;
  return nullptr;
}

// A little noise from a position, the same on every run: patches in the earth, boards that
// differ in height and shade.
float Hash(float x, float z) {
  // Positions snap to cells of about 0.14 by 0.19, and points in one cell share a value. Going
  // through int32_t first lets negative coordinates wrap to unsigned in a defined way.
  uint32_t h = uint32_t(int32_t(std::floor(x * 7.1f))) * 73856093u ^
               uint32_t(int32_t(std::floor(z * 5.3f))) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The low 16 bits over 65535 give a range of 0 to 1 with both ends included.
  return float(h & 0xffff) / 65535.0f;
}

// Alpha is kept and nothing is clamped: Ground() passes factors up to 1.25 to brighten a patch.
Color Shade(Color c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}

// The decor standing at a point is merged with the rest of its tile's.
std::string DecorGroup(Vec3 at) {
  const GroundTile* tile = DecorTileAt(at);
  return tile ? tile->name : std::string(AreaAt(at));
}

// The fence over one wall of the block-out: boards a little taller than the wall with pointed
// tops, each face painted for the area it faces, the outer faces left as weathered wood.
void Fence(StaticBatch& batch, const level::BlockSpec& wall) {
  const bool alongX = wall.size.x >= wall.size.z;
  const float length = alongX ? wall.size.x : wall.size.z;
  const float thick = alongX ? wall.size.z : wall.size.x;
  const Vec3 dir = alongX ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
  const Vec3 side = alongX ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
  const Quat turn = alongX ? Quat{} : Quat::AngleAxis(90, Vec3::Up());
  const float board = 0.5f;
  const int boards = std::max(1, int(std::round(length / board)));
  const float step = length / float(boards);
  const float height = wall.size.y;
  for (int i = 0; i < boards; ++i) {
    const Vec3 mid = wall.center + dir * (-length * 0.5f + step * (float(i) + 0.5f));
    const float h = height + 0.25f + 0.25f * Hash(mid.x, mid.z);
    for (float s : {-1.0f, 1.0f}) {
      const Vec3 face = mid + side * (s * thick * 0.25f);
      const Vec3 probe = mid + side * (s * 1.0f);
      const char* area = AreaAt(probe);
      const Area* a = AreaNamed(area);
      Color paint = a ? (i % 2 ? a->fenceA : a->fenceB) : kWeathered;
      paint = Shade(paint, 0.85f + 0.15f * Hash(mid.z, mid.x));
      // Each face in the piece of decor it faces: the lamps on that side light it.
      MeshBuilder& b = batch.At(DecorGroup(probe), Materials().wood);
      b.SetFrame({{face.x, 0, face.z}, turn, Vec3::One()});
      // The frame's z runs across the wall: a board's back lies against the other side's board,
      // its foot on the ground.
      const unsigned back = s > 0 ? MeshBuilder::kMinusZ : MeshBuilder::kPlusZ;
      b.Box({0, h * 0.5f, 0}, {step * 0.94f, h, thick * 0.5f}, paint,
            MeshBuilder::kAllFaces & ~back & ~MeshBuilder::kMinusY);
      // The pointed top, a four-sided cone.
      b.SetFrame({{face.x, h, face.z}, turn * Quat::AngleAxis(45, Vec3::Up()), {1, 1, 0.5f}});
      b.Frustum({}, step * 0.66f, 0.0f, 0.3f, 4, paint, false);
      b.SetFrame({{face.x, 0, face.z}, turn, Vec3::One()});
      // Two rails across the boards on the room's side, end to end: only the rail's ends at the
      // fence's ends show.
      unsigned railFaces = MeshBuilder::kAllFaces & ~back;
      if (i > 0) railFaces &= ~MeshBuilder::kMinusX;
      if (i < boards - 1) railFaces &= ~MeshBuilder::kPlusX;
      if (a)
        for (float y : {0.9f, height - 0.6f})
          b.Box({0, y, s * thick * 0.27f}, {step, 0.16f, 0.04f}, Shade(paint, 0.55f), railFaces);
      b.SetFrame({});
    }
  }
  // Boards stand a finger's width apart; the planking behind them, in the middle of the wall,
  // closes the chinks, so the fence is as solid to the eye as the wall is to the feet (the
  // renderer leaves out what lies behind it).
  MeshBuilder& back = batch.At(AreaAt(wall.center - side * 1.0f), Materials().paint);
  back.SetFrame({{wall.center.x, 0, wall.center.z}, turn, Vec3::One()});
  back.Box({0, height * 0.5f, 0}, {length - step * 0.06f - 0.02f, height, 0.06f},
           Shade(kWeathered, 0.6f));
  back.SetFrame({});
}

// The renderer lights each drawn object with a few lamps: a ground drawn as one piece for all of
// the hub would leave most of its lamps dark on it. So each area's ground comes in tiles, each
// in reach of no more lamps than the renderer lights it with (see GroundTiles).
MeshBuilder& GroundAt(StaticBatch& batch, Vec3 at) {
  const GroundTile* tile = GroundTileAt(at);
  return batch.At(tile ? tile->name : std::string(AreaAt(at)), Materials().ground);
}

// The earth of each area in patches, the dark field beyond the fences, and the gravel paths.
void Ground(StaticBatch& batch) {
  const float cell = 2.0f;
  for (const Area& a : Areas()) {
    for (float x = a.min.x; x < a.max.x - 1e-3f; x += cell)
      for (float z = a.min.y; z < a.max.y - 1e-3f; z += cell) {
        const float w = std::min(cell, a.max.x - x), d = std::min(cell, a.max.y - z);
        MeshBuilder& b = GroundAt(batch, {x + w * 0.5f, 0, z + d * 0.5f});
        const float f = 0.75f + 0.5f * Hash(x + 0.5f, z + 0.5f);
        b.Quad({x + w * 0.5f, 0.002f, z + d * 0.5f}, {w * 0.5f, 0, 0}, {0, 0, -d * 0.5f},
               Shade(a.ground, f));
      }
  }
  MeshBuilder& out = batch.At("Outside", Materials().ground);
  const Color field{0.05f, 0.06f, 0.04f};
  const float far = 160.0f;
  // Four slabs round the yard (the yard's own floor fills the middle).
  out.Quad({0, 0, -20.5f - (far - 20.5f) * 0.5f}, {far, 0, 0}, {0, 0, -(far - 20.5f) * 0.5f},
           field);
  out.Quad({0, 0, 20.5f + (far - 20.5f) * 0.5f}, {far, 0, 0}, {0, 0, -(far - 20.5f) * 0.5f}, field);
  out.Quad({-20.5f - (far - 20.5f) * 0.5f, 0, 0}, {(far - 20.5f) * 0.5f, 0, 0}, {0, 0, -20.5f},
           field);
  out.Quad({20.5f + (far - 20.5f) * 0.5f, 0, 0}, {(far - 20.5f) * 0.5f, 0, 0}, {0, 0, -20.5f},
           field);

  int n = 0;
  for (const PathSpec& p : Paths()) {
    const Vec3 from{p.from.x, 0, p.from.y}, to{p.to.x, 0, p.to.y};
    const Vec3 d = to - from;
    const float len = d.Magnitude();
    if (len < 1e-3f) continue;
    const Vec3 along = d / len;
    const Vec3 across{along.z, 0, -along.x};
    const float y = 0.006f + 0.001f * float(n++ % 4);
    // Gravel in stretches of a metre, each a shade of its own; the ends run under the next path.
    const int pieces = std::max(1, int(len + p.width));
    const float piece = (len + p.width) / float(pieces);
    for (int i = 0; i < pieces; ++i) {
      const Vec3 c = from - along * (p.width * 0.5f) + along * (piece * (float(i) + 0.5f));
      const float f = 0.8f + 0.3f * Hash(c.x * 3.0f, c.z * 3.0f);
      MeshBuilder& b = GroundAt(batch, c);
      b.Quad({c.x, y, c.z}, along * (piece * 0.5f), across * (p.width * 0.5f),
             Shade({0.36f, 0.32f, 0.27f}, f));
    }
  }
}

// A bare point light with no mesh; the posts and awnings it seems to belong to come from the baked
// geometry.
GameObject* Lamp(platform::Scene& scene, platform::Transform* root, const char* name, Vec3 at,
                 Color color, float range, float intensity) {
  GameObject* g = scene.CreateGameObject(name, root);
  g->transform()->SetPosition(at);
  g->layer = kDecorLayer;
  auto* light = g->AddComponent<platform::Light>();
  light->type = platform::LightType::Point;
  light->color = color;
  light->range = range;
  light->intensity = intensity;
  return g;
}

// The text is drawn on its own, so a caller places it just in front of the board it belongs to.
platform::TextMesh* Sign(platform::Scene& scene, platform::Transform* root, const char* name,
                         const char* text, Vec3 at, float yaw, Color color, float size) {
  GameObject* g = scene.CreateGameObject(name, root);
  g->transform()->SetPosition(at);
  g->transform()->SetRotation(Quat::AngleAxis(yaw, Vec3::Up()));
  g->layer = kDecorLayer;
  auto* t = g->AddComponent<platform::TextMesh>();
  t->text = text;
  t->color = color;
  t->characterSize = size;
  return t;
}

void TicketBoothAndExit(StaticBatch& batch) {
  const Vec3 at = TicketBooth();
  const Frame frame = Placed(at, 180);  // its window looks back down the hall
  MeshBuilder& p = batch.At("ExitHall", Materials().wood);
  p.SetFrame(frame);
  const Color red{0.7f, 0.1f, 0.12f}, cream{0.93f, 0.86f, 0.7f};
  p.Box({0, 1.1f, 0}, {1.8f, 2.2f, 1.6f}, red);
  p.Box({0, 2.25f, 0}, {2.0f, 0.1f, 1.8f}, cream);
  p.Box({0, 0.95f, 0.82f}, {1.3f, 0.08f, 0.25f}, {0.45f, 0.3f, 0.17f});  // the sill
  p.SetFrame({});
  MeshBuilder& roof = batch.At("ExitHall", Materials().canvas);
  roof.SetFrame(frame);
  roof.StripedTent({0, 2.3f, 0}, 1.2f, 0.3f, 1.3f, 10, red, cream);
  roof.SetFrame({});
  MeshBuilder& g = batch.At("ExitHall", Materials().glowWarm);
  g.SetFrame(frame);
  g.Box({0, 1.5f, 0.8f}, {1.1f, 0.9f, 0.03f}, {0.9f, 0.7f, 0.45f});  // the lit window
  g.SetFrame({});

  // The exit gate's arch above the fence, and its sign.
  MeshBuilder& arch = batch.At("ExitHall", Materials().metal);
  for (float x : {-1.6f, 1.6f}) arch.Box({x, 2.6f, 19.6f}, {0.3f, 5.2f, 0.3f}, {0.55f, 0.1f, 0.1f});
  arch.Box({0, 5.0f, 19.6f}, {3.6f, 0.8f, 0.2f}, {0.15f, 0.05f, 0.05f});
  MeshBuilder& bulbs = batch.At("ExitHall", Materials().glowRed);
  MeshBuilder& halos = batch.At("ExitHall", Materials().haloRed);
  for (int i = 0; i <= 16; ++i) {
    bulbs.Sphere({-1.7f + 3.4f * float(i) / 16, 5.45f, 19.5f}, 0.06f, 6, {1, 1, 1});
    AddHalo(halos, {-1.7f + 3.4f * float(i) / 16, 5.45f, 19.45f}, 0.26f, 0.35f, 10);
  }
}

// The water-gun game's target on the fence behind its stand, and the striker's sign board.
void GameBoards(StaticBatch& batch) {
  batch.At("EastRoom", Materials().wood)
      .Box({16, 1.9f, 19.55f}, {2.6f, 2.2f, 0.1f}, {0.2f, 0.25f, 0.5f});
  MeshBuilder& p = batch.At("EastRoom", Materials().paint);
  const Color red{0.8f, 0.12f, 0.12f}, white{0.92f, 0.9f, 0.85f};
  for (int ring = 0; ring < 4; ++ring) {
    p.SetFrame({{16, 2.0f, 19.49f - 0.01f * float(ring)},
                Quat::AngleAxis(90, Vec3::Right()),
                Vec3::One()});
    p.Cylinder({}, 0.9f - 0.22f * float(ring), 0.01f, 24, ring % 2 ? white : red, true);
  }
  p.SetFrame({});
  MeshBuilder& m = batch.At("MiddleRoom", Materials().wood);
  m.Box({3, 4.55f, 8.6f}, {1.4f, 0.5f, 0.1f}, {0.55f, 0.1f, 0.1f});
}

// Everything of the grounds that is merged: it depends on the layouts alone.
std::vector<StaticBatch::Baked> Geometry() {
  StaticBatch batch;
  for (const level::BlockSpec& b : level::Blocks()) {
    const std::string name = b.name;
    if (name.rfind("Wall_", 0) == 0) Fence(batch, b);
    if (name.rfind("Stall_", 0) == 0)  // the stalls become booths facing the hub's middle
      AddBooth(batch, DecorGroup(b.center), {b.center.x, 0, b.center.z + 0.3f}, 180, b.size.x,
               {0.75f, 0.15f, 0.2f}, {0.95f, 0.9f, 0.8f}, true);
  }
  Ground(batch);
  for (const BoothSpec& b : Booths())
    AddBooth(batch, DecorGroup(b.position), b.position, b.facing, b.width, b.awningA, b.awningB,
             b.prizes);
  for (const LampSpec& l : Lamps()) AddLampPost(batch, DecorGroup(l.position), l.position);
  for (const BulbStringSpec& s : BulbStrings())
    AddBulbString(batch, AreaAt((s.from + s.to) * 0.5f), s.from, s.to, s.sag, s.bulbs);
  for (const PropSpec& p : Props()) {
    const std::string area = DecorGroup(p.position);
    if (p.kind == PropSpec::HayBale) AddHayBale(batch, area, p.position, p.turn);
    if (p.kind == PropSpec::Crate) AddCrate(batch, area, p.position, p.turn);
    if (p.kind == PropSpec::Barrel) AddBarrel(batch, area, p.position);
  }
  for (const TentSpec& t : Tents())
    AddTent(batch, "Outside", t.position, t.radius, t.wallHeight, t.peak, t.stripes, t.a, t.b);
  TicketBoothAndExit(batch);
  GameBoards(batch);
  return batch.Bake();
}

}  // namespace

void BuildGrounds(platform::Scene& scene, level::LevelRefs& refs, platform::Transform* root) {
  (void)refs;
  for (const level::BlockSpec& b : level::Blocks()) {
    const std::string name = b.name;
    GameObject* g = scene.FindAny(name);
    if (!g || !(name.rfind("Wall_", 0) == 0 || name.rfind("Stall_", 0) == 0 || name == "Floor"))
      continue;
    // The block-out's box stays the collider and the walkable mesh; only its look goes.
    if (auto* r = g->GetComponent<platform::MeshRenderer>()) r->SetEnabled(false);
    if (name.rfind("Wall_", 0) == 0) {
      // What the fence hides: the wall's box up to its top (the boards' points stand above it),
      // a little short of its ends, where the boards stop short too.
      GameObject* sight = scene.CreateGameObject(name + "_Fence", root);
      sight->layer = kDecorLayer;
      sight->transform()->SetPosition(b.center);
      auto* occluder = sight->AddComponent<platform::Occluder>();
      const bool alongX = b.size.x >= b.size.z;
      occluder->size = alongX ? Vec3{b.size.x - 0.1f, b.size.y, b.size.z}
                              : Vec3{b.size.x, b.size.y, b.size.z - 0.1f};
    }
  }
  static const std::vector<StaticBatch::Baked> baked = Geometry();
  StaticBatch::Place(scene, root, kDecorLayer, baked);

  for (const YardLamp& l : YardLamps())
    Lamp(scene, root, l.name.c_str(), l.position, l.color, l.range, l.intensity);
  const Vec3 booth = TicketBooth();
  Sign(scene, root, "TicketBooth_Sign", "TICKETS", booth + Vec3{0, 2.05f, -0.83f}, 0,
       {1, 0.85f, 0.4f}, 0.16f);
  Sign(scene, root, "Exit_Sign", "EXIT", {0, 5.0f, 19.45f}, 0, {1, 0.3f, 0.25f}, 0.35f);
  Sign(scene, root, "WaterGun_Sign", "SPLASH!", {16, 3.3f, 19.45f}, 0, {0.5f, 0.85f, 1}, 0.14f);
  Sign(scene, root, "Striker_Sign", "STRONGMAN", {3, 4.55f, 8.53f}, 0, {1, 0.85f, 0.35f}, 0.09f);
}

}  // namespace scenes::carnival
