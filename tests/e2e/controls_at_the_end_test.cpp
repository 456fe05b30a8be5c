// Once a catch has begun, and once the player has escaped, nothing on screen moves the player:
// the joystick, the jump and crouch buttons and the look area go with the rest of the in-level
// interface, and a finger already on one of them lets go of it. At the run-out, where the
// player is frozen, crouching and standing do not give the speed back.
#include <gtest/gtest.h>

#include <string>

#include "app/runner/runner.h"
#include "game/control/fixed_touch_field.h"
#include "game/interaction/inventory_manager.h"
#include "game/level/timer.h"
#include "game/state/save_keys.h"
#include "kit/character_input.h"
#include "kit/walker_controller.h"
#include "scenes/level/level_builder.h"
#include "scenes/level/level_layout.h"
#include "tests/support/stand_and_look.h"

namespace {

using escape_test::Move;
using game::InventoryManager;
using platform::Vec2;
using platform::Vec3;
namespace keys = game::keys;

// Where the controls sit on screen, taken while they are shown.
struct Spots {
  Vec2 stick, jump, crouch, look;
};

// The barriers before the exit wall, all done (as a continued game finds them).
const char* const kBarriersDone[] = {
    keys::Opened_Green_Lock,  keys::Opened_Red_Lock,           keys::Opened_Blue_Lock,
    keys::Opened_Orange_Lock, keys::Opened_Green_Door,         keys::Opened_Red_Door,
    keys::Opened_Blue_Door,   keys::Opened_Orange_Door,        keys::Opened_Yellow_Door,
    keys::Placed_Plank,       keys::CircusScreenBoardRepaired, keys::WaterGunPlaced,
    keys::Placed_Mallet};

class ControlsAtTheEnd : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    testing_support::ResetProcessFlags();
    if (!runner.engine().scenes().IsRegistered(0))
      runner.engine().scenes().Register(0, "MenuStandIn", [](platform::Scene&) {});
  }
  void Boot() {
    runner.Boot(GetParam());
    spots = {runner.CenterOf("Joystick"), runner.CenterOf("Jump_Button"),
             runner.CenterOf("Crouch_Button"), runner.CenterOf("LookArea")};
  }
  kit::WalkerController& walker() {
    return *runner.FindAny("Player")->GetComponent<kit::WalkerController>();
  }
  game::FixedTouchField& lookArea() {
    return *runner.FindAny("LookArea")->GetComponent<game::FixedTouchField>();
  }
  Vec3 Feet() { return runner.FindAny("Player")->transform()->position(); }
  static float Across(Vec3 a, Vec3 b) { return Distance(Vec3{a.x, 0, a.z}, Vec3{b.x, 0, b.z}); }

  // A finger pressing and lifting where a control was, whatever lies there now.
  void TapAt(Vec2 at, int finger) {
    runner.PointerDown(finger, at);
    runner.Frames(1);
    runner.PointerUp(finger, at);
    runner.Frames(1);
  }

  // Everything a player would try: crouch and stand again, then hold the jump button, push the
  // stick forward and drag the look area, for half a second.
  void TryEveryControl() {
    kit::WalkerController& w = walker();
    const float speed = w.movementSpeed;
    TapAt(spots.crouch, 5);
    EXPECT_EQ(w.movementSpeed, speed) << "crouching changed the speed";
    TapAt(spots.crouch, 5);
    EXPECT_EQ(w.movementSpeed, speed) << "standing changed the speed";

    const int jumps = w.jumpCount();
    const Vec3 start = Feet();
    runner.PointerDown(6, spots.jump);
    runner.PointerDown(7, spots.stick);
    runner.PointerMove(7, spots.stick + Vec2{0, 150});
    runner.PointerDown(8, spots.look);
    bool looked = false, pushed = false;
    for (int i = 1; i <= 30; ++i) {
      runner.PointerMove(8, spots.look + Vec2{8.0f * i, 0});
      runner.Frames(1);
      looked = looked || lookArea().Pressed || lookArea().TouchDist != Vec2{};
      kit::CharacterInput* input = w.characterInput;
      pushed = pushed || input->GetHorizontalMovementInput() != 0.0f ||
               input->GetVerticalMovementInput() != 0.0f || input->IsJumpKeyPressed();
    }
    EXPECT_FALSE(looked) << "the look area took the drag";
    EXPECT_FALSE(pushed) << "the stick or the jump button reached the walker";
    // A third-person ragdoll falling apart nudges the body a little; walking, even crouched,
    // takes it a unit in half a second.
    EXPECT_LT(Across(Feet(), start), 0.3f) << "the stick walked the player";
    EXPECT_EQ(w.jumpCount(), jumps) << "the jump button jumped";
    runner.PointerUp(6, spots.jump);
    runner.PointerUp(7, spots.stick);
    runner.PointerUp(8, spots.look);
    runner.Frames(1);
  }

  // Lets the chaser named `chaser` catch the player where it stands.
  void CaughtBy(const char* chaser, bool* flag) {
    platform::GameObject* body = runner.FindAny(chaser);
    ASSERT_NE(body, nullptr);
    body->SetActive(true);
    runner.FindAny("Player")->transform()->SetPosition(body->transform()->position() +
                                                       Vec3{1.0f, 0, 0});
    for (int i = 0; i < 120 && !*flag; ++i) runner.Frames(1);
    ASSERT_TRUE(*flag) << chaser << " did not catch the player";
  }

  // Every exit step but `last` done; the level then needs only that one.
  void ExitWallDoneBut(const char* last) {
    for (const char* key : kBarriersDone) runner.prefs().SetInt(key, 1);
    for (const char* key : keys::kExitSteps)
      if (std::string(key) != last) runner.prefs().SetInt(key, 1);
    runner.prefs().Save();
  }

  // Takes the item the last step needs and plays that step with fingers still on the stick
  // (pushed forward), the jump button and the look area: they must let go with the level.
  void EscapeBy(const char* tag, const char* pickPrompt, const Move& last) {
    ASSERT_TRUE(escape.Take(tag, pickPrompt));
    platform::GameObject* target = runner.Find(last.target);
    ASSERT_NE(target, nullptr) << last.target;
    escape.Face(last.feet, testing_support::CentreOf(*target));
    runner.PointerDown(9, spots.stick);
    runner.PointerMove(9, spots.stick + Vec2{0, 150});
    runner.PointerDown(10, spots.jump);
    runner.PointerDown(11, spots.look);
    ASSERT_TRUE(runner.Tap(last.prompt)) << last.prompt;
    ASSERT_TRUE(runner.Find("WinCanvas")) << "no escape";
    const Vec3 escapedAt = Feet();
    runner.Seconds(1.0f);
    EXPECT_LT(Across(Feet(), escapedAt), 0.05f) << "a stick held through the escape walked on";
    runner.PointerMove(11, spots.look + Vec2{120, 0});
    runner.Frames(1);
    EXPECT_FALSE(lookArea().Pressed) << "a look area held through the escape kept turning";
    EXPECT_EQ(lookArea().TouchDist, Vec2{}) << "a look area held through the escape kept turning";
    runner.PointerUp(9, spots.stick);
    runner.PointerUp(10, spots.jump);
    runner.PointerUp(11, spots.look);
    runner.Seconds(1.0f);
    const int jumps = walker().jumpCount();
    runner.Seconds(1.0f);
    EXPECT_EQ(walker().jumpCount(), jumps) << "a jump button held through the escape stuck";
  }

  app::Runner runner;
  escape_test::Walker escape{runner};
  Spots spots;
};

