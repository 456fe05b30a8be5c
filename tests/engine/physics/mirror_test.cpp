#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/bullet_world.h"
#include "fixture.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace {

using namespace physics_test;

// The objects stand at z = 5, 3 and 2, so each newcomer hides the one behind it. No step runs
// between a change and its ray until the destroy, which takes effect only when a frame ends. The
// copy is renamed so that its hits can be told from the original's.
TEST(Mirror, CollidersAddedCopiedMovedAndDestroyedDuringPlayAreSeenAtOnce) {
  Fixture f([](Scene& s) { Box(s, "Mallet", {0, 0, 5}, {1, 1, 1}); });
  f.Steps(2);
  EXPECT_EQ(f.RayName({0, 0, 0}, {0, 0, 1}, 10), "Mallet");

  GameObject* plank = f.scene().CreateGameObject("Plank");
  plank->transform()->SetPosition({0, 0, 3});
  EXPECT_EQ(f.RayName({0, 0, 0}, {0, 0, 1}, 10), "Mallet") << "no collider yet";
  plank->AddComponent<BoxCollider>();
  EXPECT_EQ(f.RayName({0, 0, 0}, {0, 0, 1}, 10), "Plank");

  GameObject* copy = f.scene().Instantiate(*plank, {0, 0, 2}, Quat::Identity());
  copy->name = "Plank copy";
  EXPECT_EQ(f.RayName({0, 0, 0}, {0, 0, 1}, 10), "Plank copy");

  // Now behind the origin: the forward ray must lose it, and a backward one must find it at the
  // new place.
  copy->transform()->SetPosition({0, 0, -2});
  EXPECT_EQ(f.RayName({0, 0, 0}, {0, 0, 1}, 10), "Plank");
  EXPECT_EQ(f.RayName({0, 0, 0}, {0, 0, -1}, 10), "Plank copy");

  f.scene().Destroy(plank);
  f.Steps(1);
  EXPECT_EQ(f.RayName({0, 0, 0}, {0, 0, 1}, 10), "Mallet");
}

// A board stretched three times along x holding a slat turned 45 degrees (and another a quarter
// turn): drawn, parent first, translate * rotate * scale, the turned slat is a sheared rhombus,
// long along the board. A ray from above where it is drawn hits it, one where it is not misses,
// as does one where a box turned within the stretch would be.
TEST(Mirror, ARotatedChildOfAnUnevenlyScaledParentIsHitWhereItIsDrawn) {
  const Vec3 boardScale{3, 1, 1};
  struct Slat {
    const char* name;
    float turn;
    Vec3 at;
  };
  const Slat slats[] = {{"Turned", 45, {0, 0, 0}}, {"Quarter", 90, {0, 0, 4}}};
  Fixture f([&](Scene& s) {
    GameObject* board = s.CreateGameObject("Board");
    board->transform()->SetLocalScale(boardScale);
    for (const Slat& slat : slats) {
      GameObject* g = Box(s, slat.name, slat.at, {1, 1, 1}, board->transform());
      g->transform()->SetLocalEulerAngles({0, slat.turn, 0});
    }
  });
  f.Steps(1);
  for (const Slat& slat : slats) {
    SCOPED_TRACE(slat.name);
    const Quat turn = Quat::Euler(0, slat.turn, 0);
    // Where the renderer puts a point of the slat's own unit cube.
    auto drawn = [&](Vec3 local) { return platform::Scale(boardScale, slat.at + turn * local); };
    for (Vec3 inside :
         {Vec3{0.45f, 0, 0.45f}, Vec3{-0.45f, 0, -0.45f}, Vec3{0.45f, 0, -0.45f}, Vec3{0, 0, 0}}) {
      const Vec3 p = drawn(inside);
      EXPECT_EQ(f.RayName(p + Vec3{0, 5, 0}, {0, -1, 0}, 10), slat.name)
          << "drawn at " << p.x << ", " << p.z;
    }
    for (Vec3 outside : {Vec3{0.6f, 0, 0.6f}, Vec3{-0.6f, 0, 0.6f}}) {
      const Vec3 p = drawn(outside);
      EXPECT_EQ(f.RayName(p + Vec3{0, 5, 0}, {0, -1, 0}, 10), "")
          << "not drawn at " << p.x << ", " << p.z;
    }
  }
  // The slat's centre line across the board: a box 3 long turned 45 degrees would reach 1.4 up
  // it; drawn, the slat reaches 0.7.
  EXPECT_EQ(f.RayName({0.1f, 5, 1.0f}, {0, -1, 0}, 10), "");
}

