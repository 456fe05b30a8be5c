/*
 * Checks what a trigger zone and its visitors are told, step by step, as visitors stay, leave,
 * fall through, get destroyed or are copied. The fixture puts a kinematic player inside a zone,
 * with a log on both, and the tests advance the scene and count the stay and exit lines. Small
 * listener types at the end check that trigger callbacks reach a component however it derives from
 * its base.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/game_object.h"

namespace {

using namespace physics_test;

// A hint-bubble zone and a player standing in it.
struct Zone : Fixture {
  Zone()
      : Fixture([](Scene& s) {
          Floor(s);
          // Sunk a little into the floor, so that the floor is inside it too.
          GameObject* zone = Box(s, "PlankBubble", {0, 0.9f, 0}, {4, 2, 4});
          The<BoxCollider>(*zone).SetTrigger(true);
          zone->AddComponent<TriggerLog>();
          GameObject* player = s.CreateGameObject("Player");
          player->tag = "Player";
          player->transform()->SetPosition({0, 0.05f, 0});
          auto* capsule = player->AddComponent<CapsuleCollider>();
          capsule->SetRadius(0.3f);
          capsule->SetHeight(1.725f);
          // The capsule's lowest point is 0.9 - 0.8625 = 0.0375 above the player's origin, so with
          // the player at y = 0.05 it clears the floor while staying within the zone's height.
          capsule->SetCenter({0, 0.9f, 0});
          // Being kinematic, the player stays where a test puts it instead of falling.
          Body(player, true);
          player->AddComponent<TriggerLog>();
        }) {}
  TriggerLog& zoneLog() { return The<TriggerLog>(Get("PlankBubble")); }
  TriggerLog& playerLog() { return The<TriggerLog>(Get("Player")); }
};

TEST(Triggers, AZoneHearsThePlayerStayEveryStepAndThePlayerHearsTheZone) {
  Zone f;
  f.Steps(5);
  EXPECT_EQ(f.zoneLog().Count("stay:Player"), 5);
  EXPECT_EQ(f.playerLog().Count("stay:PlankBubble"), 5);
  EXPECT_EQ(f.zoneLog().Count("exit:Player"), 0);
  EXPECT_EQ(f.zoneLog().Count("stay:Floor"), 5) << "everything inside is reported";
}

TEST(Triggers, LeavingTheZoneIsReportedOnceHoweverItHappens) {
  struct Case {
    const char* how;
    std::function<void(Zone&)> leave;
    // False only for deactivation: switching off a collider leaves the player active, so its log
    // still receives the exit.
    bool playerHearsIt;
  };
  const Case cases[] = {
      {"walking out",
       [](Zone& z) {
         z.Get("Player").transform()->SetPosition({5, 0.05f, 0});
       },
       true},
      {"being deactivated", [](Zone& z) { z.Get("Player").SetActive(false); }, false},
      {"its collider switched off",
       [](Zone& z) { The<CapsuleCollider>(z.Get("Player")).SetEnabled(false); }, true},
      {"the zone switched off",
       [](Zone& z) { The<BoxCollider>(z.Get("PlankBubble")).SetEnabled(false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // A fresh scene per case keeps the counts independent.
    Zone f;
    f.Steps(3);
    c.leave(f);
    // Several steps, so that an exit repeated on later steps would show up in the count.
    f.Steps(5);
    EXPECT_EQ(f.zoneLog().Count("stay:Player"), 3);
    EXPECT_EQ(f.zoneLog().Count("exit:Player"), 1);
    EXPECT_EQ(f.playerLog().Count("exit:PlankBubble"), c.playerHearsIt ? 1 : 0)
        << "an inactive object hears nothing";
  }
}

TEST(Triggers, APlayerWalkingThroughIsReportedInsideOnlyWhileInside) {
  Zone f;
  GameObject& player = f.Get("Player");
  player.transform()->SetPosition({-6, 0.05f, 0});
  player.AddComponent<Mover>()->velocity = {4, 0, 0};
  // 3 s at 4 m/s: from x = -6 to 6 across a zone from -2 to 2, the capsule 0.3 round.
  f.Seconds(3);
  // The capsule overlaps the zone for 4 + 2 x 0.3 = 4.6 m, which takes 1.15 s, or about 57 steps
  // of 0.02 s.
  int stays = f.zoneLog().Count("stay:Player");
  EXPECT_GE(stays, 55);
  EXPECT_LE(stays, 60);
  EXPECT_EQ(f.zoneLog().Count("exit:Player"), 1);
  EXPECT_EQ(f.zoneLog().About("Player").back(), "exit:Player") << "the last word is the leave";
}

TEST(Triggers, AZoneDoesNotStopABodyFallingThroughIt) {
  Zone f;
  // Placed near a corner of the zone, so that it falls past the player without touching it.
  GameObject* crate = Box(f.scene(), "Crate", {1.5f, 3, 1.5f}, {0.4f, 0.4f, 0.4f});
  Body(crate, false);
  f.Seconds(2);
  EXPECT_NEAR(crate->transform()->position().y, 0.2f, 0.03f) << "on the floor, inside the zone";
  // The crate reaches the zone's top after about 0.4 s and stays inside for the remaining 1.6 s,
  // near 80 steps, so it must go on being reported at rest.
  EXPECT_GT(f.zoneLog().Count("stay:Crate"), 50);
}

TEST(Triggers, ADestroyedVisitorEndsWithoutAnExitAndNothingDangles) {
  Zone f;
  f.Steps(2);
  f.scene().Destroy(&f.Get("Player"));
  f.Steps(3);
  // The frame's step runs before its destroys: one more stay, then nothing.
  EXPECT_EQ(f.zoneLog().Count("stay:Player"), 3);
  EXPECT_EQ(f.zoneLog().Count("exit:Player"), 0);
  EXPECT_EQ(f.RayName({0, 5, 0}, {0, -1, 0}, 10, ~0u), "PlankBubble");
}

}  // namespace

// A base that hears nothing of zones, and types that add hearing below it in each way a type
// can: derived straight from it without a Behaviour of its own, or through a Behaviour on top.
class Deaf : public platform::Behaviour<Deaf> {};
class HearsStayBelowADeafBase : public Deaf {
 public:
  // Behaviour<Deaf> is told only of Deaf, so this type has to supply its own copy to keep its
  // callback and counter.
  std::unique_ptr<platform::Component> Clone() const override {
    return std::make_unique<HearsStayBelowADeafBase>(*this);
  }
  int stays = 0;
  void OnTriggerStay(GameObject&) override { ++stays; }
};
class HearsExitOnly : public platform::Behaviour<HearsExitOnly> {
 public:
  int exits = 0;
  void OnTriggerExit(GameObject&) override { ++exits; }
};
// Names HearsExitOnly as the base of its Behaviour and inherits both the callback and the counter
// from it.
class ThroughItsOwnBehaviour : public platform::Behaviour<ThroughItsOwnBehaviour, HearsExitOnly> {};

TEST(Triggers, EveryTypeThatHearsZonesIsCalledWhateverItDerivesThrough) {
  Zone f;
  GameObject& player = f.Get("Player");
  auto* stay = player.AddComponent<HearsStayBelowADeafBase>();
  // This component and the next count separately, so one departure must leave 1 in each.
  auto* exit = player.AddComponent<HearsExitOnly>();
  auto* through = player.AddComponent<ThroughItsOwnBehaviour>();
  player.AddComponent<Deaf>();
  f.Steps(3);
  EXPECT_EQ(stay->stays, 3);
  player.transform()->SetPosition({5, 0.05f, 0});
  f.Steps(2);
  EXPECT_EQ(stay->stays, 3);
  EXPECT_EQ(exit->exits, 1);
  EXPECT_EQ(through->exits, 1);
  EXPECT_EQ(f.playerLog().Count("exit:PlankBubble"), 1);
}

TEST(Triggers, ACopyOfAnObjectThatHearsZonesHearsThemToo) {
  Zone f;
  // Half a metre from the original, the copy is still well inside the zone, which reaches 2 m from
  // its centre.
  GameObject* copy = f.scene().Instantiate(f.Get("Player"), {0, 0.05f, 0.5f}, {});
  // Log lines carry the object's name, so the copy needs its own to be told apart from the player
  // in the zone's log.
  copy->name = "Copy";
  // A copied log would share the original's lines.
  The<TriggerLog>(*copy).lines = std::make_shared<std::vector<std::string>>();
  f.Steps(2);
  EXPECT_EQ(The<TriggerLog>(*copy).Count("stay:PlankBubble"), 2);
  EXPECT_EQ(f.zoneLog().Count("stay:Copy"), 2);
}
