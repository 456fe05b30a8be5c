// The Ferris wheel and the carousel, beyond the fences: tall enough to be seen over them from
// anywhere in the yard, lit, and turning. Their stands are static decor; the turning parts are
// one object each (and the wheel's cars), posed by the ride components.
#include <cmath>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "scenes/carnival/carnival_grounds.h"
#include "scenes/carnival/carnival_layout.h"
#include "scenes/carnival/decor_kit.h"
#include "scenes/carnival/ride_motion.h"

namespace scenes::carnival {

namespace {

using gen::Frame;
using gen::MeshBuilder;
using platform::Color;
using platform::GameObject;
using platform::Quat;
using platform::Vec3;

constexpr Color kSteel{0.75f, 0.74f, 0.7f};
constexpr Color kRideRed{0.75f, 0.12f, 0.14f};
constexpr Color kRideCream{0.93f, 0.86f, 0.7f};
constexpr Color kRideGold{0.85f, 0.65f, 0.25f};

using MeshPtr = std::shared_ptr<const platform::Mesh>;

// Layer, mesh and material are set here for the turning parts. The mesh is shared rather than
// copied, so the ten cars all point at one.
GameObject* Drawn(platform::Scene& scene, const std::string& name, platform::Transform* parent,
                  const MeshPtr& mesh, const std::shared_ptr<const platform::Material>& m) {
  GameObject* g = scene.CreateGameObject(name, parent);
  g->layer = kDecorLayer;
  g->AddComponent<platform::MeshFilter>()->mesh = mesh;
  g->AddComponent<platform::MeshRenderer>()->material = m;
  return g;
}

// What the rides are made of, built once a run: the stands merged, the turning parts whole.
struct Parts {
  // Already placed in the yard, while the meshes below are modelled about their own pivots so that
  // a transform can turn them.
  std::vector<gen::StaticBatch::Baked> stands;
  MeshPtr rim, rimBulbs, car, top, topBulbs;
};

// A strut from a to b, square in section.
void Strut(MeshBuilder& b, Vec3 a, Vec3 c, float thick, Color color) {
  // The ends must differ, since the direction is divided by the length.
  const Vec3 d = c - a;
  const float len = d.Magnitude();
  const Frame keep = b.frame();
  // The box is centred on the midpoint with its length along local z, which LookRotation points
  // down the strut. Within keeps that inside the caller's frame, so struts can be given in ride
  // coordinates.
  b.SetFrame(Frame{(a + c) * 0.5f, Quat::LookRotation(d / len), Vec3::One()}.Within(keep));
  b.Box({}, {thick, thick, len}, color);
  b.SetFrame(keep);
}

void WheelParts(gen::StaticBatch& batch, Parts& parts) {
  const RideSpec w = FerrisWheel();
  // Wheel() hangs the turning part at this same height, so the two sums must change together or
  // the axle leaves its stand.
  const float hubHeight = w.size + 1.5f;
  // The stand: two A-frames either side of the wheel.
  MeshBuilder& stand = batch.At("Rides", Materials().metal);
  stand.SetFrame(Placed(w.position, w.facing));
  for (float z : {-1.2f, 1.2f}) {
    Strut(stand, {-w.size * 0.55f, 0, z}, {0, hubHeight, z * 0.6f}, 0.35f, kSteel);
    Strut(stand, {w.size * 0.55f, 0, z}, {0, hubHeight, z * 0.6f}, 0.35f, kSteel);
    // The crossbar meets the legs. At 0.45 of the height a leg has come in from 0.55 to 0.55 *
    // 0.55, about 0.3 of the radius, and from z 1.2 to about 0.98, against the bar's 0.96.
    Strut(stand, {-w.size * 0.3f, hubHeight * 0.45f, z * 0.8f},
          {w.size * 0.3f, hubHeight * 0.45f, z * 0.8f}, 0.2f, kSteel);
  }
  stand.Box({0, 0.3f, 0}, {w.size * 1.3f, 0.6f, 3.4f}, {0.3f, 0.28f, 0.26f});  // the platform
  // The builder belongs to the batch, so the frame is cleared for whatever is added to it next.
  stand.SetFrame({});

  // The turning wheel: two rims, spokes, the hub, and its bulbs, about the local z axle.
  MeshBuilder rim("FerrisWheel_Rim");
  MeshBuilder bulbs("FerrisWheel_Bulbs");
  const int spokes = 16;
  for (float z : {-0.7f, 0.7f}) {
    // A torus lies flat, so a quarter turn about x stands it upright around the z axle.
    rim.SetFrame({{0, 0, z}, Quat::AngleAxis(90, Vec3::Right()), Vec3::One()});
    rim.Torus({}, w.size, 0.12f, 48, 5, kRideRed);
    rim.Torus({}, w.size * 0.55f, 0.08f, 32, 4, kRideCream);
    rim.SetFrame({});
    for (int i = 0; i < spokes; ++i) {
      const float a = 2.0f * platform::kPi * float(i) / float(spokes);
      const Vec3 out{std::cos(a) * w.size, std::sin(a) * w.size, z};
      Strut(rim, {0, 0, z}, out, 0.1f, kSteel);
      // Bulbs sit on the outward side of each rim: at z = 0.7 the centre is at 0.85, clear of the
      // 0.12 tube, and at -0.7 it is at -0.85.
      bulbs.Sphere(out * 1.0f + Vec3{0, 0, z > 0 ? 0.15f : -0.15f}, 0.16f, 6, {1, 1, 1});
      bulbs.Sphere(Vec3{out.x * 0.55f, out.y * 0.55f, z + (z > 0 ? 0.1f : -0.1f)}, 0.12f, 6,
                   {1, 1, 1});
    }
  }
  // The cylinder grows from its base along the turned axis, so starting at -1 with length 2 it
  // passes through both rims.
  rim.SetFrame({{0, 0, -1.0f}, Quat::AngleAxis(90, Vec3::Right()), Vec3::One()});
  rim.Cylinder({}, 0.6f, 2.0f, 12, kRideGold);
  rim.SetFrame({});
  parts.rim = rim.Build();
  parts.rimBulbs = bulbs.Build();
  // The cars hang from the rim, level whatever the wheel's angle.
  MeshBuilder car("FerrisWheel_Car");
  // The origin is the point the car hangs from, so the cabin is modelled below zero.
  car.Box({0, -1.3f, 0}, {1.6f, 1.0f, 1.2f}, kRideRed);
  car.Box({0, -0.75f, 0}, {1.7f, 0.1f, 1.3f}, kRideCream);
  car.Frustum({0, -0.7f, 0}, 0.95f, 0.15f, 0.5f, 8, kRideCream);
  car.Box({0, -0.2f, 0}, {0.1f, 0.6f, 0.1f}, kSteel);
  parts.car = car.Build();
}

void Wheel(platform::Scene& scene, const Parts& parts, platform::Transform* root) {
  const RideSpec w = FerrisWheel();
  GameObject* ride = scene.CreateGameObject("FerrisWheel", root);
  ride->layer = kDecorLayer;
  ride->transform()->SetPosition(w.position);
  ride->transform()->SetRotation(Quat::AngleAxis(w.facing, Vec3::Up()));
  GameObject* wheel =
      Drawn(scene, "FerrisWheel_Wheel", ride->transform(), parts.rim, Materials().metal);
  wheel->transform()->SetLocalPosition({0, w.size + 1.5f, 0});
  // A child of the wheel, so the bulbs turn with the rim; a separate object because they need the
  // glowing material.
  Drawn(scene, "FerrisWheel_Bulbs", wheel->transform(), parts.rimBulbs, Materials().glowRide);
  auto* motion = ride->AddComponent<FerrisWheelMotion>();
  motion->wheel = wheel->transform();
  motion->radius = w.size;
  motion->degreesPerSecond = w.speed;
  // Cars are children of the ride, not of the wheel, or its rotation would tip them over. They get
  // no position here; the motion component receives their transforms and poses them.
  for (int i = 0; i < 10; ++i) {
    GameObject* g = Drawn(scene, "FerrisWheel_Car_" + std::to_string(i + 1), ride->transform(),
                          parts.car, Materials().metal);
    motion->cars.push_back(g->transform());
  }
}

// Heights stack up: the fixed base ends at 0.5, the turning floor at 0.7, and the horses' poles
// run from there to 6.5, just inside the canopy that starts at 6.4.
void CarouselParts(gen::StaticBatch& batch, Parts& parts) {
  const RideSpec c = Carousel();
  MeshBuilder& base = batch.At("Rides", Materials().wood);
  base.SetFrame(Placed(c.position, 0));
  base.Cylinder({}, c.size + 0.4f, 0.5f, 32, {0.35f, 0.2f, 0.15f});
  base.Cylinder({0, 0.5f, 0}, 0.5f, 11.5f, 12, kRideGold);  // the centre pole stays put
  base.SetFrame({});

  MeshBuilder turning("Carousel_Top");
  turning.Cylinder({0, 0.5f, 0}, c.size, 0.2f, 32, kRideCream);
  turning.StripedTent({0, 6.4f, 0}, c.size + 0.3f, 1.2f, 5.5f, 20, kRideRed, kRideCream);
  turning.Cylinder({0, 0.7f, 0}, c.size * 0.2f, 5.8f, 16,
                   kRideCream);  // the organ drum at the middle
  const Color horses[] = {{0.95f, 0.95f, 0.9f}, {0.3f, 0.2f, 0.15f}, {0.85f, 0.7f, 0.3f}};
  // Coats repeat every three horses and heights every two, so a multiple of six closes the ring
  // without matching neighbours at the seam.
  const int count = 12;
  for (int i = 0; i < count; ++i) {
    const float a = 2.0f * platform::kPi * float(i) / float(count);
    const Vec3 at{std::cos(a) * c.size * 0.75f, 0, std::sin(a) * c.size * 0.75f};
    turning.Cylinder(at + Vec3{0, 0.7f, 0}, 0.05f, 5.8f, 6, kRideGold, false);
    // A horse, facing along the ride's turn.
    const Frame keep = turning.frame();
    // Turning by -a keeps each horse on the tangent: at a = 0 it stands on +x and looks along +z.
    // Odd horses ride at 2.0, even ones at 1.6.
    turning.SetFrame({at + Vec3{0, 1.6f + 0.4f * float(i % 2), 0},
                      Quat::AngleAxis(-a * platform::kRad2Deg, Vec3::Up()), Vec3::One()});
    const Color h = horses[i % 3];
    turning.Box({0, 0, 0}, {0.35f, 0.45f, 1.1f}, h);
    turning.Box({0, 0.35f, 0.55f}, {0.25f, 0.55f, 0.3f}, h);
    turning.Box({0, 0.55f, 0.75f}, {0.22f, 0.22f, 0.45f}, h);
    // Hooves end 0.8 below the horse's origin, so the lower horses clear the floor by 0.1.
    for (float x : {-0.12f, 0.12f})
      for (float z : {-0.4f, 0.4f}) turning.Box({x, -0.5f, z}, {0.09f, 0.6f, 0.09f}, h);
    turning.Box({0, 0.24f, -0.1f}, {0.38f, 0.08f, 0.4f}, kRideRed);  // the saddle
    // The next pole is placed in the ride's coordinates, so the horse's frame must not linger.
    turning.SetFrame(keep);
  }
  parts.top = turning.Build();
  MeshBuilder bulbs("Carousel_Bulbs");
  for (int i = 0; i < 40; ++i) {
    const float a = 2.0f * platform::kPi * float(i) / 40.0f;
    // Just outside the canopy's edge (size + 0.3) and just below its foot at 6.4.
    bulbs.Sphere({std::cos(a) * (c.size + 0.35f), 6.35f, std::sin(a) * (c.size + 0.35f)}, 0.16f, 6,
                 {1, 1, 1});
  }
  parts.topBulbs = bulbs.Build();
}

void CarouselRide(platform::Scene& scene, const Parts& parts, platform::Transform* root) {
  const RideSpec c = Carousel();
  GameObject* top = scene.CreateGameObject("Carousel", root);
  top->layer = kDecorLayer;
  top->transform()->SetPosition(c.position);
  Drawn(scene, "Carousel_Top", top->transform(), parts.top, Materials().paint);
  Drawn(scene, "Carousel_Bulbs", top->transform(), parts.topBulbs, Materials().glowRide);
  // The spinner sits on the parent, so canopy and bulbs turn as one.
  auto* spinner = top->AddComponent<Spinner>();
  spinner->degreesPerSecond = c.speed;
}

}  // namespace

void BuildRides(platform::Scene& scene, platform::Transform* root) {
  // Built on the first call and kept for the rest of the run, so later scenes reuse the meshes and
  // only create new objects.
  static const Parts parts = [] {
    Parts p;
    gen::StaticBatch batch;
    WheelParts(batch, p);
    CarouselParts(batch, p);
    // Baking comes after both rides have added their stands, or the later one would be left out.
    p.stands = batch.Bake();
    return p;
  }();
  gen::StaticBatch::Place(scene, root, kDecorLayer, parts.stands);
  Wheel(scene, parts, root);
  CarouselRide(scene, parts, root);
}

}  // namespace scenes::carnival
