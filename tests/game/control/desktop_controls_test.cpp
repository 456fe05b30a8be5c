// Keyboard, mouse and pad on the player's own on-screen controls.
#include "game/control/desktop_controls.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/control/fixed_touch_field.h"
#include "game/control/my_custom_character_input_script.h"
#include "kit/camera_controller.h"
#include "kit/joystick.h"
#include "kit/walker_controller.h"
#include "player_fixture.h"

namespace {

using control_test::PlayerLevel;
using platform::GamepadAxis;
using platform::GamepadButton;
using platform::Vec2;
using platform::Vec3;
namespace key = platform::key;

// The third-person player with its on-screen controls. Keys, mouse and pad are fed to the engine's
// input, and the tests read the result from the joystick, the movement script and the camera, so
// the whole route between them is exercised.
struct Desktop : ::testing::Test {
  PlayerLevel level{false};
  platform::Input& input() { return level.r.engine().input(); }
  game::MyCustomCharacterInputScript& movement() { return *level.rig.inputTP; }
  void Key(const char* name, bool down) { input().SetKey(name, down); }
  // Presses a key for a frame and lets it go.
  void Stroke(const char* name) {
    // The frames after each change let the controls see the key go down and then up. Without the
    // second pair, two strokes in a row could look like one long hold.
    Key(name, true);
    level.r.Frames(2);
    Key(name, false);
    level.r.Frames(2);
  }
};

TEST_F(Desktop, TheMovementKeysHoldTheJoystickAndWalkThePlayer) {
  struct Case {
    std::vector<const char*> keys;
    Vec2 joystick;
    Vec3 direction;
  };
  // Each component of a unit diagonal is about 0.707, so W with D must give a joystick vector of
  // length 1, the same as W alone.
  const float d = std::sqrt(0.5f);
  const Case cases[] = {
      {{key::W}, {0, 1}, {0, 0, 1}},         {{key::Up}, {0, 1}, {0, 0, 1}},
      {{key::S}, {0, -1}, {0, 0, -1}},       {{key::Down}, {0, -1}, {0, 0, -1}},
      {{key::A}, {-1, 0}, {-1, 0, 0}},       {{key::Left}, {-1, 0}, {-1, 0, 0}},
      {{key::D}, {1, 0}, {1, 0, 0}},         {{key::Right}, {1, 0}, {1, 0, 0}},
      {{key::W, key::D}, {d, d}, {d, 0, d}},  // diagonals are no faster
      {{key::W, key::S}, {0, 0}, {0, 0, 0}},  // opposite keys cancel
  };
  for (const Case& c : cases) {
    // A new level for each case keeps the position and held keys of one from reaching the next.
    PlayerLevel l(false);
    l.r.Frames(10);
    const Vec3 start = l.rig.player->transform()->position();
    for (const char* k : c.keys) l.r.engine().input().SetKey(k, true);
    l.r.Seconds(1.0f);
    EXPECT_NEAR(l.rig.joystick->Horizontal(), c.joystick.x, 1e-3f) << c.keys[0];
    EXPECT_NEAR(l.rig.joystick->Vertical(), c.joystick.y, 1e-3f) << c.keys[0];
    const Vec3 moved = l.rig.player->transform()->position() - start;
    // The dot product with a unit direction is the distance covered that way, so walking the wrong
    // way fails even if the player went far. Opposite keys have a zero direction, for which only
    // the total distance can be checked.
    if (c.direction.SqrMagnitude() > 0)
      EXPECT_GT(Dot(moved, c.direction), 3.5f) << c.keys[0];
    else
      EXPECT_LT(moved.Magnitude(), 0.05f);
    for (const char* k : c.keys) l.r.engine().input().SetKey(k, false);
    l.r.Frames(2);
    EXPECT_FALSE(l.rig.joystick->held()) << "let go with the keys";
    EXPECT_EQ(l.rig.joystick->Horizontal(), 0.0f);
  }
}

// A second press of the key just let go moves the joystick as the first did, and the pad's stick
// pushed the same way twice does too.
TEST_F(Desktop, TheSameDirectionTwiceMovesTheJoystickBothTimes) {
  struct Case {
    const char* name;
    // Presses the input when given true and lets it go when given false, so one loop can drive
    // keys and pad alike.
    std::function<void(platform::Input&, bool)> hold;
    Vec2 joystick;
  };
  const Case cases[] = {
      {"w", [](platform::Input& in, bool on) { in.SetKey(key::W, on); }, {0, 1}},
      {"left", [](platform::Input& in, bool on) { in.SetKey(key::Left, on); }, {-1, 0}},
      {"pad",
       [](platform::Input& in, bool on) {
         in.SetGamepadCount(1);
         in.SetGamepadAxis(GamepadAxis::LeftX, on ? 1.0f : 0.0f);
       },
       {1, 0}},
  };
  for (const Case& c : cases) {
    PlayerLevel l(false);
    l.r.Frames(5);
    // The presses share one level on purpose: the second and third meet whatever state the one
    // before left behind.
    for (int press = 1; press <= 3; ++press) {
      SCOPED_TRACE(std::string(c.name) + ", press " + std::to_string(press));
      const Vec3 start = l.rig.player->transform()->position();
      c.hold(l.r.engine().input(), true);
      l.r.Seconds(0.5f);
      EXPECT_NEAR(l.rig.joystick->Horizontal(), c.joystick.x, 1e-3f);
      EXPECT_NEAR(l.rig.joystick->Vertical(), c.joystick.y, 1e-3f);
      EXPECT_GT((l.rig.player->transform()->position() - start).Magnitude(), 1.0f);
      c.hold(l.r.engine().input(), false);
      // The release has to be seen before the next press, or the two would merge into one hold.
      l.r.Frames(3);
      EXPECT_FALSE(l.rig.joystick->held());
    }
  }
}

TEST_F(Desktop, AFingerOnTheJoystickKeepsItAgainstTheKeys) {
  // The finger pulls left while W asks for up, so a horizontal below -0.5 with a vertical near 0
  // shows that the finger alone is in charge.
  level.PushJoystick({-150, 0});
  level.r.Frames(1);
  Key(key::W, true);
  level.r.Frames(5);
  EXPECT_LT(level.rig.joystick->Horizontal(), -0.5f);
  EXPECT_NEAR(level.rig.joystick->Vertical(), 0.0f, 1e-3f);
  // Once the finger lifts, the key held takes the joystick.
  level.r.PointerUp(0, level.JoystickCenter());
  level.r.Frames(3);
  EXPECT_NEAR(level.rig.joystick->Vertical(), 1.0f, 1e-3f);
}

TEST_F(Desktop, SpaceHoldsTheJumpButtonAndCrouchKeysPressTheCrouchButton) {
  Key(key::Space, true);
  level.r.Frames(2);
  EXPECT_TRUE(movement().jumpHeld());
  Key(key::Space, false);
  level.r.Frames(2);
  EXPECT_FALSE(movement().jumpHeld());

  // Crouch is a toggle: the first stroke of each key crouches and the second stands up, which
  // leaves the player standing for the next key.
  for (const char* crouchKey : {key::C, key::LeftCtrl}) {
    Stroke(crouchKey);
    EXPECT_TRUE(movement().crouching()) << crouchKey;
    Stroke(crouchKey);
    EXPECT_FALSE(movement().crouching()) << crouchKey;
  }
  // Held down, a key presses once, as a finger resting on the button would.
  Key(key::C, true);
  // If the key pressed the button on each of these thirty frames, the even number of toggles would
  // end with the player standing.
  level.r.Frames(30);
  EXPECT_TRUE(movement().crouching());
  Key(key::C, false);
  level.r.Frames(1);
}

TEST(DesktopJump, UnderALowCeilingSpaceIsRefusedByTheJumpButtonsOwnRule) {
  // The start is 1.8 below the ceiling's own point, so the player is already beneath it and only
  // has to crouch.
  PlayerLevel level(false, control_test::kLowCeiling.at - Vec3{0, 1.8f, 0});
  platform::Input& in = level.r.engine().input();
  in.SetKey(key::C, true);
  level.r.Frames(2);
  in.SetKey(key::C, false);
  level.r.Frames(10);
  ASSERT_TRUE(level.rig.inputTP->crouching());
  // Taken once the crouch has settled. A jump would lift the player off this height.
  const float y = level.rig.player->transform()->position().y;
  in.SetKey(key::Space, true);
  level.r.Frames(20);
  in.SetKey(key::Space, false);
  level.r.Frames(2);
  EXPECT_TRUE(level.rig.inputTP->crouching());
  EXPECT_FALSE(level.rig.inputTP->jumpHeld());
  EXPECT_NEAR(level.rig.player->transform()->position().y, y, 0.02f);
  // The message comes from the jump button's refusal, which shows that the key went through the
  // button and did not simply get lost.
  EXPECT_TRUE(level.r.log().Contains("can't stand and jump now"));
}

TEST_F(Desktop, TheRightMouseButtonLooksAtTheChosenSensitivity) {
  // Returns the yaw gained while the mouse moves 100 pixels in ten steps. Sensitivity is a launch
  // option, so each call needs a level of its own.
  auto turn = [&](float sensitivity, bool right) {
    app::Runner::Options options = app::Runner::FixtureOptions();
    options.launch.lookSensitivity = sensitivity;
    PlayerLevel l(false, {}, options);
    platform::Input& in = l.r.engine().input();
    in.MouseMove({600, 400});
    // The pointer reaches its starting place before the yaw is read and the button goes down, so
    // the move to that place is not counted as looking.
    l.r.Frames(2);
    const float yaw = l.rig.cameraController->yaw();
    in.RightMouseButton(right);
    for (int i = 1; i <= 10; ++i) {
      in.MouseMove({600.0f + 10.0f * float(i), 400});
      l.r.Frames(1);
    }
    return l.rig.cameraController->yaw() - yaw;
  };
  EXPECT_EQ(turn(1.0f, false), 0.0f) << "a mouse that merely moves does not look";
  const float once = turn(1.0f, true);
  EXPECT_GT(once, 1.0f);
  // Doubling the sensitivity must double the turn, within five percent of the single turn.
  EXPECT_NEAR(turn(2.0f, true), 2.0f * once, 0.05f * once);
}

TEST_F(Desktop, APadMovesLooksJumpsAndCrouches) {
  input().SetGamepadCount(1);
  level.r.Frames(5);
  const Vec3 start = level.rig.player->transform()->position();
  input().SetGamepadAxis(GamepadAxis::LeftY, 1.0f);
  level.r.Seconds(1.0f);
  EXPECT_GT(level.rig.player->transform()->position().z - start.z, 3.5f);
  input().SetGamepadAxis(GamepadAxis::LeftY, 0.1f);  // inside the dead zone: let go
  level.r.Frames(2);
  EXPECT_FALSE(level.rig.joystick->held());

  const float yaw = level.rig.cameraController->yaw();
  input().SetGamepadAxis(GamepadAxis::RightX, 1.0f);
  level.r.Seconds(0.5f);
  input().SetGamepadAxis(GamepadAxis::RightX, 0.0f);
  EXPECT_GT(level.rig.cameraController->yaw() - yaw, 5.0f);

  input().SetGamepadButton(GamepadButton::A, true);
  level.r.Frames(2);
  EXPECT_TRUE(movement().jumpHeld());
  input().SetGamepadButton(GamepadButton::A, false);
  level.r.Frames(2);
  input().SetGamepadButton(GamepadButton::B, true);
  level.r.Frames(2);
  input().SetGamepadButton(GamepadButton::B, false);
  level.r.Frames(2);
  EXPECT_TRUE(movement().crouching());
}

TEST_F(Desktop, WithTheControlsHiddenKeysAndPadDoNothing) {
  level.r.Frames(5);
  // Only the canvas is switched off. The player and camera stay active, so any movement below
  // would come from input that got past the hidden controls.
  level.rig.canvas->SetActive(false);
  const Vec3 start = level.rig.player->transform()->position();
  const float yaw = level.rig.cameraController->yaw();
  input().SetGamepadCount(1);
  Key(key::W, true);
  Key(key::Space, true);
  Key(key::C, true);
  input().RightMouseButton(true);
  input().SetGamepadAxis(GamepadAxis::RightX, 1.0f);
  // With the right button held, this 300 pixel drag would turn the camera if the controls were
  // showing.
  for (int i = 1; i <= 30; ++i) {
    input().MouseMove({600.0f + 10.0f * float(i), 400});
    level.r.Frames(1);
  }
  EXPECT_LT((level.rig.player->transform()->position() - start).Magnitude(), 0.05f);
  EXPECT_FALSE(movement().jumpHeld());
  EXPECT_FALSE(movement().crouching());
  EXPECT_EQ(level.rig.cameraController->yaw(), yaw);
  // Shown again, the controls answer to keys pressed from then on.
  level.rig.canvas->SetActive(true);
  // C has been down since before the controls were hidden. It must come up and be seen up for a
  // frame, or the stroke that follows would not be a new press.
  Key(key::C, false);
  level.r.Frames(1);
  Stroke(key::C);
  EXPECT_TRUE(movement().crouching());
}

TEST_F(Desktop, APanelOverTheControlsTakesTheKeysAsItTakesFingers) {
  // A full-screen panel drawn above the controls, as the run-out's is.
  platform::GameObject* canvas = level.r.scene().CreateGameObject("Cover");
  canvas->AddComponent<platform::Canvas>()->sortingOrder = 50;
  platform::GameObject* panel = level.r.scene().CreateGameObject("CoverPanel", canvas->transform());
  auto* rt = panel->AddComponent<platform::RectTransform>();
  // Anchors at opposite corners with no size added stretch the panel over its whole canvas, so it
  // covers every button whatever the screen size.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  panel->AddComponent<platform::Image>();
  level.r.Frames(1);
  const Vec3 start = level.rig.player->transform()->position();
  Key(key::D, true);
  Stroke(key::C);
  level.r.Seconds(0.5f);
  EXPECT_LT((level.rig.player->transform()->position() - start).Magnitude(), 0.05f);
  EXPECT_FALSE(movement().crouching());
  EXPECT_FALSE(level.rig.joystick->held());
}

TEST_F(Desktop, LeavingTheForegroundLetsGoOfWhatTheKeysHeld) {
  Key(key::D, true);
  Key(key::Space, true);
  level.r.Frames(3);
  ASSERT_TRUE(level.rig.joystick->held());
  ASSERT_TRUE(movement().jumpHeld());
  level.r.engine().ApplicationPause(true);
  // No frame runs between the pause and these checks, so the controls must be let go within the
  // pause call itself and not at the next update.
  EXPECT_FALSE(level.rig.joystick->held());
  EXPECT_FALSE(movement().jumpHeld());
  // The test has not released D or Space. If the input still counted them as down, these frames
  // would take hold of the joystick again.
  level.r.Frames(3);
  EXPECT_FALSE(level.rig.joystick->held()) << "the keys were forgotten too";
  level.r.engine().ApplicationPause(false);
  // Since the pause cleared the key, setting it down again counts as a fresh press.
  Key(key::D, true);
  level.r.Frames(3);
  EXPECT_GT(level.rig.joystick->Horizontal(), 0.9f);
}

}  // namespace
