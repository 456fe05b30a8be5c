/*
 * Follows what walking, crouching, jumping and landing do to the avatar's animator and to the
 * sounds played. Each test builds its own PlayerLevel, true for first person and false for third,
 * drives it through the on-screen joystick and buttons, runs time forward, then reads the
 * animator's parameters or the audio log. Footstep counts are compared with the distance covered,
 * at one step per 1.2 units.
 */
#include <gtest/gtest.h>

#include "kit/ground_mover.h"
#include "kit/movement_audio.h"
#include "kit/walker_controller.h"
#include "platform/animator.h"
#include "player_fixture.h"

namespace {

using control_test::PlayerLevel;

int Footsteps(PlayerLevel& level) {
  int n = 0;
  // rfind with a start position of 0 can match only at the beginning of the name, so this is a
  // prefix test that does not search the rest.
  for (const auto& p : level.r.audio().played)
    if (p.clip.rfind("footstep_", 0) == 0) ++n;
  return n;
}

TEST(AvatarHooks, WalkingSetsSpeedAndStoppingClearsIt) {
  PlayerLevel level(false);
  level.r.Frames(5);
  EXPECT_EQ(level.rig.tumboAnimator->GetFloat("Speed"), 0.0f);
  level.PushJoystick({0, 150});
  level.r.Seconds(2.0f);
  // Speed is a fixed 0.2 while moving and does not follow the real pace; the slow push and the
  // crouched walk further down give the same value.
  EXPECT_EQ(level.rig.tumboAnimator->GetFloat("Speed"), 0.2f);
  EXPECT_GE(Footsteps(level), 5) << "about 10 units walked, a step every 1.2";
  level.r.PointerUp(0, level.JoystickCenter());
  level.r.Seconds(0.5f);
  EXPECT_EQ(level.rig.tumboAnimator->GetFloat("Speed"), 0.0f);
}

TEST(AvatarHooks, FootstepsComeByDistanceWithAVolumeDrawnAroundTheirLevel) {
  PlayerLevel level(true);
  level.PushJoystick({0, 150});
  level.r.Seconds(2.4f);
  const float walked = level.position().z;
  std::vector<float> volumes;
  for (const auto& p : level.r.audio().played)
    if (p.clip.rfind("footstep_", 0) == 0) volumes.push_back(p.volume);
  // The audio counts the walker's own speed frame by frame; the body trails it by a step.
  EXPECT_NEAR(static_cast<float>(volumes.size()), walked / 1.2f, 1.0f);
  for (float v : volumes) {
    EXPECT_GE(v, 0.3f);
    EXPECT_LE(v, 0.7f);
  }
  // A fatal check, because the next line indexes the first two entries.
  ASSERT_GE(volumes.size(), 2u);
  EXPECT_NE(volumes[0], volumes[1]) << "each step draws its own volume";
}

TEST(AvatarHooks, AnyMovementHoweverSlowSetsSpeed) {
  PlayerLevel level(false);
  level.PushJoystick({0, 2});  // a hair's push
  level.r.Frames(3);
  EXPECT_GT(level.rig.walker->GetVelocity().Magnitude(), 0.0f);
  EXPECT_EQ(level.rig.tumboAnimator->GetFloat("Speed"), 0.2f);
}

TEST(AvatarHooks, CrouchedThirdPersonWalkIsSilentButStillAnimated) {
  PlayerLevel level(false);
  level.Crouch();
  level.PushJoystick({0, 150});
  level.r.Seconds(3.0f);
  // At the crouched speed of 2, three seconds cover about 6 units, enough for five steps, so the
  // silence checked next is not for want of distance.
  EXPECT_EQ(level.rig.tumboAnimator->GetFloat("Speed"), 0.2f);
  EXPECT_EQ(Footsteps(level), 0);
  // Jump and land sounds are not footsteps: a jump (standing up first) still sounds.
  level.Jump();
  level.r.Seconds(1.5f);
  EXPECT_EQ(level.r.audio().PlayCount("jump"), 1);
  EXPECT_EQ(level.r.audio().PlayCount("land"), 1);
}

TEST(AvatarHooks, AJumpClearsGroundedAtItsStartAndTheProbeThatFindsGroundSetsItAgain) {
  PlayerLevel level(false);
  level.r.Frames(5);
  platform::Animator& tumbo = *level.rig.tumboAnimator;
  ASSERT_TRUE(tumbo.GetBool("Grounded"));
  std::vector<bool> atJump, atLand;
  // The listeners sample the flag at the very moment of each event, which fixes the order: cleared
  // before onJump is raised, set before onLand. Reading it after the frames could not show that.
  level.rig.walker->onJump.AddListener([&] { atJump.push_back(tumbo.GetBool("Grounded")); });
  level.rig.walker->onLand.AddListener([&] { atLand.push_back(tumbo.GetBool("Grounded")); });
  level.Jump();
  level.r.Frames(5);
  ASSERT_EQ(atJump, (std::vector<bool>{false}));
  EXPECT_FALSE(tumbo.GetBool("Grounded")) << "airborne";
  level.r.Seconds(1.5f);
  EXPECT_EQ(atLand, (std::vector<bool>{true})) << "the landing step's probe found ground first";
  EXPECT_TRUE(tumbo.GetBool("Grounded"));
}

TEST(AvatarHooks, TheFirstPersonLevelNeverWritesTheAvatarAndCrouchedStepsSound) {
  PlayerLevel level(true);
  // Even an animator left wired in the first-person level stays untouched.
  auto* stray = level.rig.player->AddComponent<platform::Animator>();
  level.rig.mover->Tumbo = level.rig.walker->Tumbo = level.rig.movementAudio->Tumbo = stray;
  stray->SetBool("crouching", true);
  // Read after the test's own SetBool, so that write is part of the baseline and any further one
  // shows up as a difference.
  const int writes = stray->WriteCount();
  level.Crouch();
  level.PushJoystick({0, 150});
  level.r.Seconds(3.0f);
  EXPECT_GE(Footsteps(level), 2);
  level.r.PointerUp(0, level.JoystickCenter());
  level.Jump();
  level.r.Seconds(1.5f);
  // Proves that a jump really took place, so the unchanged write count covers jumping as well as
  // walking and crouching.
  EXPECT_EQ(level.rig.walker->jumpCount(), 1);
  EXPECT_EQ(stray->WriteCount(), writes);
}

}  // namespace
