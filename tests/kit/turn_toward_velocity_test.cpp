/*
 * Checks that a turner on a child object follows its walking parent's direction of travel at a
 * fixed rate and holds that heading once the walk stops. Booting the scene fills the pointers;
 * held input then moves the walker, and the child's yaw is read as time runs.
 */
#include "kit/turn_toward_velocity.h"

#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "held_input.h"
#include "kit/ground_mover.h"
#include "kit/walker_controller.h"
#include "platform/scene.h"

namespace {

TEST(TurnTowardVelocity, TheAvatarTurnsAtItsSpeedToFaceWhereTheWalkerGoesAndKeepsItAtRest) {
  app::Runner r{app::Runner::FixtureOptions()};
  kit_test::HeldInput* input = nullptr;
  kit::TurnTowardVelocity* turner = nullptr;
  r.engine().scenes().Register(1, "turn", [&](platform::Scene& s) {
    platform::GameObject* player = s.CreateGameObject("Player");
    player->AddComponent<platform::Rigidbody>();
    player->AddComponent<kit::GroundMover>();
    input = player->AddComponent<kit_test::HeldInput>();
    player->AddComponent<kit::WalkerController>();
    turner =
        s.CreateGameObject("Avatar", player->transform())->AddComponent<kit::TurnTowardVelocity>();
    turner->turnSpeed = 180;
  });
  r.Boot(1);
  input->h = -1;  // to the left: a quarter turn, half a second at 180 degrees a second
  r.Seconds(0.25f);
  // Left is a yaw of 270, reached downward from 360: 0.25 s at 180 degrees a second turns 45, so
  // this is about 315.
  float midway = turner->transform()->localEulerAngles().y;
  EXPECT_GT(midway, 300.0f);
  EXPECT_LT(midway, 330.0f);
  r.Seconds(0.5f);
  EXPECT_NEAR(turner->transform()->localEulerAngles().y, 270.0f, 1e-2f);
  input->h = 0;
  r.Seconds(1.0f);
  EXPECT_NEAR(turner->transform()->localEulerAngles().y, 270.0f, 1e-2f);
}

}  // namespace
