#include "scenes/carnival/fixture_looks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/interaction/door.h"
#include "game/interaction/inventory_manager.h"
#include "game/level/loader_manager.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "scenes/blockout.h"
#include "scenes/carnival/decor_kit.h"
#include "scenes/carnival/glow_and_shadow.h"
#include "scenes/carnival/item_glint.h"
#include "scenes/carnival/item_models.h"
#include "scenes/gen/colour_marks.h"
#include "scenes/gen/mesh_builder.h"
#include "scenes/level/fixtures_layout.h"
#include "scenes/level/level_layout.h"
#include "scenes/level/level_refs.h"

namespace scenes::carnival {

namespace {

using game::ItemKind;
using gen::Frame;
using gen::MeshBuilder;
using platform::Color;
using platform::GameObject;
using platform::Quat;
using platform::Vec3;

constexpr Color kFixtureWhite{1, 1, 1};

void SetMesh(GameObject* g, std::shared_ptr<const platform::Mesh> mesh) {
  if (!g) return;
  if (auto* f = g->GetComponent<platform::MeshFilter>()) f->mesh = std::move(mesh);
}

void SetMaterial(GameObject* g, std::shared_ptr<const platform::Material> m) {
  if (!g) return;
  if (auto* r = g->GetComponent<platform::MeshRenderer>()) r->material = std::move(m);
}

Color ColourOfRenderer(const GameObject* g) {
  auto* r = g ? g->GetComponent<platform::MeshRenderer>() : nullptr;
  return r && r->material ? r->material->color : Color{};
}

std::shared_ptr<const platform::Material> Tinted(const std::string& name, Color c, Color glow) {
  auto m = std::make_shared<platform::Material>();
  m->name = name;
  m->color = c;
  m->emission = glow;
  return m;
}

GameObject* Child(platform::Scene& scene, GameObject* parent, const std::string& name,
                  std::shared_ptr<const platform::Mesh> mesh,
                  std::shared_ptr<const platform::Material> material, Vec3 localAt,
                  Quat localTurn = {}) {
  GameObject* g = scene.CreateGameObject(name, parent->transform());
  g->transform()->SetLocalPosition(localAt);
  g->transform()->SetLocalRotation(localTurn);
  g->layer = kDecorLayer;
  g->AddComponent<platform::MeshFilter>()->mesh = std::move(mesh);
  g->AddComponent<platform::MeshRenderer>()->material = std::move(material);
  return g;
}

Vec3 BoxSize(const GameObject* g) {
  auto* box = g ? g->GetComponent<platform::BoxCollider>() : nullptr;
  return box ? box->size() : Vec3{0.3f, 0.4f, 0.2f};
}

// ---- Items ----

struct ItemObjects {
  ItemKind kind;
  Vec3 size;
};

// The scene's own item (the one that is not the template) of a kind, active or not.
GameObject* SceneItem(platform::Scene& scene, const GameObject* templ) {
  if (!templ) return nullptr;
  const std::string name =
      templ->name.substr(0, templ->name.size() - std::string("_Template").size());
  return scene.FindAny(name);
}

}  // namespace

namespace {
// Items glow faintly in their own colour: in the dark, a thing to pick stands out from the decor.
void Glimmer(GameObject* g) {
  auto* r = g ? g->GetComponent<platform::MeshRenderer>() : nullptr;
  if (!r || !r->material) return;
  const Color c = r->material->color;
  r->material = Tinted(r->material->name, c, {c.r * 0.22f, c.g * 0.22f, c.b * 0.22f});
}
}  // namespace

void DressItems(platform::Scene& scene, level::LevelRefs& refs) {
  game::InventoryManager& im = *refs.inventory;
  int glints = 0;
  for (const level::ItemSpec& spec : level::Items()) {
    const auto o = im.ObjectsOf(spec.kind);
    // Floor items and their templates stand on their base; the held one hangs from its middle,
    // reaching forward from the hand.
    const Vec3 floorBase{0, 0, 0};
    const Vec3 heldBase{0, -spec.size.y * 0.5f, spec.size.z * 0.5f};
    // Each item glints at its own moment, so the yard never flashes all at once.
    const float offset = float(glints++) * 0.37f;
    for (GameObject* g : {SceneItem(scene, o.templ), o.templ}) {
      if (!g) continue;
      DressItem(scene, *g, spec.kind, spec.size, floorBase, kDecorLayer);
      FitItemToCollider(*g);
      Glimmer(g);
      AddGlint(scene, *g, spec.size.y + 0.18f, offset - std::floor(offset), kDecorLayer);
      AddGroundShadow(scene, g->transform(), g->name + "_Shadow",
                      std::max(spec.size.x, spec.size.z) * 0.55f + 0.06f, kDecorLayer, 0.5f);
    }
    if (o.hand) DressItem(scene, *o.hand, spec.kind, spec.size, heldBase, o.hand->layer, true);
  }
  // The stand-ins that look like items: centred boxes in the block-out.
  auto standIn = [&](GameObject* g, ItemKind kind) {
    if (!g) return;
    for (const level::ItemSpec& spec : level::Items())
      if (spec.kind == kind)
        DressItem(scene, *g, kind, spec.size, {0, -spec.size.y * 0.5f, 0}, kDecorLayer);
  };
  standIn(im.FakeHammer, ItemKind::Hammer);
  standIn(im.Placed_Mallet, ItemKind::Mallet);
  standIn(im.Placed_WaterGun, ItemKind::WaterGun);
}

// ---- Doors and padlocks ----

namespace {

// A door of boards in a frame, braced and strapped, `size` as its box (thin along z); painted
// in shades of white that the door's own colour tints.
std::shared_ptr<const platform::Mesh> DoorMesh(Vec3 size, bool painted) {
  MeshBuilder b("Door");
  // A painted-on door is only its face, flat on the wall.
  const float w = size.x, h = size.y, t = painted ? size.z * 0.3f : size.z;
  const int boards = 5;
  for (int i = 0; i < boards; ++i) {
    const float x = -w * 0.5f + w * (float(i) + 0.5f) / float(boards);
    const float f = i % 2 ? 0.86f : 1.0f;
    b.Box({x, 0, 0}, {w / float(boards) * 0.96f, h, t * 0.8f}, {f, f, f});
  }
  // The boards' chinks show the dark of the door's inside, not the room behind it: a shut door
  // hides that room from the renderer too.
  if (!painted) b.Box({}, {w * 0.96f, h * 0.96f, t * 0.3f}, {0.1f, 0.1f, 0.1f});
  const Color frame{0.55f, 0.55f, 0.55f};
  b.Box({0, h * 0.5f - 0.06f, 0}, {w, 0.12f, t}, frame);
  b.Box({0, -h * 0.5f + 0.06f, 0}, {w, 0.12f, t}, frame);
  b.Box({-w * 0.5f + 0.06f, 0, 0}, {0.12f, h, t}, frame);
  b.Box({w * 0.5f - 0.06f, 0, 0}, {0.12f, h, t}, frame);
  // The brace, a Z on both faces.
  const float diag = std::sqrt(w * w + h * h * 0.36f);
  for (float s : {-1.0f, 1.0f}) {
    b.Box({0, h * 0.3f, s * t * 0.45f}, {w * 0.92f, 0.14f, 0.04f}, frame);
    b.Box({0, -h * 0.3f, s * t * 0.45f}, {w * 0.92f, 0.14f, 0.04f}, frame);
    b.SetFrame({{0, 0, s * t * 0.45f},
                Quat::AngleAxis(std::atan2(h * 0.6f, w) * platform::kRad2Deg, {0, 0, 1}),
                Vec3::One()});
    b.Box({}, {diag * 0.92f, 0.12f, 0.04f}, frame);
    b.SetFrame({});
  }
  return b.Build();
}

// A door's box may be thin along x: its meshes are built thin along z and turned.
Quat DoorTurn(Vec3 size) {
  return size.x < size.z ? Quat::AngleAxis(90, Vec3::Up()) : Quat{};
}
Vec3 DoorLocalSize(Vec3 size) {
  return size.x < size.z ? Vec3{size.z, size.y, size.x} : size;
}

// Rebuilt in the door's own space, so that the turn is baked in and the object keeps its pose.
std::shared_ptr<const platform::Mesh> Turned(const std::shared_ptr<const platform::Mesh>& m,
                                             Quat turn, Vec3 offset = {}) {
  MeshBuilder b(m->name);
  b.SetFrame({offset, turn, Vec3::One()});
  b.Append(*m);
  return b.Build();
}

std::shared_ptr<const platform::Mesh> PadlockMesh(Vec3 size) {
  // Built facing -z (the player's side), body below the shackle.
  MeshBuilder b("Padlock");
  const float w = size.x, h = size.y;
  b.Box({0, -h * 0.17f, 0}, {w * 0.9f, h * 0.6f, size.z * 0.8f}, kFixtureWhite);
  b.Box({0, -h * 0.17f, 0}, {w * 0.96f, h * 0.5f, size.z * 0.7f}, {0.8f, 0.8f, 0.8f});
  // The shackle: the upper half of a ring standing on the body.
  b.SetFrame({{0, h * 0.13f, 0}, Quat::AngleAxis(-90, Vec3::Right()), Vec3::One()});
  b.Torus({}, w * 0.28f, w * 0.06f, 14, 6, {0.75f, 0.75f, 0.78f}, 180);
  b.SetFrame({});
  // Keyhole on the back face, where the key goes; the symbol plate covers the front.
  b.Box({0, -h * 0.22f, size.z * 0.41f}, {0.03f, 0.07f, 0.01f}, {0.1f, 0.1f, 0.1f});
  return b.Build();
}

// Which way the padlock's face looks: away from its door, towards where the player comes from.
Quat FacingAwayFrom(const GameObject* lock, const GameObject* door) {
  const Vec3 size = BoxSize(lock);
  Vec3 away = door ? lock->transform()->position() - door->transform()->position() : Vec3{0, 0, -1};
  Vec3 face = size.x < size.z ? Vec3{away.x < 0 ? -1.0f : 1.0f, 0, 0}
                              : Vec3{0, 0, away.z < 0 ? -1.0f : 1.0f};
  // Local -z is the front.
  return Quat::LookRotation(-face);
}

void DressPadlock(platform::Scene& scene, GameObject* lock, const GameObject* door,
                  const char* colour) {
  if (!lock) return;
  const Vec3 size = BoxSize(lock);
  const Vec3 local = size.x < size.z ? Vec3{size.z, size.y, size.x} : size;
  const Quat turn = FacingAwayFrom(lock, door);
  SetMesh(lock, Turned(PadlockMesh(local), turn));
  MadeOf(lock, platform::SurfacePattern::PaintedMetal);
  const Mark mark = MarkOf(colour).mark;
  Child(scene, lock, SymbolObjectName(mark), SymbolPlate(mark, 0.26f), SymbolMaterial(),
        turn * Vec3{0, -local.y * 0.17f, -local.z * 0.45f}, turn);
}

struct DoorColour {
  const char* door;
  const char* lock;
  const char* colour;
};
const DoorColour kDoors[] = {
    {"GREEN_DOOR", "Green_Lock", "Green"},
    {"RED_DOOR", "Red_Lock", "Red"},
    {"BLUE_DOOR", "Blue_Lock", "Blue"},
    {"ORANGE_DOOR", "Orange_Lock", "Orange"},
};

}  // namespace

void DressDoorsAndLocks(platform::Scene& scene, level::LevelRefs& /*refs*/) {
  for (const DoorColour& d : kDoors) {
    GameObject* door = scene.FindAny(d.door);
    if (!door) continue;
    const Vec3 size = BoxSize(door);
    const Quat turn = DoorTurn(size);
    const Vec3 local = DoorLocalSize(size);
    SetMesh(door, Turned(DoorMesh(local, false), turn));
    MadeOf(door, platform::SurfacePattern::Wood);
    door->AddComponent<platform::Occluder>()->size = size;
    // Its symbol on both faces, big enough to read from across the room. The plates are pieces
    // of the door, so they go with it when it opens (and with its object on a restore).
    const Mark mark = MarkOf(d.colour).mark;
    auto* rule = door->GetComponent<game::Door>();
    for (float s : {-1.0f, 1.0f}) {
      const Quat face = turn * Quat::AngleAxis(s < 0 ? 0.0f : 180.0f, Vec3::Up());
      GameObject* plate =
          Child(scene, door, SymbolObjectName(mark), SymbolPlate(mark, 0.8f), SymbolMaterial(),
                turn * Vec3{0, 0.45f, s * (local.z * 0.5f + 0.05f)}, face);
      if (rule) rule->doors.push_back(plate);
    }
    // Both padlocks of the colour (the twin carries the same name).
    std::vector<GameObject*> locks;
    for (auto& o : scene.objects())
      if (o->name == d.lock) locks.push_back(o.get());
    for (GameObject* lock : locks) DressPadlock(scene, lock, door, d.colour);
  }

  // The white padlock on the exit.
  DressPadlock(scene, scene.FindAny("White_Lock"), scene.FindAny("Exitdoor1"), "White");

  // The yellow door: it has no pieces of its own to hide, but its lock goes when it opens and on
  // a restore, so its symbols ride on the lock.
  GameObject* yellow = scene.FindAny("YELLOW_DOOR");
  GameObject* yellowLock = scene.FindAny("YellowLock");
  if (yellow) {
    const Vec3 size = BoxSize(yellow);
    SetMesh(yellow, Turned(DoorMesh(DoorLocalSize(size), false), DoorTurn(size)));
    MadeOf(yellow, platform::SurfacePattern::Wood);
    yellow->AddComponent<platform::Occluder>()->size = size;
  }
  if (yellow && yellowLock) {
    DressPadlock(scene, yellowLock, yellow, "Yellow");
    const Mark mark = MarkOf("Yellow").mark;
    // On the door's face on the lock's side, above the lock.
    const Vec3 doorAt = yellow->transform()->position();
    const Vec3 lockAt = yellowLock->transform()->position();
    const float side = lockAt.x > doorAt.x ? 1.0f : -1.0f;
    const Vec3 world{doorAt.x + side * (BoxSize(yellow).x * 0.5f + 0.05f), doorAt.y + 0.45f,
                     doorAt.z};
    GameObject* plate = Child(scene, yellowLock, SymbolObjectName(mark), SymbolPlate(mark, 0.8f),
                              SymbolMaterial(), {}, Quat::LookRotation({-side, 0, 0}));
    plate->transform()->SetPosition(world);
  }

  // The painted door that never opens, and the exit gate.
  if (GameObject* purple = scene.FindAny("PURPLE_DOOR")) {
    const Vec3 size = BoxSize(purple);
    SetMesh(purple, Turned(DoorMesh(DoorLocalSize(size), true), DoorTurn(size)));
    MadeOf(purple, platform::SurfacePattern::Wood);
  }
  if (GameObject* exit = scene.FindAny("Exitdoor1")) {
    const Vec3 size = BoxSize(exit);
    MeshBuilder b("ExitGate");
    // Two leaves of iron bars with a cross rail, tinted by the gate's own metal.
    for (int i = 0; i < 9; ++i) {
      const float x = -size.x * 0.5f + 0.1f + (size.x - 0.2f) * float(i) / 8.0f;
      b.Box({x, 0, 0}, {0.06f, size.y, 0.06f}, kFixtureWhite);
      b.Frustum({x, size.y * 0.5f, 0}, 0.05f, 0.0f, 0.15f, 4, kFixtureWhite, false);
    }
    for (float y : {-1.1f, 0.0f, 1.1f})
      b.Box({0, y, 0}, {size.x, 0.1f, size.z}, {0.7f, 0.7f, 0.7f});
    b.Box({0, 0, 0.03f}, {size.x - 0.1f, size.y - 0.1f, 0.02f}, {0.18f, 0.16f, 0.2f});  // backing
    SetMesh(exit, b.Build());
    MadeOf(exit, platform::SurfacePattern::PaintedMetal);
  }
}

// ---- Fixtures ----

namespace {

std::shared_ptr<const platform::Mesh> BoardFace(Vec3 size, const char* name) {
  // A control board: a dark panel with bolts and a row of little dials, thin along its box's
  // thin axis.
  const bool alongX = size.x < size.z;
  const Vec3 local = alongX ? Vec3{size.z, size.y, size.x} : size;
  MeshBuilder b(name);
  b.Box({}, local, {0.14f, 0.13f, 0.16f});
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f})
      b.Sphere({x * local.x * 0.44f, y * local.y * 0.42f, -local.z * 0.5f}, 0.025f, 6,
               {0.7f, 0.68f, 0.6f});
  for (int i = 0; i < 4; ++i)
    b.Cylinder({-local.x * 0.3f + local.x * 0.2f * float(i), -local.y * 0.44f, -local.z * 0.5f},
               0.03f, 0.01f, 8, {0.8f, 0.6f, 0.2f});
  // The broken screen: dark red glass with cracks running out from where it was struck.
  const float sw = local.x * 0.8f, sh = local.y * 0.7f, front = -local.z * 0.5f - 0.006f;
  b.Box({0, 0.03f, front}, {sw, sh, 0.01f}, {0.4f, 0.07f, 0.06f});
  const float angles[] = {10, 75, 140, 200, 255, 320};
  for (float a : angles) {
    const float r = a * platform::kDeg2Rad;
    const float len = std::min(sw, sh) * (0.35f + 0.1f * std::sin(a));
    b.SetFrame(
        {{std::cos(r) * len * 0.5f + 0.08f, 0.03f + std::sin(r) * len * 0.5f, front - 0.006f},
         Quat::AngleAxis(a, {0, 0, 1}),
         Vec3::One()});
    b.Box({}, {len, 0.012f, 0.004f}, {0.85f, 0.8f, 0.75f});
  }
  b.SetFrame({});
  return Turned(b.Build(), alongX ? Quat::AngleAxis(90, Vec3::Up()) : Quat{});
}

