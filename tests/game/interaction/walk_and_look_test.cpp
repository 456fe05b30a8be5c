// The focus ray as a player meets it: walking with the joystick and turning with the look area,
// no test seam in between.
#include <gtest/gtest.h>

#include "tests/support/level_session.h"

namespace {

using level_test::LevelSession;
using platform::Vec2;

TEST(WalkAndLook, WalkingUpToADoorShowsItsPromptAndTurningAwayHidesIt) {
  LevelSession s;
  s.Boot(scenes::level::kFirstPersonIndex);
  const float startZ = s.Feet().z;
  ASSERT_FALSE(s.Active("GreenDoorHand"));  // the green door is straight ahead, out of reach

  const Vec2 stick = s.runner.CenterOf("Joystick");
  s.runner.PointerDown(1, stick);
  s.runner.PointerMove(1, stick + Vec2{0, 110});
  int frames = 0;
  while (!s.Active("GreenDoorHand") && frames < 600) {
    s.runner.Frames(1);
    ++frames;
  }
  s.runner.PointerUp(1, stick + Vec2{0, 110});
  s.runner.Frames(30);

  EXPECT_TRUE(s.Active("GreenDoorHand"));
  EXPECT_TRUE(s.Active("Point_Door"));
  EXPECT_GT(s.Feet().z, startZ + 2.0f);
  EXPECT_LT(s.Feet().z, -4.0f);  // the closed door stopped nobody walking through it

  // Half a turn with a finger on the look area: the yard behind is out of reach.
  Vec2 finger{s.runner.engine().screen().width * 0.7f, s.runner.engine().screen().height * 0.75f};
  s.runner.PointerDown(2, finger);
  s.runner.Frames(1);
  for (int i = 0; i < 18; ++i) {
    finger.x += 40;
    s.runner.PointerMove(2, finger);
    s.runner.Frames(1);
  }
  s.runner.PointerUp(2, finger);
  s.runner.Frames(2);

  EXPECT_FALSE(s.Active("GreenDoorHand"));
  EXPECT_TRUE(s.Active("Point_Inactive"));
  EXPECT_LT(s.camera().transform()->forward().z, -0.9f);
}

}  // namespace
