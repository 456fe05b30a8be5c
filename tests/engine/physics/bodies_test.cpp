/*
 * Builds small scenes of boxes and bodies, runs the simulation for a set time and compares where
 * things end up with numbers worked out by hand. Kinematic bodies follow their transforms and push
 * or carry others, while dynamic ones are moved by the simulation, which writes the result back to
 * the transform. Objects are fetched by name after the builder has run, so the names in both
 * places must match. The last test asks instead which body a collider belongs to.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace {

using namespace physics_test;

// A padlock hangs on a door (turned a quarter round, so its local frame is not the world's)
// until it is opened: gravity on, then kinematic off.
struct Padlock : Fixture {
  // With the door turned by 90 degrees, the local offset (0, 3, -1) puts the lock at world (1, 3,
  // 0), so a pose written in the wrong frame shows as a sideways shift.
  Padlock()
      : Fixture([](Scene& s) {
          Floor(s);
          GameObject* door = s.CreateGameObject("GREEN_DOOR");
          door->transform()->SetPosition({2, 0, 0});
          door->transform()->SetRotation(Quat::Euler(0, 90, 0));
          GameObject* lock = Box(s, "Green_Lock", {0, 0, 0}, {0.3f, 0.3f, 0.3f}, door->transform());
          lock->transform()->SetLocalPosition({0, 3, -1});
          Body(lock, true, false);
        }) {}
  GameObject& lock() { return Get("Green_Lock"); }
  Rigidbody& body() { return The<Rigidbody>(lock()); }
};

TEST(Bodies, AHangingPadlockStaysPutWhileKinematic) {
  Padlock f;
  Vec3 start = f.lock().transform()->position();
  f.Seconds(1);
  EXPECT_EQ(f.lock().transform()->position(), start);
}

TEST(Bodies, APadlockSwitchedToGravityAndDynamicFallsAndComesToRestOnTheFloor) {
  Padlock f;
  Vec3 start = f.lock().transform()->position();
  f.body().SetUseGravity(true);
  f.body().SetKinematic(false);
  // At a gravity of 9.81, a free fall covers about 0.78 in 0.4 seconds and reaches a speed near
  // 3.9, so the two limits below leave some slack yet catch a late start.
  f.Seconds(0.4f);
  EXPECT_LT(f.lock().transform()->position().y, start.y - 0.5f) << "it falls at once";
  EXPECT_LT(f.body().velocity().y, -2.0f) << "the fall reaches the body's velocity";
  f.Seconds(2.6f);
  Vec3 end = f.lock().transform()->position();
  EXPECT_NEAR(end.y, 0.15f, 0.03f) << "resting on the floor, half its height above it";
  EXPECT_NEAR(end.x, start.x, 0.05f);
  EXPECT_NEAR(end.z, start.z, 0.05f);
  EXPECT_NEAR(f.body().velocity().Magnitude(), 0.0f, 0.05f);
  EXPECT_FLOAT_EQ(f.body().mass(), 1.0f);
  EXPECT_EQ(f.lock().transform()->parent(), f.Get("GREEN_DOOR").transform())
      << "still hanging in the hierarchy; only its world pose was written";
}

TEST(Bodies, AtTimeScaleZeroNoStepRunsAndNothingFalls) {
  Padlock f;
  f.body().SetUseGravity(true);
  f.body().SetKinematic(false);
  Vec3 start = f.lock().transform()->position();
  f.runner.engine().time().timeScale = 0;
  f.Seconds(1);
  EXPECT_EQ(f.lock().transform()->position(), start);
  // A velocity that grew during the pause would show here even if the position had not moved.
  EXPECT_EQ(f.body().velocity(), Vec3{});
  f.runner.engine().time().timeScale = 1;
  f.Seconds(0.3f);
  EXPECT_LT(f.lock().transform()->position().y, start.y - 0.2f);
}

TEST(Bodies, AKinematicBodyMovedByItsTransformPushesADynamicOne) {
  Fixture f([](Scene& s) {
    Floor(s);
    Body(Box(s, "Crate", {0, 0.5f, 0}, {1, 1, 1}), false);
    GameObject* pusher = Box(s, "Pusher", {-3, 0.5f, 0}, {1, 1, 1});
    Body(pusher, true);
    pusher->AddComponent<Mover>()->velocity = {2, 0, 0};
  });
  // The facing sides start 2 apart, at x = -2.5 and -0.5, so at 2 per second they meet after 1
  // second. After 3 seconds the pusher is at -3 + 6 = 3.
  f.Seconds(0.5f);
  EXPECT_NEAR(f.Get("Crate").transform()->position().x, 0.0f, 1e-3f) << "not reached yet";
  f.Seconds(2.5f);
  float pusher = f.Get("Pusher").transform()->position().x;
  float crate = f.Get("Crate").transform()->position().x;
  EXPECT_NEAR(pusher, 3.0f, 1e-3f) << "the kinematic body goes where its transform says";
  // Touching boxes of width 1 have their centres 1 apart; 0.9 allows for a little overlap.
  EXPECT_GT(crate, pusher + 0.9f) << "the crate was pushed ahead, not passed through";
}

TEST(Bodies, ACrateOnAKinematicCartRidesAlongByFriction) {
  Fixture f([](Scene& s) {
    GameObject* cart = Box(s, "CircusCar", {0, 0, 0}, {4, 0.5f, 4});
    Body(cart, true);
    cart->AddComponent<Mover>()->velocity = {1, 0, 0};
    // The cart's top and the crate's underside are both at y = 0.25, so the crate starts in
    // contact instead of dropping on.
    Body(Box(s, "Crate", {0, 0.75f, 0}, {1, 1, 1}), false);
  });
  f.Seconds(1.5f);
  float cart = f.Get("CircusCar").transform()->position().x;
  float crate = f.Get("Crate").transform()->position().x;
  EXPECT_NEAR(cart, 1.5f, 1e-3f);
  EXPECT_GT(crate, 1.2f) << "carried, not left behind as the cart slides away";
  EXPECT_NEAR(The<Rigidbody>(f.Get("Crate")).velocity().x, 1.0f, 0.05f)
      << "friction has brought it up to the cart's speed";
}

TEST(Bodies, AVelocitySetByTheGameMovesTheBodyAndIsReadBack) {
  Fixture f([](Scene& s) { Body(Box(s, "Ball", {0, 5, 0}, {1, 1, 1}), false, false); });
  auto* rb = &The<Rigidbody>(f.Get("Ball"));
  f.Steps(1);
  rb->SetVelocity({3, 0, 0});
  f.Seconds(1);
  EXPECT_NEAR(f.Get("Ball").transform()->position().x, 3.0f, 0.05f);
  EXPECT_NEAR(f.Get("Ball").transform()->position().y, 5.0f, 1e-4f) << "gravity is off";
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-3f);
}

// A box dropped on the edge of a step, so that its weight tips it over unless rotation is locked.
TEST(Bodies, FrozenRotationKeepsABodyLevelWhenItLandsOffCentre) {
  for (bool frozen : {false, true}) {
    Fixture f([&](Scene& s) {
      Box(s, "Step", {0, 0.5f, 0}, {2, 1, 2});
      // The crate spans x from 0.9 to 1.9 and the step ends at 1, so it lands on a strip 0.1 wide
      // with its centre, at 1.4, unsupported.
      auto* rb = Body(Box(s, "Crate", {1.4f, 2, 0}, {1, 1, 1}), false);
      rb->SetConstraints({frozen, frozen, frozen});
    });
    f.Seconds(1.5f);
    float tilt = AngleBetween(f.Get("Crate").transform()->rotation(), Quat::Identity());
    if (frozen)
      EXPECT_LT(tilt, 0.01f);
    else
      EXPECT_GT(tilt, 10.0f);
  }
}

TEST(Bodies, ADynamicBodyWithAParentWritesItsWorldPose) {
  Fixture f([](Scene& s) {
    Floor(s);
    GameObject* holder = s.CreateGameObject("Holder");
    holder->transform()->SetPosition({5, 1, 5});
    holder->transform()->SetLocalScale({2, 2, 2});
    GameObject* ball = s.CreateGameObject("Ball", holder->transform());
    // Under a scale of 2 this starts the ball at world y = 1 + 2 = 3. At rest its local height is
    // (0.5 - 1) / 2 = -0.25; a world pose stored as a local one would put it at x = 5 + 2 * 5 =
    // 15.
    ball->transform()->SetLocalPosition({0, 1, 0});
    ball->AddComponent<platform::SphereCollider>()->SetRadius(0.25f);
    Body(ball, false);
  });
  f.Seconds(2);
  Vec3 p = f.Get("Ball").transform()->position();
  EXPECT_NEAR(p.y, 0.5f, 0.03f) << "a sphere of radius 0.25 scaled by 2 rests at its radius";
  EXPECT_NEAR(p.x, 5.0f, 0.02f);
  EXPECT_NEAR(p.z, 5.0f, 0.02f);
}

}  // namespace

namespace {

// The body a collider belongs to follows every change of the hierarchy at once.
TEST(Bodies, AColliderFindsTheBodyAboveItAfterEveryChange) {
  Fixture f([](Scene& s) {
    Box(s, "Crate", {0, 0, 0}, {1, 1, 1});
    s.CreateGameObject("Cart");
  });
  GameObject& crate = f.Get("Crate");
  GameObject& cart = f.Get("Cart");
  // The same collider is asked before and after the changes with no step in between, so an answer
  // fixed when it was added would fail.
  const auto* box = crate.GetComponent<BoxCollider>();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  Rigidbody* own = Body(&cart, true);
  EXPECT_EQ(box->attachedRigidbody(), nullptr) << "a body elsewhere";
  crate.transform()->SetParent(cart.transform());
  EXPECT_EQ(box->attachedRigidbody(), own) << "under it now";
  Rigidbody* nearer = Body(&crate, true);
  EXPECT_EQ(box->attachedRigidbody(), nearer) << "its own comes first";
  // The destroy takes the crate's collider and body with it, so crate, box and nearer are not used
  // from here on.
  f.scene().Destroy(&crate);
  GameObject* other = Box(f.scene(), "Other", {0, 0, 0}, {1, 1, 1}, cart.transform());
  f.Steps(1);
  EXPECT_EQ(other->GetComponent<BoxCollider>()->attachedRigidbody(), own);
  other->transform()->SetParent(nullptr);
  EXPECT_EQ(other->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr) << "taken off";
}

}  // namespace
