#include <gtest/gtest.h>

#include <string>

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

// A finger's swipe turns by how far it travels on the glass: the same 20 mm at 96, 192 and 288
// pixels an inch turns the camera as far (0.25 degrees a pixel would turn three times as far at
// 288). The mouse keeps its 0.25 degrees a count whatever the monitor.
TEST(LookInput, ASwipeTurnsByItsLengthOnTheGlassAndTheMouseByItsCounts) {
  const float mm = 20.0f;
  float first = 0;
  for (int ratio : {1, 2, 3}) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    PlayerLevel level(false);
    platform::Screen screen(844 * ratio, 390 * ratio);
    screen.dpi = 96.0f * float(ratio);
    level.r.engine().screen() = screen;
    const Vec2 at{float(screen.width) * 0.75f, float(screen.height) * 0.6f};
    const float pixels = mm / 25.4f * screen.dpi;
    level.r.PointerDown(1, at);
    level.r.Frames(1);
    const float yaw = level.rig.cameraController->yaw();
    for (int i = 1; i <= 4; ++i) {
      level.r.PointerMove(1, at + Vec2{pixels * float(i) / 4.0f, 0});
      level.r.Frames(1);
    }
    EXPECT_NEAR(level.rig.lookArea->TouchDist.x, pixels / 4.0f, 1e-2f) << "raw pixels a frame";
    const float turned = level.rig.cameraController->yaw() - yaw;
    if (ratio == 1) first = turned;
    EXPECT_NEAR(turned, first, 0.01f * first);
    EXPECT_NEAR(turned, mm * 0.25f * 96.0f / 25.4f, 0.05f);
    level.r.PointerUp(1, at);
    level.r.Frames(1);

    platform::Input& in = level.r.engine().input();
    in.MouseMove({100, 100});
    level.r.Frames(1);
    const float before = level.rig.cameraController->yaw();
    in.RightMouseButton(true);
    for (int i = 1; i <= 4; ++i) {
      in.MouseMove({100.0f + 10.0f * float(i), 100});
      level.r.Frames(1);
    }
    in.RightMouseButton(false);
    level.r.Frames(1);
    EXPECT_NEAR(level.rig.cameraController->yaw() - before, 40 * 0.25f, 1e-2f);
  }
}

}  // namespace