// Only what moved is mirrored again between steps: a collider switched off or inactive while its
// parent moves, moved again while off, then back, is found where the parent took it; one never
// touched stays where it was.
TEST(Mirror, WhatMovesWhileLeftOutIsFoundWhereItWentWhenItComesBack) {
  Fixture f([](Scene& s) {
    GameObject* cart = s.CreateGameObject("Cart");
    Box(s, "Crate", {0, 0, 5}, {1, 1, 1}, cart->transform());
    Box(s, "Still", {0, 0, -5}, {1, 1, 1});
  });
  f.Steps(1);
  GameObject& crate = f.Get("Crate");
  platform::Transform* cart = f.Get("Cart").transform();
  const std::function<void(bool)> leaveOut[] = {
      [&](bool out) { crate.SetActive(!out); },
      [&](bool out) { crate.GetComponent<BoxCollider>()->SetEnabled(!out); },
  };
  float x = 0;
  for (const auto& setOut : leaveOut) {
    setOut(true);
    EXPECT_EQ(f.RayName({x, 0, 0}, {0, 0, 1}, 10), "");
    x += 3;
    cart->SetPosition({x, 0, 0});
    EXPECT_EQ(f.RayName({x, 0, 0}, {0, 0, 1}, 10), "");
    f.Steps(1);
    x += 3;
    cart->SetPosition({x, 0, 0});
    setOut(false);
    EXPECT_EQ(f.RayName({x, 0, 0}, {0, 0, 1}, 10), "Crate") << "at " << x;
    EXPECT_EQ(f.RayName({x - 3, 0, 0}, {0, 0, 1}, 10), "");
    x += 3;
    cart->SetPosition({x, 0, 0});
    EXPECT_EQ(f.RayName({x, 0, 0}, {0, 0, 1}, 10), "Crate") << "at " << x;
    EXPECT_EQ(f.RayName({0, 0, 0}, {0, 0, -1}, 10), "Still");
  }
}

// A body built inactive, woken when nothing else changes: it joins the world and falls, and one
// put to sleep again leaves it.
TEST(Mirror, ABodyWokenLaterFallsAndOneDeactivatedLeaves) {
  Fixture f([](Scene& s) {
    Floor(s);
    GameObject* lock = Box(s, "Lock", {0, 3, 0}, {0.4f, 0.4f, 0.4f});
    Body(lock, false);
    lock->SetActive(false);
    // A body with no collider of its own at all only falls, once awake.
    GameObject* bare = s.CreateGameObject("Bare");
    bare->transform()->SetPosition({5, 3, 0});
    Body(bare, false);
    bare->SetActive(false);
  });
  f.Steps(5);
  f.Get("Bare").SetActive(true);
  f.Seconds(1);
  EXPECT_LT(f.Get("Bare").transform()->position().y, 2.0f) << "it fell";
  GameObject& lock = f.Get("Lock");
  EXPECT_EQ(f.RayName({0, 3, -5}, {0, 0, 1}, 10), "");
  lock.SetActive(true);
  EXPECT_EQ(f.RayName({0, 3, -5}, {0, 0, 1}, 10), "Lock");
  f.Seconds(2);
  EXPECT_LT(lock.transform()->position().y, 1.0f) << "it fell";
  lock.SetActive(false);
  EXPECT_EQ(f.RayName({0, lock.transform()->position().y, -5}, {0, 0, 1}, 10), "");
}

