// Keys on the real level's prompts and panels.
#include <gtest/gtest.h>

#include "game/control/desktop_controls.h"
#include "game/level/timer.h"
#include "kit/joystick.h"
#include "tests/support/level_session.h"

namespace {

using game::InventoryManager;
using level_test::LevelSession;
namespace key = platform::key;

// Boots the first-person level through a LevelSession with nothing carried and the game-over flags
// down. Tests then press keys and read the panels, the inventory and the player's position.
struct DesktopLevel : ::testing::Test {
  LevelSession s;
  void SetUp() override {
    // The inventory lives in static members that outlast a test, so an item taken in one would
    // still be carried in the next without this reset.
    for (const auto& item : game::kItems) InventoryManager::Carried(item.kind) = false;
    InventoryManager::gameover_dozara = InventoryManager::gameover_vudi = false;
    s.runner.prefs().SetInt("Timer", 1);
    s.Boot(scenes::level::kFirstPersonIndex);
  }
  platform::Input& input() { return s.runner.engine().input(); }
  void Stroke(const char* name) {
    input().SetKey(name, true);
    s.runner.Frames(2);
    input().SetKey(name, false);
    s.runner.Frames(2);
  }
  void LookAtWrench() {
    platform::GameObject* wrench = s.runner.Find("Wrench");
    // A fatal assertion inside a helper returns from the helper only; the calling test goes on to
    // its next line.
    ASSERT_NE(wrench, nullptr);
    s.StandAt(wrench->transform()->position() + platform::Vec3{0, 0, -0.8f});
    s.LookDownAt(*wrench);
    ASSERT_TRUE(s.Active("WrenchPickHand"));
  }
};

TEST_F(DesktopLevel, TheTakeKeysTakeThePromptTheFocusRayShows) {
  for (const char* take : {key::E, key::Return, key::KeypadEnter}) {
    for (const auto& item : game::kItems) InventoryManager::Carried(item.kind) = false;
    // The previous key has already taken the wrench, so both the inventory and the level are set
    // back before the next one is tried.
    s.Boot(scenes::level::kFirstPersonIndex);
    LookAtWrench();
    Stroke(take);
    EXPECT_TRUE(InventoryManager::has_wrench) << take;
  }
}

TEST_F(DesktopLevel, WithNoPromptShownTheTakeKeyDoesNothing) {
  s.LookFrom({0, 50, 0}, {0, 100, 0});  // at the sky
  Stroke(key::E);
  for (const auto& item : game::kItems) EXPECT_FALSE(InventoryManager::Carried(item.kind));
}

TEST_F(DesktopLevel, EscapePausesAndResumesThroughTheButtons) {
  Stroke(key::Escape);
  EXPECT_TRUE(s.Active("PausePanel"));
  // With time scaled to 0 frames still run, and the second Escape must be handled in them or the
  // game could not be resumed.
  EXPECT_EQ(s.runner.engine().time().timeScale, 0.0f);
  EXPECT_EQ(s.runner.adverts().interstitials, 1) << "the pause button's own advert";
  EXPECT_EQ(s.runner.audio().PlayCount("clic"), 1);
  // Paused, the take key reaches nothing under the panel.
  Stroke(key::E);
  Stroke(key::Escape);
  EXPECT_FALSE(s.Active("PausePanel"));
  EXPECT_EQ(s.runner.engine().time().timeScale, 1.0f);

  input().SetGamepadCount(1);
  // The game is running again at this point, so Start has to open the panel afresh.
  input().SetGamepadButton(platform::GamepadButton::Start, true);
  s.runner.Frames(2);
  EXPECT_TRUE(s.Active("PausePanel"));
}

TEST_F(DesktopLevel, AfterTheRunOutKeysAndPadDoNothing) {
  // The prompt is brought up before time runs out, so the later take key has a target and its
  // failure comes from the run-out.
  LookAtWrench();
  // Setting the remaining time to zero skips the wait; the timer notices in the frames that
  // follow.
  s.One<game::Timer>().timeRemaining = 0;
  s.runner.Frames(2);
  ASSERT_TRUE(s.Active("TimeGameOverPanel"));
  const platform::Vec3 start = s.Feet();
  input().SetKey(key::W, true);
  Stroke(key::E);
  Stroke(key::Escape);
  Stroke(key::C);
  s.runner.Seconds(0.5f);
  input().SetKey(key::W, false);
  EXPECT_FALSE(InventoryManager::has_wrench);
  EXPECT_FALSE(s.Active("PausePanel"));
  EXPECT_FALSE(s.Part<kit::Joystick>("Joystick").held());
  EXPECT_LT(Distance(s.Feet(), start), 0.05f);
}

}  // namespace
