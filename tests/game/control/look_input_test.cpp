#include <gtest/gtest.h>

#include "game/control/fixed_touch_field.h"
#include "game/control/my_custom_camera_input.h"
#include "kit/camera_controller.h"
#include "kit/character_input.h"
#include "kit/joystick.h"
#include "player_fixture.h"

namespace {

using control_test::PlayerLevel;
using platform::Vec2;

// A point well inside the look area (the right half of the screen), clear of the buttons.
constexpr Vec2 kLook{1400, 700};

TEST(LookInput, AnIdleLookAreaGivesNoTurn) {
  PlayerLevel level(false);
  level.r.Frames(3);
  EXPECT_EQ(level.rig.cameraInput->GetHorizontalCameraInput(), 0.0f);
  EXPECT_EQ(level.rig.cameraInput->GetVerticalCameraInput(), 0.0f);
}

TEST(LookInput, TheFirstFrameMeasuresFromThePressAndDraggingUpGivesANegativeTilt) {
  PlayerLevel level(false);
  level.r.PointerDown(1, kLook);
  level.r.PointerMove(1, kLook + Vec2{30, 12});
  level.r.Frames(1);
  EXPECT_TRUE(level.rig.lookArea->Pressed);
  EXPECT_EQ(level.rig.lookArea->TouchDist, (Vec2{30, 12}));
  EXPECT_EQ(level.rig.cameraInput->GetHorizontalCameraInput(), 30.0f);
  EXPECT_EQ(level.rig.cameraInput->GetVerticalCameraInput(), -12.0f);
  level.r.Frames(1);
  EXPECT_EQ(level.rig.lookArea->TouchDist, (Vec2{0, 0})) << "a finger at rest turns nothing";
  level.r.PointerUp(1, kLook + Vec2{30, 12});
  level.r.Frames(1);
  EXPECT_FALSE(level.rig.lookArea->Pressed);
  EXPECT_EQ(level.rig.lookArea->TouchDist, (Vec2{0, 0}));
}

TEST(LookInput, TheMouseDragsTheLookAreaByItsOwnPosition) {
  PlayerLevel level(false);
  level.r.PointerDown(-1, kLook);
  level.r.PointerMove(-1, kLook + Vec2{-25, 5});
  level.r.Frames(1);
  EXPECT_EQ(level.rig.lookArea->TouchDist, (Vec2{-25, 5}));
}

TEST(LookInput, TwoFingersMoveAndLookAtOnce) {
  PlayerLevel level(false);
  level.PushJoystick({0, 150}, 0);
  level.r.PointerDown(1, kLook);
  level.r.Frames(1);
  float yaw = level.rig.cameraController->yaw();
  level.r.PointerMove(1, kLook + Vec2{40, 0});
  level.r.Frames(1);
  EXPECT_GT(level.rig.joystick->Vertical(), 0.5f);
  EXPECT_GT(level.rig.input->GetVerticalMovementInput(), 0.5f);
  EXPECT_NEAR(level.rig.cameraController->yaw(), yaw + 40 * 0.25f, 1e-3f);
}

// With the joystick's finger down first and the look finger second, the joystick finger's
// release closes up the touch list; the look must stay on its own finger, never jumping to
// wherever the mouse pointer was left.
TEST(LookInput, TheLookStaysOnItsFingerAfterTheJoystickFingerLifts) {
  PlayerLevel level(false);
  level.r.engine().input().MouseMove({5, 5});
  level.PushJoystick({0, 150}, 0);
  level.r.PointerDown(1, kLook);
  level.r.Frames(2);
  level.r.PointerUp(0, level.JoystickCenter());
  level.r.Frames(1);
  ASSERT_EQ(level.r.engine().input().touchCount(), 1);
  float yaw = level.rig.cameraController->yaw();
  for (int i = 1; i <= 5; ++i) {
    level.r.PointerMove(1, kLook + Vec2{4.0f * float(i), 2.0f * float(i)});
    level.r.Frames(1);
    EXPECT_EQ(level.rig.lookArea->TouchDist, (Vec2{4, 2})) << "frame " << i;
  }
  EXPECT_NEAR(level.rig.cameraController->yaw(), yaw + 5 * 4 * 0.25f, 1e-3f);
  EXPECT_EQ(level.rig.joystick->Horizontal(), 0.0f);
  EXPECT_EQ(level.rig.joystick->Vertical(), 0.0f);
}

TEST(LookInput, AFingerAlreadyGoneFallsBackToTheMouse) {
  PlayerLevel level(false);
  level.r.PointerDown(2, kLook);
  level.r.Frames(1);
  // The finger leaves the screen without the look area hearing of it (the app lost focus).
  level.r.engine().input().FingerUp(2);
  level.r.engine().input().MouseMove(kLook + Vec2{-10, 0});
  level.r.Frames(1);
  EXPECT_EQ(level.rig.lookArea->TouchDist, (Vec2{-10, 0}));
}

}  // namespace