// The body's own object has no collider; its shape comes from the two children. The Case reaches
// 0.3 below the lock, so the lock rests at y = 0.3, and the Shackle's top is then at 0.3 + 0.5 +
// 0.2 = 1.0, where the downward ray must hit. The hit names the child as its object but the
// parent's component as its body.
TEST(Mirror, AColliderOnAChildOfABodyMovesWithTheBody) {
  Fixture f([](Scene& s) {
    Floor(s);
    GameObject* lock = s.CreateGameObject("Orange_Lock");
    lock->transform()->SetPosition({0, 3, 0});
    Body(lock, false);
    GameObject* shackle = Box(s, "Shackle", {}, {0.4f, 0.4f, 0.4f}, lock->transform());
    shackle->transform()->SetLocalPosition({0, 0.5f, 0});
    Box(s, "Case", {}, {0.6f, 0.6f, 0.6f}, lock->transform());
  });
  f.Seconds(2.5f);
  EXPECT_NEAR(f.Get("Orange_Lock").transform()->position().y, 0.3f, 0.05f)
      << "the bigger part stands on the floor";
  platform::RaycastHit hit;
  ASSERT_TRUE(f.Ray({0, 5, 0}, {0, -1, 0}, 10, &hit));
  EXPECT_EQ(hit.gameObject()->name, "Shackle");
  EXPECT_EQ(hit.rigidbody(), &The<Rigidbody>(f.Get("Orange_Lock"))) << "the part's body";
  EXPECT_NEAR(hit.point.y, 1.0f, 0.06f);
}

// The part is destroyed in mid-fall, so the body's shape changes while it is moving. It must keep
// falling and land on the Case, whose top at 0.3 + 0.3 = 0.6 is then the first thing under the
// ray.
TEST(Mirror, ABodyThatLosesAPartKeepsFallingOnTheRest) {
  Fixture f([](Scene& s) {
    Floor(s);
    GameObject* lock = s.CreateGameObject("Orange_Lock");
    lock->transform()->SetPosition({0, 3, 0});
    Body(lock, false);
    Box(s, "Shackle", {0, 0.5f, 0}, {0.4f, 0.4f, 0.4f}, lock->transform());
    Box(s, "Case", {}, {0.6f, 0.6f, 0.6f}, lock->transform());
  });
  f.Seconds(0.3f);
  f.scene().Destroy(&f.Get("Shackle"));
  f.Seconds(2.5f);
  EXPECT_NEAR(f.Get("Orange_Lock").transform()->position().y, 0.3f, 0.05f);
  platform::RaycastHit hit;
  ASSERT_TRUE(f.Ray({0, 5, 0}, {0, -1, 0}, 10, &hit));
  EXPECT_EQ(hit.gameObject()->name, "Case");
  EXPECT_NEAR(hit.point.y, 0.6f, 0.06f);
}

// The crate lands on the floor beside the hay, not on it: its side is at x = 0.25 and the hay
// begins at 0.5. Only the sensor, with its radius of 0.6, reaches in. Stay calls can therefore
// come only if the trigger is carried down with the body from y = 4.
TEST(Mirror, ATriggerCarriedByAFallingBodyReportsWhereItLands) {
  Fixture f([](Scene& s) {
    Floor(s);
    Box(s, "Hay", {1, 0.25f, 0}, {1, 0.5f, 1});
    GameObject* crate = Box(s, "Crate", {0, 4, 0}, {0.5f, 0.5f, 0.5f});
    Body(crate, false);
    GameObject* sensor = s.CreateGameObject("Sensor", crate->transform());
    auto* zone = sensor->AddComponent<platform::SphereCollider>();
    zone->SetRadius(0.6f);
    zone->SetTrigger(true);
    sensor->AddComponent<TriggerLog>();
  });
  TriggerLog& log = The<TriggerLog>(f.Get("Sensor"));
  f.Seconds(0.2f);
  EXPECT_EQ(log.Count("stay:Hay"), 0) << "still high above it";
  f.Seconds(1.8f);
  EXPECT_GT(log.Count("stay:Hay"), 10);
  EXPECT_EQ(log.Count("stay:Crate"), 0) << "its own body is not inside it";
}

