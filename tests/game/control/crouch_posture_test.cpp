/*
 * Pins down what the crouch and jump buttons do to the player's posture in both kinds of level.
 * The crouch button is a toggle, so tests call Crouch() once to go down and again to come up, then
 * compare capsule, walking speed and button colours with one of two fixed sets of values. The
 * suite with a parameter runs in first and third person; the single tests after it cover the
 * camera and the avatar, where the two differ.
 */
#include <gtest/gtest.h>

#include "game/control/my_custom_character_input_fp.h"
#include "game/control/my_custom_character_input_script.h"
#include "kit/walker_controller.h"
#include "platform/animator.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player_fixture.h"

namespace {

using control_test::PlayerLevel;
using platform::Color;
using platform::Vec3;

// The first-person input is null in a third-person level, so it decides which of the two
// components to ask.
bool Crouching(const PlayerLevel& level) {
  return level.rig.inputFP ? level.rig.inputFP->crouching() : level.rig.inputTP->crouching();
}
bool JumpHeld(const PlayerLevel& level) {
  return level.rig.inputFP ? level.rig.inputFP->jumpHeld() : level.rig.inputTP->jumpHeld();
}

// By centre and half height, the standing capsule reaches from 1.5065 - 0.8625 = 0.644 up to
// 2.369; crouched it reaches from 0.39 to 0.89, so the top drops by about 1.48.
void ExpectStanding(const PlayerLevel& level) {
  EXPECT_FALSE(Crouching(level));
  EXPECT_FLOAT_EQ(level.rig.capsule->height(), 1.725f);
  EXPECT_EQ(level.rig.capsule->center(), (Vec3{0, 1.5065f, 0}));
  EXPECT_EQ(level.rig.walker->movementSpeed, 5.0f);
  EXPECT_EQ(level.rig.crouchOutline->color, Color::FromBytes(255, 255, 255, 255));
  EXPECT_EQ(level.rig.crouchIcon->color, Color::FromBytes(255, 255, 255, 230));
}

void ExpectCrouched(const PlayerLevel& level) {
  EXPECT_TRUE(Crouching(level));
  EXPECT_FLOAT_EQ(level.rig.capsule->height(), 0.5f);
  EXPECT_EQ(level.rig.capsule->center(), (Vec3{0, 0.64f, 0}));
  EXPECT_EQ(level.rig.walker->movementSpeed, 2.0f);
  EXPECT_EQ(level.rig.crouchOutline->color, Color::FromBytes(0, 228, 255, 255));
  // Outline and icon share the same tint, but the icon keeps its alpha of 230 in both postures.
  EXPECT_EQ(level.rig.crouchIcon->color, Color::FromBytes(0, 228, 255, 230));
}

class BothLevels : public ::testing::TestWithParam<bool> {};

TEST_P(BothLevels, CrouchingAlwaysSetsSpeedTwoAndStandingFiveWhateverTheWalkerHad) {
  for (float before : {0.0f, 3.5f, 7.0f}) {
    PlayerLevel level(GetParam());
    level.rig.walker->movementSpeed = before;
    level.Crouch();
    ExpectCrouched(level);
    // Overwritten again while crouched, so neither a speed remembered from before nor one scaled
    // from the current value would pass: with 3.5 here, standing must still give 5.
    level.rig.walker->movementSpeed = before;
    level.Crouch();
    ExpectStanding(level);
  }
}

TEST_P(BothLevels, StandingTheJumpButtonOnlyHoldsTheJumpUntilItIsReleased) {
  PlayerLevel level(GetParam());
  const platform::Vec2 at = level.r.CenterOf("Jump_Button");
  level.r.PointerDown(6, at);
  level.r.Frames(1);
  EXPECT_TRUE(JumpHeld(level));
  EXPECT_TRUE(level.rig.input->IsJumpKeyPressed());
  // A press made while standing starts the hold but leaves capsule, speed and colours as they
  // were.
  ExpectStanding(level);
  level.r.PointerUp(6, at);
  level.r.Frames(1);
  EXPECT_FALSE(level.rig.input->IsJumpKeyPressed());
}

TEST_P(BothLevels, TheDebugColliderShowsTheCrouchedCapsuleAndChangesNothingElse) {
  PlayerLevel level(GetParam());
  if (level.rig.inputFP)
    level.rig.inputFP->Debug_Collider();
  else
    level.rig.inputTP->Debug_Collider();
  EXPECT_FLOAT_EQ(level.rig.capsule->height(), 0.5f);
  EXPECT_EQ(level.rig.capsule->center(), (Vec3{0, 0.64f, 0}));
  // The capsule is resized without entering the crouched state, so speed and colours must still be
  // the standing ones.
  EXPECT_FALSE(Crouching(level));
  EXPECT_EQ(level.rig.walker->movementSpeed, 5.0f);
  EXPECT_EQ(level.rig.crouchOutline->color, Color::FromBytes(255, 255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(FirstAndThirdPerson, BothLevels, ::testing::Bool(),
                         [](const auto& param_info) {
                           return param_info.param ? "FirstPerson" : "ThirdPerson";
                         });

TEST(CrouchPosture, TheFirstPersonCameraDropsOneUnitWhileCrouched) {
  PlayerLevel level(true);
  platform::Transform* camera = level.rig.camera->transform();
  EXPECT_EQ(camera->localPosition(), (Vec3{0, 0, 0}));
  level.Crouch();
  // Frames are run before the camera is read, giving the change of posture time to reach its
  // transform.
  level.r.Frames(2);
  EXPECT_EQ(camera->localPosition(), (Vec3{0, -1, 0}));
  level.Crouch();
  level.r.Frames(2);
  EXPECT_EQ(camera->localPosition(), (Vec3{0, 0, 0}));
}

TEST(CrouchPosture, TheThirdPersonAvatarFollowsCrouchingAndTheCameraStays) {
  PlayerLevel level(false);
  level.r.Frames(2);
  Vec3 camera = level.rig.camera->transform()->localPosition();
  level.Crouch();
  // Read with no further frames run here, unlike the camera, so the parameter has to be written by
  // the time Crouch() returns.
  EXPECT_TRUE(level.rig.tumboAnimator->GetBool("crouching"));
  level.r.Frames(2);
  EXPECT_EQ(level.rig.camera->transform()->localPosition(), camera);
  level.Crouch();
  EXPECT_FALSE(level.rig.tumboAnimator->GetBool("crouching"));
}

}  // namespace
