#include <gtest/gtest.h>

#include "engine/physics/bullet_world.h"
#include "fixture.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace {

using namespace physics_test;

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

  copy->transform()->SetPosition({0, 0, -2});
  EXPECT_EQ(f.RayName({0, 0, 0}, {0, 0, 1}, 10), "Plank");
  EXPECT_EQ(f.RayName({0, 0, 0}, {0, 0, -1}, 10), "Plank copy");

  f.scene().Destroy(plank);
  f.Steps(1);
  EXPECT_EQ(f.RayName({0, 0, 0}, {0, 0, 1}, 10), "Mallet");
}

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
  ASSERT_NE(hit.rigidbody(), nullptr);
  EXPECT_EQ(hit.rigidbody()->gameObject()->name, "Orange_Lock");
  EXPECT_NEAR(hit.point.y, 1.0f, 0.06f);
}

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

TEST(Mirror, ABodySwitchedOffLeavesItsCollidersStanding) {
  Fixture f([](Scene& s) {
    GameObject* crate = Box(s, "Crate", {0, 5, 0}, {1, 1, 1});
    Body(crate, false);
  });
  auto* world = static_cast<engine::physics::BulletWorld*>(f.scene().physics());
  f.Steps(10);
  float y = f.Get("Crate").transform()->position().y;
  EXPECT_LT(y, 5.0f);
  f.Get("Crate").GetComponent<Rigidbody>()->SetEnabled(false);
  f.Steps(10);
  EXPECT_EQ(f.Get("Crate").transform()->position().y, y);
  EXPECT_EQ(world->collisionObjectCount(), 1) << "the collider, now static; the body is out";
  EXPECT_EQ(f.RayName({0, 10, 0}, {0, -1, 0}, 20), "Crate");
}

}  // namespace