TEST(Mirror, CastsLookOverTheSceneAgainOnlyWhenSomethingChanged) {
  Fixture f([](Scene& s) {
    Floor(s);
    for (int i = 0; i < 50; ++i) Box(s, "Crate", {float(i) * 2, 0.5f, 5}, {1, 1, 1});
    Body(Box(s, "Padlock", {0, 3, 0}, {0.3f, 0.3f, 0.3f}), false);
  });
  // The counter belongs to the Bullet class and not to the scene's interface, hence the cast; it
  // holds only while that is the world behind the scene.
  auto* world = static_cast<engine::physics::BulletWorld*>(f.scene().physics());
  f.Steps(3);
  // Read after a few steps, so the mirroring done for the freshly loaded scene is not counted.
  const long before = world->mirrorings();
  for (int i = 0; i < 100; ++i) f.RayName({0, 0.5f, 0}, {0, 0, 1}, 10);
  EXPECT_EQ(world->mirrorings(), before) << "nothing changed";
  f.Steps(5);
  f.RayName({0, 0.5f, 0}, {0, 0, 1}, 10);
  EXPECT_EQ(world->mirrorings(), before) << "the falling padlock moved only by the world's hand";
  // Moves one of the fifty crates that share the name. The first ray after it pays for one
  // mirroring, and the second finds nothing left to do.
  f.Get("Crate").transform()->Translate({0, 0, 0.1f});
  f.RayName({0, 0.5f, 0}, {0, 0, 1}, 10);
  f.RayName({0, 0.5f, 0}, {0, 0, 1}, 10);
  EXPECT_EQ(world->mirrorings(), before + 1) << "a moved crate: one look, then quiet again";
}

// What changes are counted per scene: another engine in the process (a second test session,
// say), or the surviving scene of the same engine, moving its own things gives this world
// nothing to look at.
TEST(Mirror, ChangesElsewhereGiveThisWorldNothingToLookAt) {
  Fixture f([](Scene& s) {
    Floor(s);
    for (int i = 0; i < 20; ++i) Box(s, "Crate", {float(i) * 2, 0.5f, 5}, {1, 1, 1});
  });
  Fixture other([](Scene& s) { Box(s, "Elsewhere", {0, 0.5f, 5}, {1, 1, 1}); });
  Scene& kept = f.runner.engine().scenes().persistentScene();
  // Put into the surviving scene of the same engine before the counter is read, so that its
  // creation is not part of what is measured.
  GameObject* music = Box(kept, "Music", {0, 10, 0}, {1, 1, 1});
  auto* world = static_cast<engine::physics::BulletWorld*>(f.scene().physics());
  f.Steps(3);
  f.RayName({0, 0.5f, 0}, {0, 0, 1}, 10);
  const long before = world->mirrorings();

  // Covers several kinds of change in the other engine: a move, a resize, a new body with a
  // velocity, and a new object with a collider. The surviving scene then adds a move and a trigger
  // switch.
  other.Get("Elsewhere").transform()->Translate({0, 0, 1});
  other.Get("Elsewhere").GetComponent<BoxCollider>()->SetSize({2, 2, 2});
  Body(&other.Get("Elsewhere"), true)->SetVelocity({1, 0, 0});
  other.scene().CreateGameObject("More")->AddComponent<BoxCollider>();
  other.Steps(2);
  music->transform()->Translate({0, 1, 0});
  music->GetComponent<BoxCollider>()->SetTrigger(true);
  f.Steps(2);
  f.RayName({0, 0.5f, 0}, {0, 0, 1}, 10);
  EXPECT_EQ(world->mirrorings(), before);

  // The counterpart to the check above: a counter that had simply stopped would pass there but
  // fails here.
  f.Get("Crate").transform()->Translate({0, 0, 0.1f});
  f.RayName({0, 0.5f, 0}, {0, 0, 1}, 10);
  EXPECT_EQ(world->mirrorings(), before + 1) << "its own scene's change it does see";
}