std::shared_ptr<const platform::Mesh> Keypad(Vec3 size) {
  MeshBuilder b("Keypad");
  b.Box({}, size, {0.12f, 0.12f, 0.14f});
  // Twelve keys in four rows, facing -z (into the hall), and the display's window above.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) {
      const Color key = r == 3 && c != 1 ? Color{0.8f, 0.3f, 0.25f} : Color{0.82f, 0.8f, 0.72f};
      b.Box({(float(c) - 1) * 0.22f, 0.18f - 0.18f * float(r), -size.z * 0.5f - 0.015f},
            {0.16f, 0.13f, 0.03f}, key);
    }
  b.Box({0, 0.4f, -size.z * 0.5f - 0.005f}, {0.8f, 0.14f, 0.01f}, {0.05f, 0.12f, 0.06f});
  return b.Build();
}

std::shared_ptr<const platform::Mesh> Plank(Vec3 size, bool nailed) {
  MeshBuilder b(nailed ? "NailedPlank" : "Plank");
  const bool long_x = size.x >= size.z;
  b.Box({}, size, kFixtureWhite);
  for (float y : {-0.3f, 0.0f, 0.3f})  // grain
    b.Box({0, y * size.y, -size.z * 0.5f - 0.003f},
          {long_x ? size.x * 0.95f : 0.01f, 0.01f, 0.006f}, {0.7f, 0.7f, 0.7f});
  if (nailed)
    for (float x : {-0.45f, 0.45f})
      for (float y : {-0.22f, 0.22f}) {
        b.SetFrame({{x * size.x, y * size.y, -size.z * 0.5f},
                    Quat::AngleAxis(-90, Vec3::Right()),
                    Vec3::One()});
        b.Cylinder({}, 0.025f, 0.012f, 8, {0.3f, 0.3f, 0.32f});
      }
  b.SetFrame({});
  return b.Build();
}

