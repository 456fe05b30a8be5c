// Officer Hale on the avatar's rig: he walks to the gate with his feet set down on the road,
// stops there and looks round.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/runner/runner.h"
#include "intro/intro_cop.h"
#include "platform/nav.h"
#include "platform/scene.h"
#include "scenes/avatar/humanoid_motion.h"
#include "scenes/intro/intro_builder.h"

namespace {

using scenes::avatar::HumanoidMotion;
using State = HumanoidMotion::State;

TEST(OfficerMotion, HeWalksToTheGateStopsAndLooksRound) {
  app::Runner r;
  if (!r.engine().scenes().IsRegistered(scenes::intro::kAfterIntro))
    r.engine().scenes().Register(scenes::intro::kAfterIntro, "CameraModeStandIn",
                                 [](platform::Scene&) {});
  r.Boot(scenes::intro::kIntroIndex);
  auto& cop = *r.scene().FindComponent<intro::IntroCop>();
  HumanoidMotion* motion = nullptr;
  r.scene().ForEachComponent<HumanoidMotion>([&](HumanoidMotion& m) {
    if (m.transform()->IsChildOf(cop.transform())) motion = &m;
  });
  ASSERT_NE(motion, nullptr);
  r.Seconds(1);
  EXPECT_EQ(motion->state(), State::Idle);
  cop.letsgo = true;
  r.Seconds(1.5f);
  EXPECT_EQ(motion->state(), State::Walk) << "at his pace, a walk";
  // Walking: the feet change over and each stays where it was put down.
  int plants = 0;
  float worst = 0;
  bool planted[2] = {true, true};
  platform::Vec3 at[2] = {motion->FootPosition(0), motion->FootPosition(1)};
  for (int frame = 0; frame < 120; ++frame) {
    r.Frames(1);
    for (int i = 0; i < 2; ++i) {
      const bool now = motion->FootPlanted(i);
      if (now && !planted[i]) {
        ++plants;
        at[i] = motion->FootPosition(i);
      } else if (now) {
        worst = std::max(worst, platform::Distance(at[i], motion->FootPosition(i)));
      }
      planted[i] = now;
    }
  }
  EXPECT_GE(plants, 3);
  EXPECT_LT(worst, 0.05f);
  // At the gate he stops...
  auto* agent = cop.gameObject()->GetComponent<platform::NavMeshAgent>();
  int frames = 0;
  while (agent->velocity().Magnitude() > 0.05f && frames++ < 60 * 20) r.Frames(1);
  ASSERT_EQ(r.engine().scenes().activeScene()->buildIndex(), scenes::intro::kIntroIndex);
  r.Seconds(0.5f);
  EXPECT_EQ(motion->state(), State::Idle);
  // ... and a moment later looks round: the head turns one way and the other.
  float least = 0, most = 0;
  for (int frame = 0; frame < 60 * 6; ++frame) {
    r.Frames(1);
    const float yaw = motion->rig.head->localEulerAngles().y;
    const float signedYaw = yaw > 180 ? yaw - 360 : yaw;
    least = std::min(least, signedYaw);
    most = std::max(most, signedYaw);
  }
  EXPECT_LT(least, -25.0f);
  EXPECT_GT(most, 25.0f);
}

}  // namespace