// The move between worlds must show at once: the old scene's ray finds nothing and the surviving
// scene's finds the object. Loading scene 40 again runs the builder and makes a second Music, so
// the hits are compared by address and not by name. The casts name the surviving scene directly
// because the fixture's own helpers look into the current one.
TEST(Mirror, AnObjectKeptAcrossLoadsMovesToTheSurvivingScenesWorld) {
  Fixture f([](Scene& s) { Box(s, "Music", {0, 0, 5}, {1, 1, 1}); });
  f.Steps(1);
  GameObject& music = f.Get("Music");
  f.runner.engine().scenes().DontDestroyOnLoad(&music);
  Scene& kept = f.runner.engine().scenes().persistentScene();
  EXPECT_EQ(f.RayName({0, 0, 0}, {0, 0, 1}, 10), "");
  platform::RaycastHit hit;
  ASSERT_TRUE(platform::physics::Raycast(kept, {0, 0, 0}, {0, 0, 1}, &hit, 10));
  EXPECT_EQ(hit.gameObject(), &music);
  f.runner.engine().scenes().LoadScene(40);
  f.Steps(2);
  ASSERT_TRUE(platform::physics::Raycast(kept, {0, 0, 0}, {0, 0, 1}, &hit, 10));
  EXPECT_EQ(hit.gameObject(), &music);
}

// Nothing lies below the crate, so only switching the body off can stop its fall; the height is
// compared exactly to catch one further step. A count of 1 shows that the collider was not left in
// the world twice, once as part of the body and once by itself.
TEST(Mirror, ABodySwitchedOffLeavesItsCollidersStanding) {
  Fixture f([](Scene& s) {
    GameObject* crate = Box(s, "Crate", {0, 5, 0}, {1, 1, 1});
    Body(crate, false);
  });
  auto* world = static_cast<engine::physics::BulletWorld*>(f.scene().physics());
  f.Steps(10);
  float y = f.Get("Crate").transform()->position().y;
  EXPECT_LT(y, 5.0f);
  The<Rigidbody>(f.Get("Crate")).SetEnabled(false);
  f.Steps(10);
  EXPECT_EQ(f.Get("Crate").transform()->position().y, y);
  EXPECT_EQ(world->collisionObjectCount(), 1) << "the collider, now static; the body is out";
  EXPECT_EQ(f.RayName({0, 10, 0}, {0, -1, 0}, 20), "Crate");
}

// Only what moved is mirrored again; a change high up the hierarchy moves everything below it.
TEST(Mirror, WhatHappensToAnAncestorReachesTheCollidersBelowItAtOnce) {
  struct Case {
    const char* what;
    std::function<void(Fixture&)> change;
    const char* seenAhead;   // what a ray along z from the origin finds
    const char* seenBeside;  // and one along z from x = 10
  };
  // The crate starts at world (0, 0, 5), from the shelf's 4 and its own 1. Moving the stall, or
  // handing the shelf to the other stall with its local pose kept, takes it to x = 10. Half a turn
  // puts it at z = -5, behind both rays. A scale of 30 stretches it from x = -15 to 15, so both
  // rays hit it. The first case changes nothing and confirms the starting picture.
  const Case cases[] = {
      {"nothing", [](Fixture&) {}, "Crate", ""},
      {"the grandparent moved",
       [](Fixture& f) {
         f.Get("Stall").transform()->SetPosition({10, 0, 0});
       },
       "", "Crate"},
      {"the grandparent turned half round",
       [](Fixture& f) {
         f.Get("Stall").transform()->SetEulerAngles({0, 180, 0});
       },
       "", ""},
      {"the parent taken to another stall",
       [](Fixture& f) {
         f.Get("Shelf").transform()->SetParent(f.Get("OtherStall").transform(), false);
       },
       "", "Crate"},
      {"the grandparent deactivated", [](Fixture& f) { f.Get("Stall").SetActive(false); }, "", ""},
      {"the parent scaled up wide",
       [](Fixture& f) {
         f.Get("Shelf").transform()->SetLocalScale({30, 1, 1});
       },
       "Crate", "Crate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f([](Scene& s) {
      // Bystanders at y = 5 and z = -5, out of reach of both rays, so that the change touches only
      // a small part of what the world holds.
      for (int i = 0; i < 20; ++i) Box(s, "Clutter", {float(i) * 2 - 20, 5, -5}, {1, 1, 1});
      GameObject* stall = s.CreateGameObject("Stall");
      GameObject* other = s.CreateGameObject("OtherStall");
      other->transform()->SetPosition({10, 0, 0});
      GameObject* shelf = s.CreateGameObject("Shelf", stall->transform());
      shelf->transform()->SetLocalPosition({0, 0, 4});
      Box(s, "Crate", {0, 0, 1}, {1, 1, 1}, shelf->transform());
    });
    f.Steps(2);
    ASSERT_EQ(f.RayName({0, 0, 0}, {0, 0, 1}, 20), "Crate");
    // No step follows the change, so the rays themselves must bring the world up to date.
    c.change(f);
    EXPECT_EQ(f.RayName({0, 0, 0}, {0, 0, 1}, 20), c.seenAhead);
    EXPECT_EQ(f.RayName({10, 0, 0}, {0, 0, 1}, 20), c.seenBeside);
    // True only for the deactivated case, which also has to bring the crate back at once.
    if (!f.Get("Stall").activeSelf()) {
      f.Get("Stall").SetActive(true);
      EXPECT_EQ(f.RayName({0, 0, 0}, {0, 0, 1}, 20), "Crate") << "active again";
    }
  }
}

