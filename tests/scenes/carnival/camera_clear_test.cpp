// The third-person camera and the carnival's decor: the camera never ends inside a booth, a
// fence, a tent or a prop, and keeps the avatar in sight; and the shapes it keeps out of are seen
// by nothing else (no collider, no change to what the rules' rays, the bodies or the navigation
// meet).
#include "scenes/carnival/camera_blockers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "kit/camera_controller.h"
#include "kit/camera_distance_raycaster.h"
#include "kit/solid_raycast.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "scenes/carnival/carnival_layout.h"
#include "scenes/level/level_builder.h"
#include "scenes/level/level_chasers.h"
#include "scenes/level/level_fixtures.h"
#include "scenes/level/level_refs.h"
#include "scenes/wiring.h"
#include "tests/support/level_session.h"

namespace {

using platform::Quat;
using platform::Vec3;

// A spot on the ground and the way the camera looks from there: with the rig turned to `yaw`
// the camera stands behind the avatar, on the side of whatever decor the spot is beside.
struct Spot {
  std::string what;
  Vec3 feet;
  float yaw;
  float pitch;
};

std::vector<Spot> Spots() {
  std::vector<Spot> spots;
  int n = 0;
  for (const scenes::carnival::BoothSpec& b : scenes::carnival::Booths()) {
    const Quat turn = Quat::AngleAxis(b.facing, Vec3::Up());
    const Vec3 front = b.position + turn * Vec3{0, 0, 2.0f};
    const Vec3 aside = b.position + turn * Vec3{b.width * 0.5f + 0.9f, 0, 1.6f};
    for (float pitch : {0.0f, 25.0f}) {
      spots.push_back({"booth " + std::to_string(n), front, b.facing, pitch});
      spots.push_back({"beside booth " + std::to_string(n), aside, b.facing + 40, pitch});
    }
    ++n;
  }
  // Along the fences, the camera swinging over them (looking down from above the boards).
  spots.push_back({"south fence", {-10, 0, -18.8f}, 0, 40});
  spots.push_back({"east fence", {18.8f, 0, -10}, -90, 40});
  spots.push_back({"west fence", {-18.8f, 0, 2}, 90, 30});
  spots.push_back({"north fence", {4, 0, 18.8f}, 180, 35});
  // The big tents stand beyond the fences; the camera rising over the fence comes near them.
  spots.push_back({"big top", {0, 0, -19}, 0, 55});
  spots.push_back({"blue tent", {-18.5f, 0, -18.5f}, 45, 55});
  spots.push_back({"green tent", {-19, 0, 2}, 90, 55});
  // Props: bales, crates and the barrel by the hub's corner.
  spots.push_back({"hay bales", {-17.5f, 0, -16.8f}, 180, 15});
  spots.push_back({"crates", {-6.5f, 0, 11.5f}, -120, 10});
  spots.push_back({"barrel", {6.2f, 0, -1.6f}, 180, 5});
  return spots;
}

bool InsideAny(Vec3 p) {
  for (const kit::CameraBlocker& b : *scenes::carnival::CameraBlockers())
    if (b.Contains(p)) return true;
  return false;
}

class CameraClear : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    s.Boot(GetParam());
    // The chasers would come for a player standing still; this is about the camera.
    for (const char* chaser : {"Vudi", "Dozara"})
      if (platform::GameObject* g = s.runner.FindAny(chaser)) g->SetActive(false);
  }
  level_test::LevelSession s;
};

TEST_P(CameraClear, BesideBoothsFencesAndTentsTheEyeStaysOutAndTheAvatarInSight) {
  const bool thirdPerson = GetParam() == scenes::level::kThirdPersonIndex;
  auto* controller = s.runner.Get("CameraRig").GetComponent<kit::CameraController>();
  auto* ray = s.runner.Get("CameraRig").GetComponent<kit::CameraDistanceRaycaster>();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(ray, nullptr);
  platform::Transform* player = s.runner.Get("Player").transform();
  for (const Spot& spot : Spots()) {
    SCOPED_TRACE(spot.what + " pitch " + std::to_string(spot.pitch));
    s.StandAt(spot.feet);
    controller->SetRotationAngles(spot.pitch, spot.yaw);
    s.runner.Seconds(0.8f);
    const Vec3 eye = s.camera().transform()->position();
    EXPECT_FALSE(InsideAny(eye)) << "eye " << eye.x << " " << eye.y << " " << eye.z;
    if (!thirdPerson) continue;
    // From the eye the avatar's middle is seen: neither a wall nor a piece of decor between.
    const Vec3 middle = player->TransformPoint({0, 0.95f, 0});
    const Vec3 d = eye - middle;
    const float length = d.Magnitude();
    ASSERT_GT(length, 0.3f) << "the camera is still behind the avatar, not in its head";
    for (const kit::CameraBlocker& b : *scenes::carnival::CameraBlockers())
      EXPECT_FALSE(b.Raycast(middle, d / length, length, 0, nullptr))
          << "hidden by the box at " << b.center.x << " " << b.center.z;
    const platform::LayerMask solids = ~((1u << 8) | (1u << platform::kIgnoreRaycastLayer));
    EXPECT_FALSE(kit::RaycastSolid(s.runner.scene(), middle, d / length, nullptr, length, solids));
  }
}