std::shared_ptr<const platform::Mesh> Bubble() {
  // A speech bubble facing +z (the hint turns it to look at the player), white with a rim.
  MeshBuilder b("HintBubble");
  std::vector<platform::Vec2> outline;
  for (int i = 0; i < 24; ++i) {
    const float a = 2.0f * platform::kPi * float(i) / 24.0f;
    outline.push_back({std::cos(a) * 0.32f, std::sin(a) * 0.22f});
  }
  b.SetFrame({{0, 0, -0.02f}, {}, Vec3::One()});
  b.Extrude(outline, 0.04f, kFixtureWhite);
  b.SetFrame({{0.1f, -0.2f, 0}, {}, Vec3::One()});
  const platform::Vec2 tail[] = {{-0.06f, 0.06f}, {0.0f, -0.12f}, {0.08f, 0.06f}};
  b.Extrude(tail, 0.03f, kFixtureWhite);
  b.SetFrame({});
  return b.Build();
}

void HintIcon(platform::Scene& scene, GameObject* bubble, ItemKind kind, Color color) {
  for (const level::ItemSpec& spec : level::Items()) {
    if (spec.kind != kind) continue;
    // The item in miniature, turned to show its side to the player.
    // Seen from above as it lies on the ground (its length across the bubble), standing proud of
    // the bubble's face, and lit from within, as the bubble is, so it reads at any hour. The
    // turn takes the item's length (z) across (x) and its top (y) towards the player (z).
    const float scale = 0.44f / std::max({spec.size.x, spec.size.y, spec.size.z});
    MeshBuilder b(std::string("Hint_") + game::Info(kind).tag);
    b.SetFrame({{0, 0.0f, 0.06f}, Quat::AngleAxis(120, Vec3{1, 1, 1}), {scale, scale, scale}});
    b.Append(*ItemMesh(kind, spec.size));
    const Color dark{color.r * 0.45f, color.g * 0.45f, color.b * 0.45f};
    Child(scene, bubble, b.mesh().name, b.Build(), Tinted(b.mesh().name, dark, dark), {});
  }
}

}  // namespace

