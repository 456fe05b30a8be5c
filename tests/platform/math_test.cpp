/*
 * Tests rotations by turning unit axes and looking at where they land, and the angle blend by its
 * plain result. Comparisons use small tolerances, as the values are floats.
 */
#include <gtest/gtest.h>

#include "platform/math.h"

namespace {

using platform::Quat;
using platform::Vec3;
namespace mathf = platform::mathf;

TEST(Maths, EulerAnglesRoundTripInDegrees) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {80, 270, 5}, {350, 1, 179}, {45, 135, 300}};
  for (Vec3 e : cases) {
    // One rotation can have several sets of angles, so `back` may differ from `e`; what must agree
    // is where each axis ends up.
    Vec3 back = Quat::Euler(e).EulerAngles();
    Quat a = Quat::Euler(e), b = Quat::Euler(back);
    for (Vec3 axis : {Vec3::Forward(), Vec3::Up(), Vec3::Right()})
      EXPECT_LT(((a * axis) - (b * axis)).Magnitude(), 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Maths, YawTurnsForwardTowardsRightAndPitchDown) {
  Vec3 f = Quat::Euler(0, 90, 0) * Vec3::Forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-5f);
  Vec3 d = Quat::Euler(90, 0, 0) * Vec3::Forward();
  EXPECT_NEAR(d.y, -1.0f, 1e-5f) << "positive pitch looks down, as in the level editor";
}

TEST(Maths, LookRotationFacesTheDirection) {
  Vec3 dir = Vec3{1, 0, 1}.Normalized();
  Vec3 f = Quat::LookRotation(dir) * Vec3::Forward();
  EXPECT_NEAR(f.x, dir.x, 1e-5f);
  EXPECT_NEAR(f.z, dir.z, 1e-5f);
}

TEST(Maths, LerpAngleTakesTheShorterWayAroundTheCircle) {
  struct Case {
    // From 350 to 10 the short way is up 20, so half way is 360, left unwrapped; a `t` of 2 is
    // held at 1 and gives 90.
    float a, b, t, want;
  } cases[] = {{350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 90, 0.5f, 45}, {0, 90, 2.0f, 90}};
  for (auto c : cases) EXPECT_NEAR(mathf::LerpAngle(c.a, c.b, c.t), c.want, 1e-4f);
}

}  // namespace
