/*
 * Checks which collider shapes a trigger zone reports as overlapping it, and that the answer is
 * renewed when either side moves or changes. One table-driven test places a box, ball, capsule or
 * mesh just inside or just outside a turned zone and counts the stay lines in the zone's log. Two
 * further tests keep one scene running and alter the visitor or the zone between steps. Their
 * expected counts are running totals, so the order of the phases matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "fixture.h"
#include "platform/game_object.h"
#include "platform/render.h"

namespace {

using namespace physics_test;

// A zone 2 x 2 x 2 about (0, 1, 0), turned 30 degrees about y, with one visitor; what the zone
// hears of the visitor after a step.
struct Visit {
  const char* what;
  std::function<void(Scene&)> place;
  bool inside;
};

// The turn sets the zone's shape apart from its axis-aligned bounds, which reach 1.37 along world
// x and z instead of 1. The log sits on the zone, so the tests read what the zone hears.
GameObject* TurnedZone(Scene& s) {
  GameObject* zone = Box(s, "Zone", {0, 1, 0}, {2, 2, 2});
  zone->transform()->SetEulerAngles({0, 30, 0});
  The<BoxCollider>(*zone).SetTrigger(true);
  zone->AddComponent<TriggerLog>();
  return zone;
}

// The point `d` out from the zone's centre along its own +x face normal.
Vec3 OutAlongX(float d) {
  // The zone's face lies at d = 1, so a visitor that reaches r towards the zone touches it at d =
  // 1 + r.
  return Quat::Euler({0, 30, 0}) * Vec3{d, 0, 0} + Vec3{0, 1, 0};
}

GameObject* Ball(Scene& s, Vec3 at, float r) {
  GameObject* g = s.CreateGameObject("Visitor");
  g->transform()->SetPosition(at);
  g->AddComponent<platform::SphereCollider>()->SetRadius(r);
  return g;
}

// The height includes both caps. At height 3 and radius 0.3 the cap centres lie at y = 2.2 and
// -0.2, beyond the zone's top and bottom. With the capsule 5 cm into a face, each cap sphere
// misses the zone (0.32 from its edge), so only the straight side overlaps.
GameObject* Pill(Scene& s, Vec3 at, float r, float h) {
  GameObject* g = s.CreateGameObject("Visitor");
  g->transform()->SetPosition(at);
  auto* c = g->AddComponent<CapsuleCollider>();
  c->SetRadius(r);
  c->SetHeight(h);
  return g;
}

TEST(TriggerShapes, AZoneHearsEveryShapeThatOverlapsItAndNoneThatStaysClear) {
  const Visit visits[] = {
      {"a box sunk 5 cm through a face",
       [](Scene& s) {
         // Sharing the zone's yaw keeps the faces parallel: half sizes 1 + 0.5 touch at 1.5, so
         // 1.45 is 5 cm in.
         GameObject* g = Box(s, "Visitor", OutAlongX(1.45f), {1, 1, 1});
         g->transform()->SetEulerAngles({0, 30, 0});
       },
       true},
      {"a box 5 cm off a face",
       [](Scene& s) {
         GameObject* g = Box(s, "Visitor", OutAlongX(1.55f), {1, 1, 1});
         g->transform()->SetEulerAngles({0, 30, 0});
       },
       false},
      {"a box turned 45 degrees pushing a corner 5 cm in",
       [](Scene& s) {
         // Yaw 75 is the zone's 30 plus 45, which points a vertical edge at the face; half the
         // diagonal of a unit square is 0.7071.
         GameObject* g = Box(s, "Visitor", OutAlongX(1.0f + 0.7071f - 0.05f), {1, 1, 1});
         g->transform()->SetEulerAngles({0, 75, 0});
       },
       true},
      {"a box turned 45 degrees with its corner 5 cm off",
       [](Scene& s) {
         // The axis-aligned bounds of the two boxes still overlap here, so comparing bounds alone
         // would report a visitor that is clear.
         GameObject* g = Box(s, "Visitor", OutAlongX(1.0f + 0.7071f + 0.05f), {1, 1, 1});
         g->transform()->SetEulerAngles({0, 75, 0});
       },
       false},
      {"a box wholly inside",
       [](Scene& s) {
         // No surfaces cross in this case, so the overlap has to be found from containment.
         Box(s, "Visitor", {0, 1, 0}, {0.2f, 0.2f, 0.2f});
       },
       true},
      {"a ball reaching 5 cm in", [](Scene& s) { Ball(s, OutAlongX(1.25f), 0.3f); }, true},
      {"a ball 5 cm off a face", [](Scene& s) { Ball(s, OutAlongX(1.35f), 0.3f); }, false},
      {"a ball off the zone's top corner edge",
       [](Scene& s) {
         // Past both the top face and the +x face by 0.3 each: 0.42 from the edge.
         Vec3 at = OutAlongX(1.3f) + Vec3{0, 1.3f, 0};
         // The radius exceeds the 0.3 gap on each axis, so testing the axes one by one would
         // report a hit; the true distance, sqrt(0.09 + 0.09) = 0.42, does not.
         Ball(s, at, 0.4f);
       },
       false},
      {"a ball at the zone's top corner edge",
       [](Scene& s) {
         Ball(s, OutAlongX(1.3f) + Vec3{0, 1.3f, 0}, 0.45f);
       },
       true},
      {"a capsule beside a face, 5 cm in", [](Scene& s) { Pill(s, OutAlongX(1.25f), 0.3f, 3); },
       true},
      {"a capsule beside a face, 5 cm off", [](Scene& s) { Pill(s, OutAlongX(1.35f), 0.3f, 3); },
       false},
      {"a capsule standing on the zone, its cap 5 cm in",
       [](Scene& s) {
         // The centre is at 2.95 and half the height is 1, so the lowest point is at 1.95, under
         // the zone's top at 2.
         Pill(s, {0, 2 + 1.0f - 0.05f, 0}, 0.3f, 2);
       },
       true},
      {"a capsule standing above the zone",
       [](Scene& s) {
         Pill(s, {0, 3.05f, 0}, 0.3f, 2);
       },
       false},
      {"a capsule on a kinematic body, 5 cm in",
       [](Scene& s) { Body(Pill(s, OutAlongX(1.25f), 0.3f, 3), true, false); }, true},
      {"a body of two boxes, one of them 5 cm in",
       [](Scene& s) {
         GameObject* g = Box(s, "Visitor", OutAlongX(1.45f), {1, 1, 1});
         g->transform()->SetEulerAngles({0, 30, 0});
         // This second box is well clear of the zone; the body must still be heard through its
         // first box, once per step.
         Box(s, "VisitorFar", {3, 0, 0}, {1, 1, 1}, g->transform());
         Body(g, true, false);
       },
       true},
      {"a triangle mesh crossing the zone",
       [](Scene& s) {
         auto plate = std::make_shared<platform::Mesh>();
         // The corners all lie outside the zone, so looking for vertices inside it would find
         // nothing; the triangles themselves have to be tested.
         plate->vertices = {{-3, 0, -3}, {3, 0, -3}, {3, 0, 3}, {-3, 0, 3}};
         plate->indices = {0, 2, 1, 0, 3, 2};
         GameObject* g = s.CreateGameObject("Visitor");
         g->transform()->SetPosition({0, 1.5f, 0});
         g->AddComponent<platform::MeshCollider>()->SetMesh(plate);
       },
       true},
      {"a triangle mesh clear above the zone",
       [](Scene& s) {
         auto plate = std::make_shared<platform::Mesh>();
         plate->vertices = {{-3, 0, -3}, {3, 0, -3}, {3, 0, 3}, {-3, 0, 3}};
         plate->indices = {0, 2, 1, 0, 3, 2};
         GameObject* g = s.CreateGameObject("Visitor");
         g->transform()->SetPosition({0, 2.1f, 0});
         g->AddComponent<platform::MeshCollider>()->SetMesh(plate);
       },
       false},
  };
  for (const Visit& v : visits) {
    SCOPED_TRACE(v.what);
    Fixture f([&](Scene& s) {
      TurnedZone(s);
      v.place(s);
    });
    f.Steps(2);
    // A stay is logged from the first step on, so two steps give two lines.
    EXPECT_EQ(The<TriggerLog>(f.Get("Zone")).Count("stay:Visitor"), v.inside ? 2 : 0);
  }
}

// Zones and what stands in them mostly keep still, and their answers are kept from step to
// step; anything that moves or changes must be asked about again.
TEST(TriggerShapes, AStillVisitorThatMovesOrChangesIsAskedAboutAgain) {
  auto plate = std::make_shared<platform::Mesh>();
  plate->vertices = {{-3, 0, -3}, {3, 0, -3}, {3, 0, 3}, {-3, 0, 3}};
  plate->indices = {0, 2, 1, 0, 3, 2};
  Fixture f([&](Scene& s) {
    TurnedZone(s);
    GameObject* g = s.CreateGameObject("Visitor");
    g->transform()->SetPosition({0, 1.5f, 0});
    g->AddComponent<platform::MeshCollider>()->SetMesh(plate);
  });
  TriggerLog& log = The<TriggerLog>(f.Get("Zone"));
  GameObject& visitor = f.Get("Visitor");
  f.Steps(3);
  EXPECT_EQ(log.Count("stay:Visitor"), 3);

  // The plate is now 10 cm above the zone's top. The first step logs the exit, the second logs
  // nothing.
  visitor.transform()->SetPosition({0, 2.1f, 0});
  f.Steps(2);
  EXPECT_EQ(log.Count("stay:Visitor"), 3) << "moved out";
  EXPECT_EQ(log.Count("exit:Visitor"), 1);

  visitor.transform()->SetPosition({0, 1.5f, 0});
  f.Steps(2);
  EXPECT_EQ(log.Count("stay:Visitor"), 5) << "moved back in";

  // A smaller plate at the same place misses the zone turned beneath it.
  auto small = std::make_shared<platform::Mesh>();
  small->vertices = {{4, 0, 4}, {5, 0, 4}, {5, 0, 5}, {4, 0, 5}};
  small->indices = {0, 2, 1, 0, 3, 2};
  // The transform stays as it was, so an answer remembered by pose alone would be stale here.
  The<platform::MeshCollider>(visitor).SetMesh(small);
  f.Steps(2);
  EXPECT_EQ(log.Count("stay:Visitor"), 5) << "its shape changed";
  EXPECT_EQ(log.Count("exit:Visitor"), 2);

  // The zone itself moving onto the small plate finds it.
  f.Get("Zone").transform()->SetPosition({4.5f, 1, 4.5f});
  f.Steps(2);
  EXPECT_EQ(log.Count("stay:Visitor"), 7) << "the zone moved";
}

}  // namespace

namespace {

// The same for a box standing still in a zone, answered in closed form and then remembered.
TEST(TriggerShapes, AStillBoxThatMovesOrChangesIsAskedAboutAgain) {
  Fixture f([&](Scene& s) {
    TurnedZone(s);
    Box(s, "Visitor", {0, 1.5f, 0}, {1, 1, 1});
  });
  TriggerLog& log = The<TriggerLog>(f.Get("Zone"));
  GameObject& visitor = f.Get("Visitor");
  f.Steps(3);
  EXPECT_EQ(log.Count("stay:Visitor"), 3);

  // The box's bottom is at 2.1, just above the zone's top at 2.
  visitor.transform()->SetPosition({0, 2.6f, 0});
  f.Steps(2);
  EXPECT_EQ(log.Count("stay:Visitor"), 3) << "moved out";
  EXPECT_EQ(log.Count("exit:Visitor"), 1);

  visitor.transform()->SetPosition({0, 1.5f, 0});
  f.Steps(2);
  EXPECT_EQ(log.Count("stay:Visitor"), 5) << "moved back in";

  // The centre is an offset from the unmoved transform: the box is now centred at y = 3 and its
  // bottom is at 2.5.
  The<BoxCollider>(visitor).SetCenter({0, 1.5f, 0});
  f.Steps(2);
  EXPECT_EQ(log.Count("stay:Visitor"), 5) << "its box moved up out of the zone";
  EXPECT_EQ(log.Count("exit:Visitor"), 2);

  // Still centred at y = 3, the box now spans 1 to 5 and reaches into the zone again.
  The<BoxCollider>(visitor).SetSize({1, 4, 1});
  f.Steps(2);
  EXPECT_EQ(log.Count("stay:Visitor"), 7) << "grown down into it";

  f.Get("Zone").transform()->SetPosition({6, 1, 0});
  f.Steps(2);
  EXPECT_EQ(log.Count("stay:Visitor"), 7) << "the zone moved away";
  EXPECT_EQ(log.Count("exit:Visitor"), 3);
}

}  // namespace
