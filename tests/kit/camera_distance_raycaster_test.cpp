/*
 * Checks that the camera moves in when something solid stands between it and its pivot, and eases
 * out again when the way is free. One scene is built in four variants that differ in the obstacle,
 * and each test compares the camera's local z with the resting distance of 4.
 */
#include "kit/camera_distance_raycaster.h"

#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "kit/camera_controller.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {

using platform::GameObject;
using platform::Scene;
using platform::Vec3;

// A player on layer 8 with a rig 2 up and the camera 4 behind it (z = -4), and something at
// z = -2 between them: a wall, a trigger zone or another part of the player.
struct Behind {
  enum Kind { kWall, kTrigger, kOwnLayer, kNothing };
  app::Runner r{app::Runner::FixtureOptions()};
  kit::CameraDistanceRaycaster* raycaster = nullptr;
  platform::Transform* camera = nullptr;
  GameObject* wall = nullptr;

  explicit Behind(Kind kind) {
    r.engine().scenes().Register(1, "behind", [=, this](Scene& s) {
      GameObject* player = s.CreateGameObject("Player");
      player->layer = 8;
      GameObject* rig = s.CreateGameObject("Rig", player->transform());
      rig->transform()->SetLocalPosition({0, 2, 0});
      rig->AddComponent<kit::CameraController>();
      raycaster = rig->AddComponent<kit::CameraDistanceRaycaster>();
      camera = s.CreateGameObject("Camera", rig->transform())->transform();
      // Without an obstacle wall stays null, so tests of this kind must not touch it.
      if (kind == kNothing) return;
      wall = s.CreateGameObject("Wall");
      wall->transform()->SetPosition({0, 2, -2});
      auto* box = wall->AddComponent<platform::BoxCollider>();
      box->SetSize({4, 4, 0.2f});
      if (kind == kTrigger) box->SetTrigger(true);
      // The same layer as the player, which is what makes the obstacle count as part of the
      // player.
      if (kind == kOwnLayer) wall->layer = 8;
    });
    r.Boot(1);
    r.Frames(2);
  }
};

TEST(CameraDistanceRaycaster, AWallBetweenPivotAndCameraPullsTheCameraInFrontOfIt) {
  Behind b(Behind::kWall);
  // The wall's near face is 1.9 behind the pivot; the camera keeps 0.1 from it.
  EXPECT_NEAR(b.camera->localPosition().z, -1.8f, 0.02f);
  // The distance is positive while the camera's local z is negative: 1.9 to the face less 0.1
  // gives 1.8 here and -1.8 above.
  EXPECT_NEAR(b.raycaster->currentDistance(), 1.8f, 0.02f);
}

TEST(CameraDistanceRaycaster, TriggerZonesThePlayersOwnLayerAndOpenSpaceLeaveItOut) {
  for (Behind::Kind kind : {Behind::kTrigger, Behind::kOwnLayer, Behind::kNothing}) {
    Behind b(kind);
    EXPECT_NEAR(b.camera->localPosition().z, -4.0f, 1e-3f) << kind;
  }
}

TEST(CameraDistanceRaycaster, OnceTheWallIsGoneTheCameraEasesBackOut) {
  Behind b(Behind::kWall);
  b.wall->SetActive(false);
  // A single frame must land strictly between 1.8 and 4, which rules out both a camera that stays
  // put and one that jumps.
  b.r.Frames(1);
  float first = -b.camera->localPosition().z;
  EXPECT_GT(first, 1.8f);
  EXPECT_LT(first, 4.0f) << "eases, does not jump";
  b.r.Seconds(1.0f);
  EXPECT_NEAR(b.camera->localPosition().z, -4.0f, 1e-2f);
}

TEST(CameraDistanceRaycaster, DisabledItLeavesTheCameraWhereItIs) {
  Behind b(Behind::kNothing);
  b.raycaster->SetEnabled(false);
  // The raycaster is disabled first, then the camera is moved to the pivot. The controller stays
  // enabled, so the test also shows that it does not put the camera back at -4.
  b.camera->SetLocalPosition({0, 0, 0});
  b.r.Frames(5);
  EXPECT_EQ(b.camera->localPosition(), (Vec3{0, 0, 0}));
}

}  // namespace
