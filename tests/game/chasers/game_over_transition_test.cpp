/*
 * Checks the camera's flight to the game-over view on a small rig without chasers; the tests raise
 * gameover by hand. The next frame then disables the controller, raycaster and input, detaches the
 * rig from the player and clears the camera's local offset. From there each frame moves the rig
 * toward other_camera by the fraction transitionSpeed times frame time.
 */
#include "game/chasers/game_over_transition.h"

#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "game/control/my_custom_camera_input.h"
#include "kit/camera_controller.h"
#include "kit/camera_distance_raycaster.h"
#include "platform/scene.h"

namespace {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;

struct Flight : ::testing::Test {
  app::Runner r{app::Runner::FixtureOptions()};
  GameObject* player = nullptr;
  GameObject* rig = nullptr;
  GameObject* camera = nullptr;
  GameObject* view = nullptr;
  game::GameOverTransition* flight = nullptr;
  kit::CameraController* controller = nullptr;
  kit::CameraDistanceRaycaster* raycaster = nullptr;
  game::MyCustomCameraInput* input = nullptr;

  void SetUp() override {
    r.engine().scenes().Register(1, "flight", [&](platform::Scene& s) {
      player = s.CreateGameObject("Player");
      player->transform()->SetPosition({1, 0, 1});
      rig = s.CreateGameObject("CameraRig", player->transform());
      rig->transform()->SetLocalPosition({0, 2, 0});
      controller = rig->AddComponent<kit::CameraController>();
      raycaster = rig->AddComponent<kit::CameraDistanceRaycaster>();
      input = rig->AddComponent<game::MyCustomCameraInput>();
      controller->cameraInput = input;
      camera = s.CreateGameObject("MainCamera", rig->transform());
      camera->transform()->SetLocalPosition({0, 0, -4});
      controller->cameraTransform = raycaster->cameraTransform = camera->transform();
      view = s.CreateGameObject("GameOverCamera");
      view->transform()->SetPosition({11, 5, -9});
      // A heading of 350 makes the shorter turn from 0 cross the wrap at 360.
      view->transform()->SetEulerAngles({20, 350, 0});
      flight = rig->AddComponent<game::GameOverTransition>();
      flight->other_camera = view->transform();
      flight->child_camera = camera->transform();
      flight->transitionSpeed = 3.0f;
    });
    r.Boot(1);
  }
};

TEST_F(Flight, StaysPutUntilTheCatch) {
  r.Frames(10);
  EXPECT_EQ(rig->transform()->parent(), player->transform());
  EXPECT_TRUE(controller->enabled());
}

TEST_F(Flight, TheFirstFrameHandsTheRigOverOnceAndKeepsItsWorldPose) {
  rig->transform()->SetRotation(Quat::Euler(0, 10, 0));
  flight->gameover = true;
  flight->transitionSpeed = 0;  // no flight yet: see the hand-over alone
  Vec3 where = rig->transform()->position();
  r.Frames(1);
  EXPECT_FALSE(controller->enabled());
  EXPECT_FALSE(raycaster->enabled());
  EXPECT_FALSE(input->enabled());
  EXPECT_EQ(rig->transform()->parent(), nullptr);
  EXPECT_NEAR(Distance(rig->transform()->position(), where), 0.0f, 1e-5f);
  // The rig is what flies, so the camera must sit exactly on it to end up in the view's place.
  EXPECT_EQ(camera->transform()->localPosition(), Vec3(0, 0, 0));
  // The set-up runs once: a camera put back afterwards stays where it was put.
  camera->transform()->SetLocalPosition({0, 0, -1});
  // Re-enabled to expose a second hand-over, which would switch it off again.
  controller->SetEnabled(true);
  r.Frames(1);
  EXPECT_EQ(camera->transform()->localPosition(), Vec3(0, 0, -1));
  EXPECT_TRUE(controller->enabled());
}

TEST_F(Flight, EachFrameCoversItsFractionOfTheWayAndTheAnglesTakeTheShorterWay) {
  flight->gameover = true;
  Vec3 start = rig->transform()->position();  // (1, 2, 1), heading 0
  r.Frames(1);
  // t is 0.05, so x goes from 1 to 1.5, y from 2 to 2.15 and z from 1 to 0.5, while the heading
  // becomes 359.5.
  float t = 3.0f / 60.0f;
  Vec3 p = rig->transform()->position();
  EXPECT_NEAR(p.x, start.x + (11 - start.x) * t, 1e-4f);
  EXPECT_NEAR(p.y, start.y + (5 - start.y) * t, 1e-4f);
  EXPECT_NEAR(p.z, start.z + (-9 - start.z) * t, 1e-4f);
  Vec3 e = rig->transform()->eulerAngles();
  EXPECT_NEAR(e.x, 20 * t, 1e-2f);
  // From 0 to 350 the short way is 10 degrees down through 360, not 350 up.
  EXPECT_NEAR(e.y, 360 - 10 * t, 1e-2f);
  // Each frame leaves 95 percent of the remaining way, so the rig only approaches the view. After
  // 240 more frames about 0.0005 percent of some 14.5 units is left, well below the tolerance.
  r.Seconds(4.0f);
  EXPECT_NEAR(Distance(rig->transform()->position(), view->transform()->position()), 0, 1e-3f);
  EXPECT_LT(Quat::Angle(rig->transform()->rotation(), view->transform()->rotation()), 0.05f);
}

TEST_F(Flight, ALongFrameLandsExactlyOnTheViewInsteadOfOvershooting) {
  flight->gameover = true;
  flight->transitionSpeed = 100.0f;
  // Speed 100 times 0.1 s gives a fraction of 10, which must be limited to 1. Unlimited, the rig
  // would fly past the view by nine times the distance.
  r.Frames(1, 0.1f);
  EXPECT_NEAR(Distance(rig->transform()->position(), view->transform()->position()), 0, 1e-4f);
}

}  // namespace
