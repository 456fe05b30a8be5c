/*
 * Pushes the on-screen joystick for one simulated second and checks how far and which way the
 * player went. Every case boots its own PlayerLevel with the default spawn at the origin, so a
 * plain position can serve as the distance walked.
 */
#include <gtest/gtest.h>

#include "kit/camera_controller.h"
#include "kit/walker_controller.h"
#include "player_fixture.h"

namespace {

using control_test::PlayerLevel;
using platform::Vec2;
using platform::Vec3;

struct PushCase {
  Vec2 push;
  Vec3 direction;
};

TEST(Walking, TheJoystickWalksThePlayerWhereTheCameraFaces) {
  const PushCase cases[] = {{{0, 150}, {0, 0, 1}},
                            {{150, 0}, {1, 0, 0}},
                            {{0, -150}, {0, 0, -1}},
                            {{-150, 0}, {-1, 0, 0}}};
  for (bool firstPerson : {false, true}) {
    for (const PushCase& c : cases) {
      PlayerLevel level(firstPerson);
      level.r.Frames(10);
      Vec3 start = level.position();
      level.PushJoystick(c.push);
      level.r.Seconds(1.0f);
      Vec3 moved = level.position() - start;
      EXPECT_GT(Dot(moved, c.direction), 3.5f) << "about 5 units in a second, less the start";
      EXPECT_LT(Dot(moved, c.direction), 5.1f);
      EXPECT_NEAR(moved.y, 0.0f, 0.05f) << "stays on the floor";
      // Must be finger 0, the one PushJoystick presses with by default; the stick has to be let go
      // before the player can come to rest.
      level.r.PointerUp(0, level.JoystickCenter());
      level.r.Seconds(0.5f);
      EXPECT_EQ(level.rig.walker->GetVelocity(), (Vec3{0, 0, 0})) << "comes to rest";
    }
  }
}

TEST(Walking, TurningTheCameraTurnsWhereForwardWalks) {
  PlayerLevel level(false);
  // A yaw of 90 turns the facing from +z to +x, so the same upward push must now show in x.
  level.rig.cameraController->SetRotationAngles(0, 90);
  level.r.Frames(2);
  level.PushJoystick({0, 150});
  level.r.Seconds(1.0f);
  EXPECT_GT(level.position().x, 3.5f);
  EXPECT_NEAR(level.position().z, 0.0f, 0.1f);
}

TEST(Walking, CrouchedThePlayerWalksSlower) {
  PlayerLevel level(false);
  level.Crouch();
  level.PushJoystick({0, 150});
  level.r.Seconds(1.0f);
  EXPECT_GT(level.position().z, 1.4f);
  // Below the 3.5 that a standing walk exceeds, so a crouch that did not take effect fails here.
  EXPECT_LT(level.position().z, 2.1f);
}

}  // namespace
