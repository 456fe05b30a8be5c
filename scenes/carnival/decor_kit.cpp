/*
 * Builds fairground scenery out of boxes, spheres, frustums and other simple solids, written into
 * mesh builders held by a static batch. Each piece asks for a builder by group and material, sets
 * that builder's frame to where the piece stands, and then adds shapes in the piece's own
 * coordinates, with y = 0 at its foot. The frame is state that stays in the builder, and other
 * pieces may use the same builder, so a piece puts the empty frame back when it is done. Colour
 * comes mostly from the shapes themselves, while the materials, created once and shared, supply
 * surface pattern and glow.
 */
#include "scenes/carnival/decor_kit.h"

#include <cmath>

#include "scenes/carnival/glow_and_shadow.h"

namespace scenes::carnival {

namespace {

using gen::Frame;
using gen::MeshBuilder;
using platform::Color;
using platform::Quat;
using platform::Vec3;

std::shared_ptr<const platform::Material> Make(
    const char* name, Color color, Color emission,
    platform::SurfacePattern pattern = platform::SurfacePattern::None) {
  auto m = std::make_shared<platform::Material>();
  m->name = name;
  m->color = color;
  m->emission = emission;
  m->pattern = pattern;
  return m;
}

constexpr Color kWood{0.45f, 0.3f, 0.17f};
constexpr Color kDarkWood{0.28f, 0.18f, 0.1f};
constexpr Color kIron{0.12f, 0.16f, 0.14f};
constexpr Color kStraw{0.78f, 0.64f, 0.3f};

// Scales the colour and keeps its alpha. Nothing is clamped, so a factor above 1 lightens: the hay
// bale's top uses 1.1, which takes straw's red from 0.78 to 0.858.
Color Darker(Color c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}

// A builder for `material`, its frame set to `frame`.
MeshBuilder& In(gen::StaticBatch& batch, const std::string& group,
                const std::shared_ptr<const platform::Material>& material, const Frame& frame) {
  MeshBuilder& b = batch.At(group, material);
  b.SetFrame(frame);
  return b;
}

}  // namespace

const DecorMaterials& Materials() {
  // Filled by position, so the order here must match the order of the fields in DecorMaterials.
  // The first five are white and emit nothing, leaving the colour to the vertices. The static is
  // initialised on the first call, and later calls return the same material objects.
  static const DecorMaterials m{
      Make("Paint", {1, 1, 1}, {0, 0, 0}),
      Make("Ground", {1, 1, 1}, {0, 0, 0}, platform::SurfacePattern::Gravel),
      Make("Wood", {1, 1, 1}, {0, 0, 0}, platform::SurfacePattern::Wood),
      Make("Canvas", {1, 1, 1}, {0, 0, 0}, platform::SurfacePattern::Canvas),
      Make("Metal", {1, 1, 1}, {0, 0, 0}, platform::SurfacePattern::PaintedMetal),
      Make("GlowWarm", {1, 0.9f, 0.7f}, {1.0f, 0.78f, 0.45f}),
      Make("GlowRed", {1, 0.5f, 0.5f}, {1.0f, 0.25f, 0.3f}),
      Make("GlowRide", {1, 0.9f, 0.7f}, {3.0f, 2.4f, 1.4f}),
      HaloMaterial("HaloWarm", {1.0f, 0.72f, 0.4f}),
      HaloMaterial("HaloRed", {1.0f, 0.25f, 0.22f}),
  };
  return m;
}

Frame Placed(Vec3 position, float yaw) {
  return {position, Quat::AngleAxis(yaw, Vec3::Up()), Vec3::One()};
}

void AddBooth(gen::StaticBatch& batch, const std::string& group, Vec3 position, float yaw,
              float width, Color a, Color b, bool prizes) {
  const DecorMaterials& mat = Materials();
  const Frame frame = Placed(position, yaw);
  // This reference and the next stay in use while further builders are fetched below, so the batch
  // must not move its builders when it adds one.
  MeshBuilder& p = In(batch, group, mat.wood, frame);
  MeshBuilder& cloth = In(batch, group, mat.canvas, frame);
  const float w = width;
  // Local +z is the front: the counter, then the booth's floor, the back wall against the fence.
  p.Box({0, 0.55f, 0.45f}, {w, 1.1f, 0.35f}, Darker(a, 0.9f));
  p.Box({0, 1.13f, 0.5f}, {w + 0.1f, 0.06f, 0.5f}, kWood);
  // Slots are half a unit wide and only the odd ones are painted, letting the counter's own colour
  // show between them. A width of 3 gives six slots, with stripes centred at -0.75, 0.25 and 1.25.
  // Their centre at z 0.63 puts them slightly proud of the counter's front at 0.625.
  for (int i = 0; i < int(w / 0.5f); ++i)  // stripes painted down the counter's front
    if (i % 2) p.Box({-w * 0.5f + 0.25f + 0.5f * float(i), 0.55f, 0.63f}, {0.5f, 1.0f, 0.02f}, b);
  p.Box({0, 1.4f, -0.7f}, {w, 2.8f, 0.1f}, Darker(b, 0.55f));
  for (float x : {-w * 0.5f, w * 0.5f}) {
    p.Box({x, 1.45f, 0.62f}, {0.12f, 2.9f, 0.12f}, kWood);
    p.Box({x, 1.45f, -0.65f}, {0.12f, 2.9f, 0.12f}, kWood);
    p.Box({x, 1.4f, -0.02f}, {0.06f, 2.8f, 1.3f}, Darker(a, 0.6f));  // the side panels
  }
  // The awning: striped, sloping out over the counter, with a scalloped edge.
  const int stripes = std::max(4, int(w / 0.4f));
  // The awning overhangs the booth by 0.15 on each side and its stripes stretch to fill that span
  // exactly. A width of 3 gives 7 stripes of about 0.47.
  const float sw = (w + 0.3f) / float(stripes);
  for (int i = 0; i < stripes; ++i) {
    const Color c = i % 2 ? b : a;
    const float x = -(w + 0.3f) * 0.5f + sw * (float(i) + 0.5f);
    // SetFrame replaces the frame instead of adding to it, so each tilted strip has to be composed
    // with the booth's frame through Within, or it would land near the world's origin.
    cloth.SetFrame(
        Frame{{x, 3.0f, 0.1f}, Quat::AngleAxis(22, Vec3::Right()), Vec3::One()}.Within(frame));
    cloth.Box({0, 0, 0}, {sw, 0.05f, 1.8f}, c);
    // The half turn about z makes the frustum, which grows upwards from its base, hang down from
    // the awning's front edge.
    cloth.SetFrame(
        Frame{{x, 2.56f, 0.98f}, Quat::AngleAxis(180, Vec3::Forward()), Vec3::One()}.Within(frame));
    cloth.Frustum({0, -0.02f, 0}, sw * 0.5f, 0.01f, 0.22f, 6, c, false);
  }
  cloth.SetFrame({});
  p.Box({0, 3.55f, -0.66f}, {w * 0.8f, 0.6f, 0.08f}, Darker(a, 0.8f));  // the sign board
  if (prizes) {
    // Two shelves of prizes: round bears in loud colours.
    MeshBuilder& plush = In(batch, group, mat.paint, frame);
    const Color bears[] = {{0.95f, 0.4f, 0.6f},
                           {0.4f, 0.75f, 0.95f},
                           {0.95f, 0.85f, 0.3f},
                           {0.6f, 0.9f, 0.45f},
                           {0.9f, 0.55f, 0.25f}};
    for (int shelf = 0; shelf < 2; ++shelf) {
      const float y = 1.35f + 0.7f * float(shelf);
      p.Box({0, y, -0.45f}, {w - 0.2f, 0.05f, 0.4f}, kWood);
      // Only whole 0.45 slots are filled, starting from the left end. A width of 3 leaves 2.6 of
      // shelf and gives five bears, at x from -1.075 to 0.725.
      const int count = int((w - 0.4f) / 0.45f);
      for (int i = 0; i < count; ++i) {
        // The upper shelf starts two colours further on, so a bear never stands directly above one
        // of its own colour.
        const Color c = bears[(i + shelf * 2) % 5];
        const float x = -(w - 0.4f) * 0.5f + 0.225f + 0.45f * float(i);
        plush.Sphere({x, y + 0.17f, -0.45f}, 0.14f, 8, c);
        plush.Sphere({x, y + 0.4f, -0.43f}, 0.1f, 8, c);
        plush.Sphere({x - 0.08f, y + 0.49f, -0.43f}, 0.04f, 6, c);
        plush.Sphere({x + 0.08f, y + 0.49f, -0.43f}, 0.04f, 6, c);
      }
    }
    plush.SetFrame({});
  }
  p.SetFrame({});
  // Bulbs round the sign.
  MeshBuilder& g = In(batch, group, mat.glowWarm, frame);
  // The loops run to bulbs inclusive, so a row has one more bulb than this number: a width of 3
  // gives ten, from x -1.2 to 1.2, the width of the sign board. The number is also a divisor, so
  // the width must be at least a third of a unit.
  const int bulbs = int(w * 3.0f);
  for (int i = 0; i <= bulbs; ++i) {
    const float x = -w * 0.4f + w * 0.8f * float(i) / float(bulbs);
    g.Sphere({x, 3.88f, -0.6f}, 0.045f, 6, {1, 1, 1});
    g.Sphere({x, 3.22f, -0.6f}, 0.045f, 6, {1, 1, 1});
  }
  MeshBuilder& halo = In(batch, group, mat.haloWarm, frame);
  // Only every second bulb gets a halo, at the same x as the bulb it surrounds.
  for (int i = 0; i <= bulbs; i += 2) {
    const float x = -w * 0.4f + w * 0.8f * float(i) / float(bulbs);
    AddHalo(halo, {x, 3.88f, -0.56f}, 0.2f, 0.28f, 8);
    AddHalo(halo, {x, 3.22f, -0.56f}, 0.2f, 0.28f, 8);
  }
  AddHalo(halo, {0, 2.86f, 0.1f}, 0.7f, 0.22f, 12);  // the lamp under the awning
  halo.SetFrame({});
  // Drawn before the glow builder's frame is cleared, because the lamp is still placed in the
  // booth's coordinates.
  g.Box({0, 2.9f, 0.1f}, {w * 0.5f, 0.04f, 0.04f}, {1, 1, 1});  // the lamp under the awning
  g.SetFrame({});
}

void AddLampPost(gen::StaticBatch& batch, const std::string& group, Vec3 foot) {
  const DecorMaterials& mat = Materials();
  MeshBuilder& p = In(batch, group, mat.metal, Placed(foot, 0));
  p.Frustum({0, 0, 0}, 0.18f, 0.12f, 0.4f, 8, kIron);
  // The pole starts on top of the 0.4 high base and ends at 3.5, where the hood sits, so its last
  // 0.35 runs up inside the lantern glass added below.
  p.Cylinder({0, 0.4f, 0}, 0.06f, 3.1f, 8, kIron, false);
  p.Frustum({0, 3.5f, 0}, 0.22f, 0.05f, 0.25f, 8, kIron);  // the lantern's hood
  p.Torus({0, 3.5f, 0}, 0.16f, 0.02f, 10, 4, kIron);
  p.SetFrame({});
  MeshBuilder& g = In(batch, group, mat.glowWarm, Placed(foot, 0));
  g.Frustum({0, 3.15f, 0}, 0.1f, 0.15f, 0.35f, 8, {1, 1, 1});
  g.SetFrame({});
  MeshBuilder& halo = In(batch, group, mat.haloWarm, Placed(foot, 0));
  AddHalo(halo, {0, 3.32f, 0}, 1.0f, 0.32f, 16);
  halo.SetFrame({});
}

void AddBulbString(gen::StaticBatch& batch, const std::string& group, Vec3 from, Vec3 to, float sag,
                   int bulbs) {
  const DecorMaterials& mat = Materials();
  // The frames are empty because the two end points are already in the batch's own space.
  MeshBuilder& wire = In(batch, group, mat.paint, {});
  MeshBuilder& warm = In(batch, group, mat.glowWarm, {});
  MeshBuilder& red = In(batch, group, mat.glowRed, {});
  auto at = [&](float t) {
    Vec3 p = from + (to - from) * t;
    // A parabola standing in for a hanging cable: 4t(1 - t) is 0 at both ends and 1 in the middle,
    // so sag is the greatest drop. With a sag of 0.8, the point at t = 0.25 hangs 0.6 below the
    // straight line.
    p.y -= sag * 4.0f * t * (1.0f - t);
    return p;
  };
  // One more piece than bulbs puts every bulb at a joint and none at the ends: 4 bulbs give 5
  // pieces, with joints at t = 0.2, 0.4, 0.6 and 0.8. With no bulbs the wire is a single straight
  // piece that shows no sag.
  const int pieces = bulbs + 1;
  for (int i = 0; i < pieces; ++i) {
    const Vec3 a = at(float(i) / float(pieces)), b = at(float(i + 1) / float(pieces));
    const Vec3 d = b - a;
    const float len = d.Magnitude();
    // A piece this short has no usable direction, and dividing by its length below could divide by
    // zero.
    if (len < 1e-3f) continue;
    wire.SetFrame({(a + b) * 0.5f, Quat::LookRotation(d / len), Vec3::One()});
    wire.Box({}, {0.015f, 0.015f, len}, {0.05f, 0.05f, 0.05f});
  }
  wire.SetFrame({});
  MeshBuilder& warmHalo = In(batch, group, mat.haloWarm, {});
  MeshBuilder& redHalo = In(batch, group, mat.haloRed, {});
  for (int i = 1; i <= bulbs; ++i) {
    // Lowered by the bulb's own radius, so its top just touches the wire.
    const Vec3 p = at(float(i) / float(bulbs + 1)) - Vec3{0, 0.07f, 0};
    (i % 2 ? warm : red).Sphere(p, 0.07f, 6, {1, 1, 1});
    AddHalo(i % 2 ? warmHalo : redHalo, p, 0.32f, 0.35f, 10);
  }
}

void AddHayBale(gen::StaticBatch& batch, const std::string& group, Vec3 at, float yaw) {
  MeshBuilder& p = In(batch, group, Materials().paint, Placed(at, yaw));
  p.Box({0, 0.35f, 0}, {1.2f, 0.7f, 0.8f}, kStraw);
  // The bands are 0.02 larger than the bale in height and depth, which lifts them clear of its
  // faces.
  for (float x : {-0.3f, 0.3f}) p.Box({x, 0.35f, 0}, {0.04f, 0.72f, 0.82f}, Darker(kStraw, 0.5f));
  p.Box({0, 0.71f, 0}, {1.1f, 0.02f, 0.7f}, Darker(kStraw, 1.1f));
  p.SetFrame({});
}

void AddCrate(gen::StaticBatch& batch, const std::string& group, Vec3 at, float yaw) {
  MeshBuilder& p = In(batch, group, Materials().wood, Placed(at, yaw));
  p.Box({0, 0.4f, 0}, {0.8f, 0.8f, 0.8f}, kWood);
  // The frame boards on every side, and a painted mark.
  for (float s : {-1.0f, 1.0f}) {
    // Full slabs at the bottom and top, 0.04 wider than the crate, so one box makes the edge
    // boards of all four sides at once.
    p.Box({0, 0.4f + s * 0.36f, 0}, {0.84f, 0.08f, 0.84f}, kDarkWood);
    p.Box({s * 0.36f, 0.4f, 0.41f}, {0.08f, 0.8f, 0.03f}, kDarkWood);
    p.Box({s * 0.36f, 0.4f, -0.41f}, {0.08f, 0.8f, 0.03f}, kDarkWood);
    p.Box({0.41f, 0.4f, s * 0.36f}, {0.03f, 0.8f, 0.08f}, kDarkWood);
    p.Box({-0.41f, 0.4f, s * 0.36f}, {0.03f, 0.8f, 0.08f}, kDarkWood);
  }
  p.SetFrame({});
  MeshBuilder& mark = In(batch, group, Materials().paint, Placed(at, yaw));
  mark.Box({0, 0.4f, 0.42f}, {0.3f, 0.3f, 0.01f}, {0.7f, 0.15f, 0.12f});
  mark.SetFrame({});
}

void AddBarrel(gen::StaticBatch& batch, const std::string& group, Vec3 at) {
  MeshBuilder& p = In(batch, group, Materials().wood, Placed(at, 0));
  p.Frustum({0, 0, 0}, 0.32f, 0.38f, 0.45f, 12, kWood, true);
  // The second half mirrors the first, and both are 0.38 wide where they meet at y 0.45, which
  // gives the barrel its bulge.
  p.Frustum({0, 0.45f, 0}, 0.38f, 0.32f, 0.45f, 12, kWood, true);
  p.SetFrame({});
  MeshBuilder& hoops = In(batch, group, Materials().metal, Placed(at, 0));
  for (float y : {0.08f, 0.45f, 0.82f}) hoops.Cylinder({0, y, 0}, 0.385f, 0.05f, 12, kIron, false);
  hoops.SetFrame({});
}

void AddTent(gen::StaticBatch& batch, const std::string& group, Vec3 at, float radius,
             float wallHeight, float peak, int stripes, Color a, Color b) {
  // The entrance (local -z) faces the yard.
  const Frame frame{at, Quat::LookRotation(Vec3{at.x, 0, at.z}.Normalized()), Vec3::One()};
  MeshBuilder& p = In(batch, group, Materials().canvas, frame);
  p.StripedTent({}, radius, wallHeight, peak, stripes, a, b);
  // Pennants round the eaves.
  for (int i = 0; i < stripes; ++i) {
    // Pennants are spaced evenly round the full circle, 45 degrees apart for 8 stripes. Their
    // colours alternate all the way round only when the stripe count is even; an odd count puts
    // two of one colour side by side where the ring closes.
    const float ang = 2.0f * platform::kPi * float(i) / float(stripes);
    const Vec3 e{std::cos(ang) * radius * 1.05f, wallHeight, std::sin(ang) * radius * 1.05f};
    p.SetFrame(Frame{e, Quat::AngleAxis(180, Vec3::Forward()), Vec3::One()}.Within(frame));
    p.Frustum({}, 0.35f, 0.01f, 0.6f, 4, i % 2 ? a : b, false);
  }
  p.SetFrame({});
  MeshBuilder& g = In(batch, group, Materials().glowWarm, frame);
  g.Box({0, 1.4f, -radius - 0.02f}, {2.2f, 2.8f, 0.05f}, {0.8f, 0.6f, 0.4f});  // a lit entrance
  g.SetFrame({});
}

}  // namespace scenes::carnival
