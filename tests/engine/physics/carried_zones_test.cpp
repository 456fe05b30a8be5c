// Zones carried along together (the parts of a figure) and zones that move in small steps: the
// answers they remember and the room their boxes are given must never show in what they hear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/bullet_world.h"
#include "fixture.h"
#include "platform/game_object.h"

namespace {

using namespace physics_test;

// A zone with a kinematic body of its own, as the parts of the avatar's ragdoll are.
GameObject* Part(Scene& s, const std::string& name, Vec3 at, Vec3 size, platform::Transform* up) {
  GameObject* g = Box(s, name, at, size, up);
  The<BoxCollider>(*g).SetTrigger(true);
  Body(g, true, false);
  g->AddComponent<TriggerLog>();
  return g;
}

// A figure with no collider of its own carrying a chest, a head a little above it, and an arm on
// a shoulder that overlaps the chest's side.
struct Figure : Fixture {
  Figure()
      : Fixture([](Scene& s) {
          Floor(s);
          GameObject* figure = s.CreateGameObject("Figure");
          figure->transform()->SetPosition({0, 0.5f, 0});
          Part(s, "Chest", {0, 1.0f, 0}, {0.5f, 0.6f, 0.3f}, figure->transform());
          Part(s, "Head", {0, 1.5f, 0}, {0.3f, 0.3f, 0.3f}, figure->transform());
          GameObject* shoulder = s.CreateGameObject("Shoulder", figure->transform());
          shoulder->transform()->SetLocalPosition({0.3f, 1.0f, 0});
          Part(s, "Arm", {0, 0, 0}, {0.2f, 0.6f, 0.2f}, shoulder->transform());
          s.CreateGameObject("Elsewhere")->transform()->SetPosition({20, 0, 20});
        }) {}
  TriggerLog& Log(const std::string& name) { return The<TriggerLog>(Get(name)); }
  // Walks the figure a little and turns it, as a player does.
  void Walk(int steps) {
    for (int i = 0; i < steps; ++i) {
      platform::Transform* t = Get("Figure").transform();
      t->SetPosition(t->position() + Vec3{0.037f, 0, -0.021f});
      t->SetRotation(Quat::AngleAxis(7.0f, Vec3::Up()) * t->rotation());
      Steps(1);
    }
  }
};

TEST(CarriedZones, PartsCarriedTogetherHearEachOtherWhereverTheFigureGoes) {
  Figure f;
  f.Steps(1);
  // The chest hears the arm twice a step: inside its own zone, and itself inside the arm's.
  const int perStep = f.Log("Chest").Count("stay:Arm");
  ASSERT_EQ(perStep, 2);
  f.Walk(30);
  EXPECT_EQ(f.Log("Chest").Count("stay:Arm"), 31 * perStep);
  EXPECT_EQ(f.Log("Arm").Count("stay:Chest"), 31 * perStep);
  EXPECT_EQ(f.Log("Chest").Count("stay:Head"), 0) << "a gap of five centimetres all the way";
  EXPECT_EQ(f.Log("Chest").Count("exit:Arm"), 0);
}

// Whatever changes the way two parts sit together, or either part itself, is heard at the next
// step, however far the figure has walked since they were last asked.
TEST(CarriedZones, AnyChangeBetweenTwoCarriedPartsIsHeardAtTheNextStep) {
  struct Case {
    const char* what;
    std::function<void(Figure&)> change;
    bool armLeaves;  // else the head comes to touch the chest
  };
  const Case cases[] = {
      {"the arm moved off the chest within the figure",
       [](Figure& f) {
         f.Get("Arm").transform()->SetLocalPosition({0.5f, 0, 0});
       },
       true},
      {"the shoulder between them moved",
       [](Figure& f) {
         f.Get("Shoulder").transform()->SetLocalPosition({0.42f, 1.0f, 0});
       },
       true},
      {"the head lowered onto the chest",
       [](Figure& f) {
         f.Get("Head").transform()->SetLocalPosition({0, 1.25f, 0});
       },
       false},
      {"the chest grown up to the head",
       [](Figure& f) {
         The<BoxCollider>(f.Get("Chest")).SetSize({0.5f, 1.0f, 0.3f});
       },
       false},
      {"the arm shrunk off the chest",
       [](Figure& f) {
         The<BoxCollider>(f.Get("Arm")).SetSize({0.05f, 0.6f, 0.05f});
       },
       true},
      {"the arm carried off by another",
       [](Figure& f) {
         f.Get("Shoulder").transform()->SetParent(f.Get("Elsewhere").transform(), false);
       },
       true},
      {"the arm switched off", [](Figure& f) { The<BoxCollider>(f.Get("Arm")).SetEnabled(false); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Figure f;
    f.Walk(10);
    TriggerLog& chest = f.Log("Chest");
    ASSERT_EQ(chest.Count("stay:Head"), 0);
    const int stays = chest.Count("stay:Arm");
    c.change(f);
    f.Walk(1);
    if (c.armLeaves) {
      EXPECT_EQ(chest.Count("stay:Arm"), stays) << "no longer inside at the next step";
      const int exits = chest.Count("exit:Arm");
      EXPECT_GE(exits, 1);
      f.Walk(5);
      EXPECT_EQ(chest.Count("stay:Arm"), stays);
      EXPECT_EQ(chest.Count("exit:Arm"), exits) << "left once, not again";
    } else {
      const int perStep = chest.Count("stay:Head");
      EXPECT_GE(perStep, 1) << "inside at the next step";
      f.Walk(5);
      EXPECT_EQ(chest.Count("stay:Head"), 6 * perStep);
    }
  }
}

// A zone moving in small steps keeps a roomier box in the broadphase than its shape: it must
// still meet a post exactly at the step its shape reaches it, and leave it at the step its shape
// is past it, in either direction.
TEST(CarriedZones, AZoneMovingInSmallStepsMeetsAndLeavesAPostWhenItsShapeDoes) {
  for (float direction : {1.0f, -1.0f}) {
    SCOPED_TRACE(direction > 0 ? "to the right" : "to the left");
    Fixture f([direction](Scene& s) {
      GameObject* zone = Box(s, "Zone", {0, 1, 0}, {1, 1, 1});
      The<BoxCollider>(*zone).SetTrigger(true);
      zone->AddComponent<TriggerLog>();
      zone->AddComponent<Mover>()->velocity = {direction * 0.7f, 0, 0};
      Box(s, "Post", {direction * 2.0f, 1, 0}, {1, 1, 1});
    });
    TriggerLog& log = The<TriggerLog>(f.Get("Zone"));
    int inside = 0;
    for (int step = 0; step < 300; ++step) {
      const int staysBefore = log.Count("stay:Post");
      const int exitsBefore = log.Count("exit:Post");
      f.Steps(1);
      // Where the zone stood when this step asked: its gap to the post, face to face.
      const float x = std::fabs(f.Get("Zone").transform()->position().x);
      const float gap = std::fabs(x - 2.0f) - 1.0f;
      const bool stayed = log.Count("stay:Post") > staysBefore;
      const bool left = log.Count("exit:Post") > exitsBefore;
      // Clear of the rounding at the very faces, the shapes alone decide.
      if (gap < -1e-3f) {
        EXPECT_TRUE(stayed) << "overlapping by " << -gap << " at step " << step;
      }
      if (gap > 1e-3f) {
        EXPECT_FALSE(stayed) << "apart by " << gap << " at step " << step;
      }
      inside += stayed;
      if (left) {
        EXPECT_GT(gap, -1e-3f);
      }
    }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(log.Count("exit:Post"), 1);
  }
}

// A zone thrown further in one step than the room its box was given finds what it landed in at
// once, and no longer what it left.
TEST(CarriedZones, AZoneMovedFarInOneStepHearsWhereItLandedAtOnce) {
  Fixture f([](Scene& s) {
    GameObject* zone = Box(s, "Zone", {0, 1, 0}, {1, 1, 1});
    The<BoxCollider>(*zone).SetTrigger(true);
    zone->AddComponent<TriggerLog>();
    Box(s, "Here", {0.8f, 1, 0}, {1, 1, 1});
    Box(s, "There", {10, 1, 0}, {1, 1, 1});
  });
  TriggerLog& log = The<TriggerLog>(f.Get("Zone"));
  for (int i = 0; i < 5; ++i) {
    f.Get("Zone").transform()->Translate({0.01f, 0, 0});
    f.Steps(1);
  }
  EXPECT_EQ(log.Count("stay:Here"), 5);
  f.Get("Zone").transform()->SetPosition({9.5f, 1, 0});
  f.Steps(1);
  EXPECT_EQ(log.Count("exit:Here"), 1);
  EXPECT_EQ(log.Count("stay:There"), 1);
  EXPECT_EQ(f.RayName({9.2f, 5, 0}, {0, -1, 0}, 10), "Zone") << "and rays find it there too";
}

}  // namespace
