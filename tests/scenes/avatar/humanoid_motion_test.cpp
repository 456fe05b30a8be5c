// The avatar's animator controller on the real player rig: the state it picks from the movement
// hooks' parameters and the walker's velocity, and feet that stay where they were set down.
#include "scenes/avatar/humanoid_motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/walker_controller.h"
#include "platform/animator.h"
#include "platform/transform.h"
#include "scenes/avatar/avatar_body.h"
#include "tests/game/control/player_fixture.h"
#include "tests/support/level_session.h"

namespace {

using platform::Vec3;
using scenes::avatar::HumanoidMotion;
using State = HumanoidMotion::State;

// The flat floor of the controls' fixture, with the avatar's body dressed on the rig the way
// the level builder does it.
struct AvatarLevel : control_test::PlayerLevel {
  HumanoidMotion* motion = nullptr;
  AvatarLevel() : control_test::PlayerLevel(false) {
    kit::WalkerController* walker = rig.walker;
    motion =
        scenes::avatar::BuildAvatarBody(r.scene(), rig.tumbo->transform(), 0, rig.tumboAnimator,
                                        [walker] { return walker->GetVelocity(); })
            .motion;
    r.Frames(3);
  }
  float Speed() const {
    Vec3 v = rig.walker->GetVelocity();
    v.y = 0;
    return v.Magnitude();
  }
};

// A joystick push that walks (well under the run speed) and one that runs.
constexpr platform::Vec2 kWalkPush{0, 45};
constexpr platform::Vec2 kRunPush{0, 150};

TEST(HumanoidMotion, TheStateFollowsTheParametersAndTheWalkersVelocity) {
  struct Case {
    const char* name;
    bool crouch;
    platform::Vec2 push;
    bool jump;
    float settle;  // seconds after the input before looking
    State expected;
  };
  const Case cases[] = {
      {"idle", false, {0, 0}, false, 1.0f, State::Idle},
      {"walk", false, kWalkPush, false, 1.0f, State::Walk},
      {"run", false, kRunPush, false, 1.0f, State::Run},
      {"crouch", true, {0, 0}, false, 1.0f, State::Crouch},
      {"crouch-walk", true, kRunPush, false, 1.0f, State::CrouchWalk},
      {"airborne", false, {0, 0}, true, 0.2f, State::Airborne},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AvatarLevel level;
    if (c.crouch) level.Crouch();
    if (c.push.x != 0 || c.push.y != 0) level.PushJoystick(c.push);
    if (c.jump) level.Jump();
    level.r.Seconds(c.settle);
    EXPECT_EQ(level.motion->state(), c.expected) << "speed " << level.Speed();
    if (c.expected == State::Walk || c.expected == State::Run) {
      // "Speed" reads the same for both: the velocity alone tells them apart.
      EXPECT_EQ(level.rig.tumboAnimator->GetFloat("Speed"), 0.2f);
      if (c.expected == State::Walk) {
        EXPECT_LT(level.Speed(), level.motion->runSpeed);
      } else {
        EXPECT_GE(level.Speed(), level.motion->runSpeed);
      }
    }
    if (c.crouch) {
      // The body is visibly lower, not just the button's colour.
      const float hips = level.motion->rig.pelvis->position().y - level.position().y;
      EXPECT_LT(hips, level.motion->rig.size.hipHeight - 0.2f);
    }
  }
}

TEST(HumanoidMotion, ALandingShowsBrieflyThenTheFigureStandsAgain) {
  AvatarLevel level;
  level.Jump();
  int frames = 0;
  while (!level.rig.walker->IsGrounded() && frames++ < 240) level.r.Frames(1);
  ASSERT_TRUE(level.rig.walker->IsGrounded());
  level.r.Frames(2);
  EXPECT_EQ(level.motion->state(), State::Landing);
  const float squat = level.motion->rig.pelvis->position().y - level.position().y;
  level.r.Seconds(1.0f);
  EXPECT_EQ(level.motion->state(), State::Idle);
  const float standing = level.motion->rig.pelvis->position().y - level.position().y;
  EXPECT_GT(standing, squat) << "the knees give on landing";
}

TEST(HumanoidMotion, TheClassifierTable) {
  // grounded, crouching, moving, speed, since landing -> state
  struct Row {
    bool grounded, crouching, moving;
    float speed, sinceLanding;
    State expected;
  };
  const Row rows[] = {
      {true, false, false, 0, 9, State::Idle},       {true, false, true, 1.5f, 9, State::Walk},
      {true, false, true, 5, 9, State::Run},         {true, true, false, 0, 9, State::Crouch},
      {true, true, true, 2, 9, State::CrouchWalk},   {true, true, true, 5, 9, State::CrouchWalk},
      {false, false, true, 5, 9, State::Airborne},   {false, true, false, 0, 0, State::Airborne},
      {true, false, false, 0, 0.1f, State::Landing}, {true, false, true, 5, 0.1f, State::Landing},
  };
  for (const Row& r : rows)
    EXPECT_EQ(HumanoidMotion::Classify(r.grounded, r.crouching, r.moving, r.speed, 3.0f,
                                       r.sinceLanding, 0.3f),
              r.expected)
        << r.grounded << r.crouching << r.moving << " " << r.speed << " " << r.sinceLanding;
}

// How the feet met the ground over some frames: how often one was set down, and how far a foot
// moved at most while it bore weight.
struct Footing {
  int plants = 0;
  float worstDrift = 0;
};

Footing WatchFeet(AvatarLevel& level, int frames) {
  Footing footing;
  bool planted[2] = {false, false};
  Vec3 at[2];
  for (int frame = 0; frame < frames; ++frame) {
    level.r.Frames(1);
    for (int i = 0; i < 2; ++i) {
      const bool now = level.motion->FootPlanted(i);
      const Vec3 p = level.motion->FootPosition(i);
      if (now && !planted[i]) {
        at[i] = p;
        ++footing.plants;
      } else if (now) {
        footing.worstDrift = std::max(footing.worstDrift, platform::Distance(p, at[i]));
      }
      planted[i] = now;
    }
  }
  return footing;
}

// While a foot bears weight its world position stays put; across two seconds of walking or
// running every foot is set down several times.
TEST(HumanoidMotion, APlantedFootStaysPutWhileItBearsWeight) {
  for (platform::Vec2 push : {kWalkPush, kRunPush}) {
    SCOPED_TRACE(push.y);
    AvatarLevel level;
    level.PushJoystick(push);
    level.r.Seconds(0.6f);  // up to speed
    const Footing footing = WatchFeet(level, 120);
    EXPECT_GT(level.Speed(), 1.0f);
    EXPECT_GE(footing.plants, 4) << "both feet step, again and again";
    EXPECT_LT(footing.worstDrift, 0.05f);
    // And the figure covers the ground: the feet do not stay behind.
    const Vec3 feet = (level.motion->FootPosition(0) + level.motion->FootPosition(1)) * 0.5f;
    Vec3 gap = feet - level.position();
    gap.y = 0;
    EXPECT_LT(gap.Magnitude(), 0.8f);
  }
}

// Turning while running (the avatar swings round to its new heading): a planted foot still
// keeps its spot, the leg swinging out sideways to reach it.
TEST(HumanoidMotion, APlantedFootStaysPutThroughATurn) {
  AvatarLevel level;
  level.PushJoystick(kRunPush);
  level.r.Seconds(0.6f);
  level.r.PointerMove(0, level.JoystickCenter() + platform::Vec2{150, 0});  // hard right
  const Footing footing = WatchFeet(level, 40);
  EXPECT_GE(footing.plants, 2);
  EXPECT_LT(footing.worstDrift, 0.05f);
}

// Put somewhere else at once (a respawn), the figure stands on its own feet there: no leg is
// left reaching back to where it stood.
TEST(HumanoidMotion, MovedFarAtOnceTheFeetComeAlong) {
  AvatarLevel level;
  level.rig.player->transform()->SetPosition({12, 0, 12});
  level.r.Frames(2);
  for (int i = 0; i < 2; ++i) {
    Vec3 gap = level.motion->FootPosition(i) - level.position();
    gap.y = 0;
    EXPECT_LT(gap.Magnitude(), 0.3f) << "foot " << i;
  }
}

// The colour screen's avatar idles on its turning stand: it breathes, and its feet turn with
// the stand instead of stepping round on it.
TEST(HumanoidMotion, OnTheColourScreenTheAvatarIdlesOnItsStand) {
  app::Runner r;
  r.Boot(3);
  HumanoidMotion* motion = r.scene().FindComponent<HumanoidMotion>();
  ASSERT_NE(motion, nullptr);
  platform::Transform* stand = motion->transform()->parent();
  ASSERT_NE(stand, nullptr);
  r.Frames(2);
  const Vec3 feet[2] = {stand->InverseTransformPoint(motion->FootPosition(0)),
                        stand->InverseTransformPoint(motion->FootPosition(1))};
  const float yaw = stand->eulerAngles().y;
  float low = 1e9f, high = -1e9f, drift = 0;
  for (int frame = 0; frame < 240; ++frame) {
    r.Frames(1);
    EXPECT_EQ(motion->state(), State::Idle);
    const float chest = motion->rig.chest->localPosition().y;
    low = std::min(low, chest);
    high = std::max(high, chest);
    for (int i = 0; i < 2; ++i)
      drift = std::max(drift, platform::Distance(
                                  stand->InverseTransformPoint(motion->FootPosition(i)), feet[i]));
  }
  EXPECT_GT(std::fabs(platform::mathf::DeltaAngle(yaw, stand->eulerAngles().y)), 30.0f)
      << "the stand turned";
  EXPECT_GT(high - low, 0.004f) << "breathing";
  EXPECT_LT(drift, 0.01f) << "the feet stay where they stand on the stand";
}

// The first-person level has no avatar: nothing writes to an animator there.
TEST(HumanoidMotion, TheFirstPersonLevelWritesNothing) {
  level_test::LevelSession s;
  s.Boot(scenes::level::kFirstPersonIndex);
  EXPECT_EQ(s.runner.scene().FindComponent<HumanoidMotion>(), nullptr);
  s.runner.Seconds(1.0f);
  s.runner.scene().ForEachComponent<platform::Animator>([](platform::Animator& a) {
    EXPECT_FALSE(a.HasParameter("Grounded")) << a.gameObject()->name;
    EXPECT_FALSE(a.HasParameter("crouching")) << a.gameObject()->name;
  });
}

// In the third-person level the body on the avatar is the one the walker drives.
TEST(HumanoidMotion, TheLevelsAvatarRunsWhenThePlayerRuns) {
  level_test::LevelSession s;
  s.Boot(scenes::level::kThirdPersonIndex);
  auto& motion = s.One<HumanoidMotion>();
  s.runner.Frames(5);
  EXPECT_EQ(motion.state(), State::Idle);
  const platform::Vec2 stick = s.runner.CenterOf("Joystick");
  s.runner.PointerDown(0, stick);
  s.runner.PointerMove(0, stick + kRunPush);
  s.runner.Seconds(0.5f);
  EXPECT_EQ(motion.state(), State::Run);
  s.runner.PointerUp(0, stick);
  s.runner.Seconds(1.0f);
  EXPECT_EQ(motion.state(), State::Idle);
  EXPECT_TRUE(motion.FootPlanted(0) && motion.FootPlanted(1)) << "standing on both feet";
}

}  // namespace