// Walking past a booth's corner the camera comes in and goes out again without jumping: no
// frame moves it further than a smooth glide would.
TEST_P(CameraClear, PassingABoothTheCameraGlides) {
  if (GetParam() != scenes::level::kThirdPersonIndex) GTEST_SKIP() << "first person: at the eyes";
  auto* controller = s.runner.Get("CameraRig").GetComponent<kit::CameraController>();
  const scenes::carnival::BoothSpec& b = scenes::carnival::Booths()[1];  // the hub's blue booth
  controller->SetRotationAngles(10, b.facing + 90);
  s.runner.Frames(2);
  float worst = 0;
  Vec3 last = s.camera().transform()->localPosition();
  for (int i = 0; i <= 90; ++i) {
    // From one side of the booth to the other, 1.6 in front of its counter.
    const float x = -4.0f + 8.0f * float(i) / 90.0f;
    s.StandAt(b.position + Vec3{x, 0, 2.2f});
    s.runner.Frames(1);
    const Vec3 now = s.camera().transform()->localPosition();
    worst = std::max(worst, platform::Distance(now, last));
    last = now;
  }
  // The distance moves at most about 0.3 a frame (an ease, not a cut to a new distance),
  // except where a solid wall pulls it in at once, which there is none of here.
  EXPECT_LT(worst, 0.35f);
}

INSTANTIATE_TEST_SUITE_P(BothLevels, CameraClear,
                         testing::Values(scenes::level::kThirdPersonIndex,
                                         scenes::level::kFirstPersonIndex));

// The level without its dressing, for what the rules see.
void BuildUndressed(platform::Scene& scene, bool firstPerson) {
  scenes::level::LevelRefs refs = scenes::level::BuildLevelBlockout(scene, firstPerson);
  scenes::Wiring wiring(scene);
  scenes::level::BuildLevelFixtures(scene, refs, wiring);
  scenes::level::BuildChasers(scene, refs, wiring);
}

using Shape = std::tuple<std::string, int, bool, float, float, float>;

std::vector<Shape> Colliders(platform::Scene& scene) {
  std::vector<Shape> out;
  scene.ForEachComponent<platform::Collider>([&](platform::Collider& c) {
    const Vec3 p = c.transform()->position();
    out.emplace_back(c.gameObject()->name, c.gameObject()->layer, c.isTrigger(), p.x, p.y, p.z);
  });
  std::sort(out.begin(), out.end());
  return out;
}

// The camera's boxes are no colliders: the dressed level has exactly the colliders of the
// undressed one, so the player's capsule, the chasers' bodies, the head-room probe and the
// navigation bake (which all read colliders) meet the same world; the rays that cross a box
// find the same things in both; and the navigation reaches every box's middle alike.
TEST(CameraOnlyBlockers, NothingButTheCameraSeesThem) {
  for (bool firstPerson : {false, true}) {
    SCOPED_TRACE(firstPerson ? "first person" : "third person");
    level_test::LevelSession dressed;
    dressed.Boot(firstPerson ? scenes::level::kFirstPersonIndex : scenes::level::kThirdPersonIndex);
    app::Runner bare(app::Runner::FixtureOptions());
    bare.engine().scenes().Register(90, "bare",
                                    [=](platform::Scene& s) { BuildUndressed(s, firstPerson); });
    bare.Boot(90);
    platform::Scene& a = dressed.runner.scene();
    platform::Scene& b = bare.scene();
    EXPECT_EQ(Colliders(a), Colliders(b));

    const auto& boxes = *scenes::carnival::CameraBlockers();
    ASSERT_GT(boxes.size(), 50u);
    int crossed = 0;
    for (const kit::CameraBlocker& box : boxes) {
      // Down through it (the ground probe), across it at chest height (the focus ray, a body
      // walking), with every layer and with the focus ray's own mask.
      const Vec3 above = box.center + Vec3{0, 6, 0};
      const Vec3 side = box.center + Vec3{-3, 0, 0.1f};
      for (platform::LayerMask mask :
           {platform::kAllLayers, dressed.focus().layerMask ^ platform::kAllLayers}) {
        for (auto [from, dir, reach] :
             {std::tuple{above, Vec3{0, -1, 0}, 6.5f}, std::tuple{side, Vec3{1, 0, 0}, 6.0f}}) {
          platform::RaycastHit ha, hb;
          const bool hitA = platform::physics::Raycast(a, from, dir, &ha, reach, mask);
          const bool hitB = platform::physics::Raycast(b, from, dir, &hb, reach, mask);
          ASSERT_EQ(hitA, hitB) << box.center.x << " " << box.center.z;
          if (hitA) {
            EXPECT_EQ(ha.collider->gameObject()->name, hb.collider->gameObject()->name);
            EXPECT_NEAR(ha.distance, hb.distance, 1e-4f);
          }
          ++crossed;
        }
      }
      const Vec3 foot{box.center.x, 0, box.center.z};
      const Vec3 start = dressed.runner.Get("Player").transform()->position();
      EXPECT_EQ(platform::nav::PathExists(a, start, foot),
                platform::nav::PathExists(b, start, foot));
    }
    EXPECT_GT(crossed, 0);
  }
}

}  // namespace
