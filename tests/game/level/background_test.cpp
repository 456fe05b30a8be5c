// The app leaving the foreground (focus lost, minimised, the phone's background) in the level.
#include <gtest/gtest.h>

#include "game/chasers/vudi.h"
#include "game/control/fixed_touch_field.h"
#include "game/control/my_custom_character_input_fp.h"
#include "game/level/gmanager.h"
#include "kit/camera_controller.h"
#include "kit/joystick.h"
#include "tests/support/level_session.h"

namespace {

using game::InventoryManager;
using level_test::LevelSession;
using platform::Vec2;

struct Background : ::testing::Test {
  LevelSession s;
  void SetUp() override {
    InventoryManager::gameover_dozara = InventoryManager::gameover_vudi = false;
    s.runner.prefs().SetInt("Timer", 1);
    s.Boot(scenes::level::kFirstPersonIndex);
  }
  platform::Engine& engine() { return s.runner.engine(); }
  kit::CameraController& cameraControl() { return s.Part<kit::CameraController>("CameraRig"); }
  bool Paused() {
    return s.Active("PausePanel") && engine().time().timeScale == 0.0f &&
           s.runner.audio().paused() && !cameraControl().enabled();
  }
};

TEST_F(Background, LeavingWhilePlayingPausesAsThePauseButtonWouldWithNoAdvertAndNoClick) {
  s.runner.Seconds(2);
  engine().ApplicationPause(true);
  EXPECT_TRUE(Paused());
  EXPECT_TRUE(s.runner.audio().suspended());
  EXPECT_EQ(s.runner.adverts().interstitials, 0);
  EXPECT_EQ(s.runner.audio().PlayCount("clic"), 0);
  EXPECT_EQ(s.runner.haptics().Count(platform::HapticType::Selection), 0);

  // Coming back finds the game still paused, its countdown standing still; Resume plays on.
  s.runner.Seconds(3);
  engine().ApplicationPause(false);
  s.runner.Seconds(3);
  EXPECT_TRUE(Paused());
  EXPECT_FALSE(s.runner.audio().suspended());
  const float left = s.One<game::Timer>().timeRemaining;
  s.runner.Seconds(5);
  EXPECT_EQ(s.One<game::Timer>().timeRemaining, left);
  ASSERT_TRUE(s.runner.Tap("Resume"));
  EXPECT_FALSE(s.Active("PausePanel"));
  EXPECT_EQ(engine().time().timeScale, 1.0f);
  EXPECT_FALSE(s.runner.audio().paused());
  EXPECT_TRUE(cameraControl().enabled());
}

TEST_F(Background, EveryHeldPointerIsLetGoFirst) {
  auto& joystick = s.Part<kit::Joystick>("Joystick");
  auto& look = s.Part<game::FixedTouchField>("LookArea");
  auto& input = s.One<game::MyCustomCharacterInputFP>();
  const Vec2 stick = s.runner.CenterOf("Joystick");
  const Vec2 area = s.runner.CenterOf("LookArea");
  s.runner.PointerDown(0, stick);
  s.runner.PointerMove(0, stick + Vec2{80, 0});
  s.runner.PointerDown(1, area);
  s.runner.PointerDown(2, s.runner.CenterOf("Jump_Button"));
  s.runner.Frames(1);
  ASSERT_GT(joystick.Horizontal(), 0.1f);
  ASSERT_TRUE(look.Pressed);
  ASSERT_TRUE(input.jumpHeld());

  engine().ApplicationPause(true);
  EXPECT_EQ(joystick.Horizontal(), 0.0f);
  EXPECT_FALSE(joystick.held());
  EXPECT_FALSE(look.Pressed);
  EXPECT_FALSE(input.jumpHeld());
  EXPECT_EQ(engine().eventSystem().PressedBy(0), nullptr);
  EXPECT_EQ(engine().input().FindTouch(0), nullptr);
  // The release is no click: the pause button under no finger was not pressed for it.
  EXPECT_EQ(s.runner.audio().PlayCount("clic"), 0);

  // Fingers that lift while away send nothing more; a new touch after coming back works.
  engine().ApplicationPause(false);
  s.runner.PointerUp(0, stick);
  s.runner.Frames(1);
  ASSERT_TRUE(s.runner.Tap("Resume"));
  s.runner.PointerDown(3, stick);
  s.runner.PointerMove(3, stick + Vec2{0, 80});
  s.runner.Frames(1);
  EXPECT_GT(joystick.Vertical(), 0.1f);
}

TEST_F(Background, APauseThePlayerChoseSurvivesLeavingAndComingBack) {
  ASSERT_TRUE(s.runner.Tap("PauseButton"));
  const int adverts = s.runner.adverts().interstitials;
  engine().ApplicationPause(true);
  engine().ApplicationPause(false);
  s.runner.Frames(3);
  EXPECT_TRUE(Paused());
  EXPECT_EQ(s.runner.adverts().interstitials, adverts);
}

// Past the point of play, leaving holds the sound only, and coming back lets it go again.
void ExpectOnlyTheSoundHeld(LevelSession& s) {
  platform::Engine& e = s.runner.engine();
  const float scale = e.time().timeScale;
  e.ApplicationPause(true);
  EXPECT_FALSE(s.Active("PausePanel"));
  EXPECT_EQ(e.time().timeScale, scale);
  EXPECT_TRUE(s.runner.audio().suspended());
  EXPECT_FALSE(s.runner.audio().paused());
  EXPECT_EQ(s.runner.adverts().interstitials, 0);
}

TEST_F(Background, DuringACatchOnlyTheSoundHoldsAndTheCatchStillTakesItsLife) {
  s.Part<game::Vudi>("Vudi").GameOver();
  s.runner.Seconds(1);
  ExpectOnlyTheSoundHeld(s);
  s.runner.Seconds(2);
  engine().ApplicationPause(false);
  EXPECT_FALSE(s.runner.audio().suspended());
  // The catch camera is never handed back to the player.
  EXPECT_FALSE(cameraControl().enabled());
  s.runner.Seconds(2.4f);
  EXPECT_EQ(s.store().GetInt("Lifes"), 5);
  s.runner.Seconds(0.2f);
  EXPECT_EQ(s.store().GetInt("Lifes"), 4);
}

TEST_F(Background, AResumeNeverHandsTheCatchCameraBack) {
  s.Boot(scenes::level::kThirdPersonIndex);
  s.Part<game::Vudi>("Vudi").GameOver();
  s.runner.Frames(2);
  ASSERT_FALSE(cameraControl().enabled()) << "the catch flight took the rig";
  // Leaving and coming back pauses nothing, and the pause button is out of a finger's reach
  // (and so of Esc's) under the catch's overlay: nothing can resume the camera to the player.
  engine().ApplicationPause(true);
  engine().ApplicationPause(false);
  EXPECT_FALSE(s.runner.Tap("PauseButton"));
  engine().input().SetKey(platform::key::Escape, true);
  s.runner.Frames(2);
  engine().input().SetKey(platform::key::Escape, false);
  s.runner.Frames(1);
  EXPECT_FALSE(s.Active("PausePanel"));
  EXPECT_FALSE(cameraControl().enabled());
  s.runner.Seconds(5.6f);
  EXPECT_EQ(s.store().GetInt("Lifes"), 4);
}

TEST_F(Background, AfterTheRunOutOnlyTheSoundHolds) {
  s.One<game::Timer>().timeRemaining = 0;
  s.runner.Frames(2);
  ASSERT_TRUE(s.Active("TimeGameOverPanel"));
  const int adverts = s.runner.adverts().interstitials;
  s.runner.adverts().interstitials = 0;
  ExpectOnlyTheSoundHeld(s);
  s.runner.adverts().interstitials = adverts;
  EXPECT_TRUE(s.Active("TimeGameOverPanel"));
}

TEST_F(Background, OnTheWinScreenOnlyTheSoundHolds) {
  // The exit sets both flags as it opens, before the win shows.
  InventoryManager::gameover_dozara = InventoryManager::gameover_vudi = true;
  ExpectOnlyTheSoundHeld(s);
  InventoryManager::gameover_dozara = InventoryManager::gameover_vudi = false;
}

}  // namespace