TEST_P(ControlsAtTheEnd, ACatchByVudiTakesTheControlsOutOfThePlayersHands) {
  Boot();
  // A finger on the stick as the catch begins: it lets go.
  runner.PointerDown(4, spots.stick);
  runner.PointerMove(4, spots.stick + Vec2{0, 150});
  CaughtBy("Vudi", &InventoryManager::gameover_vudi);
  const Vec3 caughtAt = Feet();
  runner.Seconds(0.5f);
  EXPECT_LT(Across(Feet(), caughtAt), 0.05f) << "a held stick walked the caught player";
  runner.PointerUp(4, spots.stick);
  TryEveryControl();
  EXPECT_EQ(walker().movementSpeed, 0.0f);
}

TEST_P(ControlsAtTheEnd, ACatchByDozaraTakesTheControlsOutOfThePlayersHands) {
  Boot();
  CaughtBy("Dozara", &InventoryManager::gameover_dozara);
  TryEveryControl();
  EXPECT_EQ(walker().movementSpeed, 0.0f);
}

TEST_P(ControlsAtTheEnd, AnEscapeThroughAFixturesLastStepLeavesNothingToMoveThePlayer) {
  ExitWallDoneBut(keys::EscapeScreenBoardRepaired);
  Boot();
  EscapeBy("Wrench", "WrenchPickHand", {"Escape_Board", {3, 0, 17.5f}, "Escape_BoardHand"});
  ASSERT_TRUE(runner.Find("Player")) << "the inventory's escape leaves the player standing";
  TryEveryControl();
}

TEST_P(ControlsAtTheEnd, AnEscapeThroughTheWhitePadlockLeavesNothingToMoveThePlayer) {
  ExitWallDoneBut(keys::Opened_White_Lock);
  Boot();
  EscapeBy("whitekey", "WhiteKeyHand", {"White_Lock", {0.6f, 0, 17.5f}, "WhiteLockHand"});
  TryEveryControl();
}

TEST_P(ControlsAtTheEnd, AtTheRunOutCrouchingAndStandingDoNotGiveTheSpeedBack) {
  runner.prefs().SetInt("Timer", 1);
  runner.prefs().Save();
  Boot();
  // Crouched as the time runs out, so that standing would bring back the walking speed.
  TapAt(spots.crouch, 5);
  ASSERT_EQ(walker().movementSpeed, 2.0f);
  runner.scene().FindComponent<game::Timer>()->timeRemaining = 0;
  runner.Frames(2);
  ASSERT_TRUE(runner.Find("TimeGameOverPanel"));
  ASSERT_EQ(walker().movementSpeed, 0.0f);
  TryEveryControl();
  EXPECT_EQ(walker().movementSpeed, 0.0f);
  EXPECT_EQ(walker().jumpSpeed, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(BothViews, ControlsAtTheEnd,
                         ::testing::Values(scenes::level::kThirdPersonIndex,
                                           scenes::level::kFirstPersonIndex),
                         [](const auto& p) {
                           return std::string(p.param == scenes::level::kFirstPersonIndex
                                                  ? "FirstPerson"
                                                  : "ThirdPerson");
                         });

}  // namespace