void DressFixtures(platform::Scene& scene, level::LevelRefs& refs) {
  game::InventoryManager& im = *refs.inventory;
  const DecorMaterials& mat = Materials();

  // The screen boards: a control panel behind each screen; the screen glows dull red while
  // broken and bright green once repaired.
  for (GameObject* board : {im.Circus_Board, im.Escape_Board}) {
    if (!board) continue;
    SetMesh(board, BoardFace(BoxSize(board), board->name.c_str()));
    SetMaterial(board, mat.paint);
  }
  for (GameObject* screen : {im.Circus_Board_Screen, im.Escape_Board_Screen})
    if (screen)
      SetMaterial(screen, Tinted(screen->name, ColourOfRenderer(screen), {0.25f, 0.03f, 0.02f}));
  auto repaired = Tinted("GreenScreenMat", {0.1f, 0.95f, 0.3f}, {0.1f, 0.6f, 0.2f});
  im.GreenScreenMat = repaired;
  if (auto* loader = scene.FindComponent<game::LoaderManager>()) loader->BoardGreenMat = repaired;

  // The code board: a keypad; its display reads large in green.
  if (im.CodeBoard) {
    SetMesh(im.CodeBoard, Keypad(BoxSize(im.CodeBoard)));
    SetMaterial(im.CodeBoard, mat.paint);
  }
  if (im.DoorCode_Text)
    if (auto* text = im.DoorCode_Text->GetComponent<platform::TextMesh>()) {
      text->color = {0.3f, 1.0f, 0.45f};
      text->characterSize = 0.09f;
      im.DoorCode_Text->transform()->SetPosition({-3, 1.9f, 19.8f});
    }

  // The nailed planks across the exit, and the plank once laid on its spot.
  for (GameObject* plank : {im.Hammer_Plank_Up, im.Hammer_Plank_Down})
    if (plank) SetMesh(plank, Plank(BoxSize(plank), true));
  if (im.Plank_Placed) {
    MeshBuilder b("PlacedPlank");
    const Vec3 size{1, 0.1f, 3};
    for (int i = 0; i < 3; ++i)
      b.Box({-0.33f + 0.33f * float(i), 0, 0}, {0.3f, size.y, size.z},
            i % 2 ? kFixtureWhite : Color{0.85f, 0.85f, 0.85f});
    for (float z : {-1.2f, 1.2f}) b.Box({0, 0.06f, z}, {1.0f, 0.03f, 0.15f}, {0.6f, 0.6f, 0.6f});
    SetMesh(im.Plank_Placed, b.Build());
  }

  // The high striker: the pad the mallet hits, the tower with its scale and the bell on top.
  if (im.Mallet_Receiver) {
    MeshBuilder b("StrikerPad");
    b.Cylinder({0, -0.5f, 0}, 0.4f, 0.7f, 16, {0.8f, 0.8f, 0.8f});
    b.Cylinder({0, 0.2f, 0}, 0.3f, 0.2f, 16, kFixtureWhite);
    b.Cylinder({0, 0.4f, 0}, 0.34f, 0.08f, 16, {0.25f, 0.25f, 0.25f});
    SetMesh(im.Mallet_Receiver, b.Build());
  }
  if (GameObject* tower = scene.FindAny("Mallet_Tower")) {
    MeshBuilder b("StrikerTower");
    const Vec3 size = BoxSize(tower);
    b.Box({}, {size.x, size.y, size.z}, {0.5f, 0.33f, 0.18f});
    // Painted bands from red at the foot to green at the top, a rail for the puck.
    for (int i = 0; i < 8; ++i) {
      const float t = float(i) / 7.0f;
      const Color c{1.0f - t * 0.8f, 0.2f + t * 0.7f, 0.15f};
      b.Box({0, -size.y * 0.5f + 0.4f + 0.45f * float(i), -size.z * 0.5f - 0.01f},
            {size.x * 0.9f, 0.3f, 0.02f}, c);
    }
    b.Sphere({0, size.y * 0.5f + 0.15f, -0.05f}, 0.22f, 12, {0.95f, 0.75f, 0.25f});
    SetMesh(tower, b.Build());
    SetMaterial(tower, mat.wood);
  }
  if (im.Mallet_Hitpart_Blue) {
    MeshBuilder b("StrikerPuck");
    b.Cylinder({0, -0.1f, 0}, 0.15f, 0.2f, 12, kFixtureWhite);
    SetMesh(im.Mallet_Hitpart_Blue, b.Build());
  }
  for (const char* light : {"Mallet_Light1", "Mallet_Light2"})
    if (GameObject* g = scene.FindAny(light)) {
      MeshBuilder b("StrikerLamp");
      b.Sphere({}, 0.12f, 10, kFixtureWhite);
      SetMesh(g, b.Build());
    }

  // The water-gun game: a pedestal with a cradle where the gun goes, and its splash.
  if (GameObject* stand = scene.FindAny("WaterGun_Stand")) {
    MeshBuilder b("WaterGunPedestal");
    b.Frustum({0, -0.3f, 0}, 0.35f, 0.25f, 0.55f, 12, kFixtureWhite);
    b.Cylinder({0, 0.25f, 0}, 0.3f, 0.05f, 12, {0.8f, 0.8f, 0.8f});
    SetMesh(stand, b.Build());
  }
  if (im.WaterGun_Detector) {
    MeshBuilder b("WaterGunCradle");
    b.Box({0, -0.35f, 0}, {0.5f, 0.06f, 0.5f}, kFixtureWhite);
    for (float x : {-0.2f, 0.2f}) b.Box({x, -0.2f, 0}, {0.06f, 0.3f, 0.45f}, {0.8f, 0.8f, 0.8f});
    SetMesh(im.WaterGun_Detector, b.Build());
  }
  if (im.WaterSplach) {
    MeshBuilder b("Splash");
    for (int i = 0; i < 14; ++i) {
      const float a = float(i) * 2.4f;
      b.Sphere({std::cos(a) * 0.25f * float(i % 4) / 3.0f, 0.2f - 0.06f * float(i % 5),
                std::sin(a) * 0.05f},
               0.05f + 0.02f * float(i % 3), 6, kFixtureWhite);
    }
    SetMesh(im.WaterSplach, b.Build());
    SetMaterial(im.WaterSplach, Tinted("WaterSplach", {0.35f, 0.65f, 1.0f}, {0.05f, 0.15f, 0.3f}));
  }

  // The circus ride's car, which the first board's repair sets going.
  if (GameObject* cars = scene.FindAny("CircusCars")) {
    MeshBuilder b("BumperCar");
    b.Box({0, -0.15f, 0}, {1.1f, 0.4f, 1.8f}, kFixtureWhite);
    b.Box({0, 0.15f, -0.4f}, {0.9f, 0.5f, 0.3f}, {0.85f, 0.85f, 0.85f});      // the seat's back
    b.Cylinder({0, -0.4f, 0}, 0.75f, 0.12f, 16, {0.2f, 0.2f, 0.2f});          // the bumper
    b.Cylinder({0, 0.05f, 0.5f}, 0.03f, 2.0f, 6, {0.7f, 0.7f, 0.7f}, false);  // its pole
    SetMesh(cars, b.Build());
  }

  // The hint bubbles show the tool each place wants.
  struct Hint {
    const char* zone;
    ItemKind kind;
  };
  const Hint hints[] = {
      {"Plank_Bubble", ItemKind::Plank},         {"Circus_Board_Bubble", ItemKind::Wrench},
      {"Escape_Board_Bubble", ItemKind::Wrench}, {"WaterGun_Bubble", ItemKind::WaterGun},
      {"Mallet_Bubble", ItemKind::Mallet},
  };
  for (const Hint& h : hints) {
    GameObject* bubble = scene.FindAny(std::string(h.zone) + "_Hint");
    if (!bubble) continue;
    SetMesh(bubble, Bubble());
    SetMaterial(bubble, Tinted("HintBubble", {1, 1, 1}, {0.35f, 0.35f, 0.32f}));
    for (const level::ItemSpec& spec : level::Items())
      if (spec.kind == h.kind) HintIcon(scene, bubble, h.kind, spec.color);
  }
}

}  // namespace scenes::carnival