// A kinematic lift (a deck, a hook on a turning arm, a bell zone) and a crate two empty objects
// down a cart, put through one change after another that a mirroring looking only at what
// changed could miss. After each, and after steps, every collider is hit from above where its
// transform is now, and nothing is hit where one of them used to be.
TEST(Mirror, EveryChangeReachesTheMirrorWhereverItHappens) {
  Fixture f([](Scene& s) {
    GameObject* cart = s.CreateGameObject("Cart");
    cart->transform()->SetPosition({0, 0, 10});
    GameObject* shelf = s.CreateGameObject("Shelf", cart->transform());
    Box(s, "Crate", {0, 0, 0}, {1, 1, 1}, shelf->transform());
    GameObject* lift = s.CreateGameObject("Lift");
    lift->transform()->SetPosition({0, 5, 0});
    Body(lift, true);
    Box(s, "Deck", {0, 0, 0}, {1, 0.2f, 1}, lift->transform());
    GameObject* arm = s.CreateGameObject("Arm", lift->transform());
    Box(s, "Hook", {2.5f, 0, 0}, {1, 1, 1}, arm->transform());
    Box(s, "Bell", {-2.5f, 0, 0}, {1, 1, 1}, lift->transform())
        ->GetComponent<BoxCollider>()
        ->SetTrigger(true);
  });
  const char* const names[] = {"Crate", "Deck", "Hook", "Bell"};
  std::vector<Vec3> before;
  auto expectMirrored = [&](const std::string& when) {
    SCOPED_TRACE(when);
    std::vector<Vec3> now;
    for (const char* name : names) {
      const Vec3 p = f.Get(name).transform()->position();
      now.push_back(p);
      EXPECT_EQ(f.RayName(p + Vec3{0, 20, 0}, {0, -1, 0}, 40), name)
          << "at " << p.x << ", " << p.y << ", " << p.z;
    }
    for (Vec3 old : before) {
      bool taken = false;
      for (Vec3 p : now) taken |= std::fabs(p.x - old.x) < 1.5f && std::fabs(p.z - old.z) < 1.5f;
      if (!taken) {
        EXPECT_EQ(f.RayName(old + Vec3{0, 20, 0}, {0, -1, 0}, 40), "")
            << "left behind at " << old.x << ", " << old.z;
      }
    }
    before = now;
  };
  f.Steps(1);
  expectMirrored("built");

  platform::Transform* lift = f.Get("Lift").transform();
  auto& liftBody = The<Rigidbody>(f.Get("Lift"));
  auto& crate = The<BoxCollider>(f.Get("Crate"));
  auto& deck = The<BoxCollider>(f.Get("Deck"));
  auto& bell = The<BoxCollider>(f.Get("Bell"));
  const std::function<void()> changes[] = {
      [&] {
        f.Get("Cart").transform()->SetPosition({4, 0, 10});
      },
      [&] {
        crate.SetEnabled(false);
        f.Get("Shelf").transform()->SetLocalPosition({3, 0, 0});
        crate.SetEnabled(true);
      },
      [&] {
        crate.SetEnabled(false);
        f.Get("Cart").transform()->SetPosition({-4, 0, 10});
        f.Steps(1);
        crate.SetEnabled(true);
      },
      [&] {
        f.Get("Hook").SetActive(false);
        lift->SetPosition({6, 5, 0});
        f.Get("Arm").transform()->SetLocalEulerAngles({0, 90, 0});
        f.Steps(1);
        f.Get("Hook").SetActive(true);
      },
      [&] {
        deck.SetEnabled(false);
        lift->SetPosition({-6, 5, 0});
        f.Steps(1);
        deck.SetEnabled(true);
      },
      [&] {
        The<BoxCollider>(f.Get("Hook")).SetSize({1.2f, 1, 1.2f});
      },
      // Let go, it falls, carrying the bell zone; the zone switched off and on as it goes.
      [&] {
        liftBody.SetKinematic(false);
        f.Steps(10);
        bell.SetEnabled(false);
        f.Steps(1);
        bell.SetEnabled(true);
        f.Steps(10);
        EXPECT_LT(lift->position().y, 4.5f) << "the lift fell while let go";
      },
      [&] {
        bell.SetEnabled(false);
        bell.SetEnabled(true);
        f.Steps(10);
      },
      // Caught again and carried by the game.
      [&] {
        liftBody.SetKinematic(true);
        f.Steps(1);
        lift->SetPosition({12, 5, 0});
      },
  };
  int i = 0;
  for (const auto& change : changes) {
    change();
    expectMirrored("change " + std::to_string(i));
    f.Steps(2);
    expectMirrored("steps after change " + std::to_string(i));
    ++i;
  }
}

}  // namespace

