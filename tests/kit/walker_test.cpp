/*
 * Drives a walker by held input over a small course of boxes and compares its speed, jumps and
 * landings with worked-out figures. Constructing the shared fixture boots the scene, which builds
 * the course and fills the pointers. Each test then sets the input, runs frames or seconds, and
 * reads the walker's state or the body's position.
 */
#include "kit/walker_controller.h"

#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "held_input.h"
#include "kit/ground_mover.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {

using platform::GameObject;
using platform::Scene;
using platform::Vec3;

using kit_test::HeldInput;

// `at` is the centre, so the top face is at `at.y + size.y / 2`: the floor, centred at -0.5 and 1
// high, has its top at 0.
void Box(Scene& s, Vec3 at, Vec3 size) {
  GameObject* g = s.CreateGameObject("Box");
  g->transform()->SetPosition(at);
  g->AddComponent<platform::BoxCollider>()->SetSize(size);
}

// A floor with, ahead of the walker, a step 0.3 high at z = 5 and, to its right, a drop.
struct Walk {
  app::Runner r{app::Runner::FixtureOptions()};
  kit::WalkerController* walker = nullptr;
  kit::GroundMover* mover = nullptr;
  HeldInput* input = nullptr;
  GameObject* body = nullptr;

  Walk() {
    // The builder keeps `this` and writes the members from inside Boot, so a Walk must stay where
    // it was constructed, and the pointers are null until Boot has run.
    r.engine().scenes().Register(1, "walk", [this](Scene& s) {
      Box(s, {0, -0.5f, 0}, {10, 1, 30});      // floor, x in [-5, 5]
      Box(s, {0, 0.15f, 10}, {10, 0.3f, 10});  // step up at z = 5
      Box(s, {20, -3.5f, 0}, {30, 1, 30});     // lower floor, 3 down, beyond x = 5
      body = s.CreateGameObject("Walker");
      body->layer = 8;
      body->AddComponent<platform::Rigidbody>();
      auto* capsule = body->AddComponent<platform::CapsuleCollider>();
      capsule->SetRadius(0.35f);
      capsule->SetHeight(1.725f);
      // The capsule's bottom is 1.5065 - 1.725 / 2 = 0.644 above the feet, clear of the 0.3 step,
      // so keeping the feet on the ground is the mover's work and not the collider's.
      capsule->SetCenter({0, 1.5065f, 0});
      mover = body->AddComponent<kit::GroundMover>();
      input = body->AddComponent<HeldInput>();
      walker = body->AddComponent<kit::WalkerController>();
    });
    r.Boot(1);
  }
  Vec3 position() const { return body->transform()->position(); }
};

TEST(Walker, SpeedBuildsUpWithMomentumToTheMovementSpeed) {
  Walk w;
  w.input->v = 1;
  w.r.Frames(3);  // 0.05 s at 40 units/s^2
  float early = w.walker->GetVelocity().Magnitude();
  EXPECT_GT(early, 0.0f);
  EXPECT_LT(early, 5.0f) << "not at full speed at once";
  w.r.Seconds(0.5f);
  EXPECT_NEAR(w.walker->GetVelocity().z, 5.0f, 1e-4f);
  w.walker->movementSpeed = 0;
  w.r.Seconds(0.5f);
  EXPECT_EQ(w.walker->GetVelocity(), (Vec3{0, 0, 0})) << "a speed of 0 holds the player still";
}

TEST(Walker, AJumpRisesAboutTheHeightItsSpeedGivesAndLandsOnce) {
  Walk w;
  w.r.Frames(5);
  int lands = 0;
  w.walker->onLand.AddListener([&] { ++lands; });
  w.input->jump = true;
  w.r.Frames(2);
  // Released while still rising, since a held jump would start another on landing and spoil the
  // counts of one.
  w.input->jump = false;
  float top = 0;
  // 90 frames are 1.5 s and the flight lasts about 2 * 8 / 20 = 0.8 s, so the landing falls inside
  // the loop.
  for (int i = 0; i < 90; ++i) {
    w.r.Frames(1);
    top = std::max(top, w.position().y);
  }
  // 8 up against 20 down: 1.6 high.
  EXPECT_NEAR(top, 8.0f * 8.0f / (2 * 20.0f), 0.15f);
  EXPECT_EQ(w.walker->jumpCount(), 1);
  EXPECT_EQ(lands, 1);
  EXPECT_TRUE(w.walker->IsGrounded());
  EXPECT_NEAR(w.position().y, 0.0f, 0.05f);
}

TEST(Walker, HoldingJumpJumpsAgainOnLandingAndAJumpSpeedOfZeroNeverJumps) {
  Walk w;
  w.input->jump = true;
  w.r.Seconds(2.0f);
  EXPECT_GE(w.walker->jumpCount(), 2);
  Walk still;
  still.walker->jumpSpeed = 0;
  still.input->jump = true;
  still.r.Seconds(1.0f);
  EXPECT_EQ(still.walker->jumpCount(), 0);
  EXPECT_NEAR(still.position().y, 0.0f, 0.05f);
}

TEST(Walker, TheMoverCarriesTheFeetUpAStepAndDownOffALedgeToTheGroundBelow) {
  Walk w;
  w.input->v = 1;
  w.r.Seconds(2.0f);  // well past the step at z = 5
  EXPECT_GT(w.position().z, 6.0f);
  EXPECT_NEAR(w.position().y, 0.3f, 0.05f) << "standing on the step";
  EXPECT_TRUE(w.walker->IsGrounded());

  Walk off;
  off.input->h = 1;
  off.r.Seconds(2.5f);
  EXPECT_GT(off.position().x, 6.0f);
  EXPECT_NEAR(off.position().y, -3.0f, 0.05f) << "fell and landed on the lower floor";
  // Counted since boot, so standing on the floor at the start must not count as a landing.
  EXPECT_EQ(off.walker->landCount(), 1);
}

TEST(Walker, InTheAirThePlayerTurnsLessThanOnTheGround) {
  auto speedAfter = [](bool airborne) {
    Walk w;
    w.r.Frames(5);
    if (airborne) {
      w.input->jump = true;
      w.r.Frames(3);
      w.input->jump = false;
    }
    w.input->h = 1;
    w.r.Frames(6);  // 0.1 s
    return w.walker->GetVelocity().x;
  };
  float ground = speedAfter(false);
  float air = speedAfter(true);
  // 0.1 s at 40 units/s^2 gives 4; the 0.8 expected in the air amounts to 8 units/s^2, a fifth of
  // that.
  EXPECT_NEAR(ground, 4.0f, 0.35f);
  EXPECT_NEAR(air, 0.8f, 0.35f);
}

TEST(Walker, ATriggerZoneUnderTheFeetIsNoGround) {
  Walk w;
  // A zone reaching 1 above the lower floor, beyond the ledge: the walker falls through it.
  GameObject* zone = w.r.scene().CreateGameObject("Zone");
  zone->transform()->SetPosition({20, -2.5f, 0});
  auto* box = zone->AddComponent<platform::BoxCollider>();
  box->SetSize({30, 1, 30});
  box->SetTrigger(true);
  w.input->h = 1;
  w.r.Seconds(2.5f);
  // The zone's top is at -2, so a walker that took it for ground would stop 1 unit too high.
  EXPECT_NEAR(w.position().y, -3.0f, 0.05f);
}

}  // namespace
