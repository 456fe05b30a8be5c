/*
 * Checks when a crouched player may stand up or jump, by putting the player under ceilings and
 * pressing the crouch and jump controls. Each refusal is looked for in the log and in the state it
 * must leave alone: crouch flag, capsule height, speed and jump count. The parameterised tests run
 * for both the first-person and the third-person player.
 */
#include <gtest/gtest.h>

#include "game/control/my_custom_character_input_fp.h"
#include "game/control/my_custom_character_input_script.h"
#include "kit/walker_controller.h"
#include "player_fixture.h"

namespace {

using control_test::PlayerLevel;

// A level has one of the two input scripts, so a null inputFP means the third-person one is in
// use.
bool CrouchedNow(const PlayerLevel& level) {
  return level.rig.inputFP ? level.rig.inputFP->crouching() : level.rig.inputTP->crouching();
}
bool CanStand(const PlayerLevel& level) {
  return level.rig.inputFP ? level.rig.inputFP->canStand() : level.rig.inputTP->canStand();
}

class UnderTheLowCeiling : public ::testing::TestWithParam<bool> {};

TEST_P(UnderTheLowCeiling, StandingAndJumpingAreRefusedAndNothingChanges) {
  PlayerLevel level(GetParam());
  level.Crouch();
  ASSERT_TRUE(level.WalkForwardTo(control_test::kLowCeiling.at.z));
  ASSERT_FALSE(CanStand(level));
  const float height = level.rig.capsule->height();
  const int jumps = level.rig.walker->jumpCount();

  // Crouch works as a toggle, so this second press asks to stand.
  level.Crouch();
  EXPECT_EQ(level.r.log().Count("can't stand now"), 1);
  EXPECT_TRUE(CrouchedNow(level));
  EXPECT_EQ(level.rig.capsule->height(), height);
  // The crouched speed is 2 and the standing speed 5, so a half-finished stand would show here.
  EXPECT_EQ(level.rig.walker->movementSpeed, 2.0f);

  level.Jump();
  level.r.Frames(30);
  EXPECT_EQ(level.r.log().Count("can't stand and jump now"), 1);
  EXPECT_TRUE(CrouchedNow(level));
  EXPECT_FALSE(level.rig.input->IsJumpKeyPressed());
  EXPECT_EQ(level.rig.walker->jumpCount(), jumps) << "no jump started";
  EXPECT_EQ(level.rig.capsule->height(), height);
}

TEST_P(UnderTheLowCeiling, CrouchingIsAlwaysAllowedAndTheWayOutStandsUpAgain) {
  PlayerLevel level(GetParam());
  level.Crouch();
  ASSERT_TRUE(level.WalkForwardTo(control_test::kLowCeiling.at.z));
  // Out the far side, in the open again.
  ASSERT_TRUE(level.WalkForwardTo(control_test::kLowCeiling.at.z + 4));
  EXPECT_TRUE(CanStand(level));
  level.Crouch();
  EXPECT_FALSE(CrouchedNow(level));
  EXPECT_EQ(level.r.log().Count("can't stand now"), 0);
}

INSTANTIATE_TEST_SUITE_P(FirstAndThirdPerson, UnderTheLowCeiling, ::testing::Bool(),
                         [](const auto& param_info) {
                           return param_info.param ? "FirstPerson" : "ThirdPerson";
                         });

struct CeilingCase {
  control_test::Ceiling ceiling;
  bool blocks;
};

TEST(HeadRoom, OnlyWhatIsWithinReachOnTheProbedLayersBlocksStanding) {
  const CeilingCase cases[] = {
      {control_test::kBeyondReach, false},
      {control_test::kOtherLayer, false},
      {control_test::kWithinReach, true},
      {control_test::kIgnoreRaycastLayer, true},
  };
  for (const CeilingCase& c : cases) {
    // The player starts on the ground directly below the ceiling under test, so only that ceiling
    // decides the result.
    PlayerLevel level(false, {c.ceiling.at.x, 0, c.ceiling.at.z});
    level.Crouch();
    level.r.Frames(2);
    EXPECT_EQ(CanStand(level), !c.blocks) << c.ceiling.name;
    level.Crouch();
    // The second press stands the player up unless the ceiling blocks it, so still being crouched
    // must match the case's flag.
    EXPECT_EQ(CrouchedNow(level), c.blocks) << c.ceiling.name;
    EXPECT_EQ(level.r.log().Count("can't stand now"), c.blocks ? 1 : 0) << c.ceiling.name;
  }
}

TEST(HeadRoom, CrouchedInTheOpenOneJumpPressStandsUpAndJumps) {
  PlayerLevel level(false);
  level.Crouch();
  level.r.Frames(5);
  const platform::Vec2 at = level.r.CenterOf("Jump_Button");
  level.r.PointerDown(6, at);
  // A single frame must both stand the player up and register the jump, with the finger still
  // down.
  level.r.Frames(1);
  EXPECT_FALSE(CrouchedNow(level));
  EXPECT_FLOAT_EQ(level.rig.capsule->height(), 1.725f);
  EXPECT_EQ(level.rig.walker->movementSpeed, 5.0f);
  EXPECT_TRUE(level.rig.input->IsJumpKeyPressed());
  level.r.PointerUp(6, at);
  level.r.Frames(10);
  EXPECT_EQ(level.rig.walker->jumpCount(), 1);
  EXPECT_GT(level.position().y, 0.5f) << "off the ground";
}

}  // namespace