// A pose written again as it stands changes nothing the world mirrors, so the world does not look
// again; a write that differs by the least a float can, even by the sign of a zero, is a change.
TEST(Mirror, AWriteOfTheSameValueIsNoChangeAndTheLeastDifferenceIsOne) {
  struct Case {
    const char* what;
    std::function<void(platform::Transform*)> write;
    bool newMatrix;  // a zero's sign may leave every entry of the matrix as it was
  };
  const float past = std::nextafter(0.5f, 1.0f);
  const Case cases[] = {
      {"a position a hair along",
       [&](platform::Transform* t) {
         t->SetLocalPosition({0, past, 5});
       },
       true},
      {"a scale a hair larger",
       [&](platform::Transform* t) {
         t->SetLocalScale({1, 1, past * 2});
       },
       true},
      {"a turn by the least",
       [](platform::Transform* t) { t->SetLocalRotation(Quat::AngleAxis(1e-3f, Vec3::Up())); },
       true},
      {"a turn the other side of zero",
       [](platform::Transform* t) {
         t->SetLocalRotation({-0.0f, 0, 0, 1});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f([](Scene& s) { Box(s, "Crate", {0, 0.5f, 5}, {1, 1, 1}); });
    auto* world = static_cast<engine::physics::BulletWorld*>(f.scene().physics());
    platform::Transform* crate = f.Get("Crate").transform();
    f.Steps(2);
    EXPECT_EQ(f.RayName({0, 0.5f, 0}, {0, 0, 1}, 10), "Crate");
    const long before = world->mirrorings();
    crate->SetLocalPosition(crate->localPosition());
    crate->SetLocalRotation(crate->localRotation());
    crate->SetLocalScale(crate->localScale());
    crate->SetPosition(crate->position());
    f.RayName({0, 0.5f, 0}, {0, 0, 1}, 10);
    EXPECT_EQ(world->mirrorings(), before) << "written as it stood";
    const platform::Mat4 was = crate->WorldMatrix();
    c.write(crate);
    f.RayName({0, 0.5f, 0}, {0, 0, 1}, 10);
    EXPECT_EQ(world->mirrorings(), before + 1) << "a change, however small";
    if (c.newMatrix) {
      EXPECT_NE(std::memcmp(&was, &crate->WorldMatrix(), sizeof was), 0);
    }
  }
}
