/*
 * Checks how the camera rig turns input into yaw and pitch and where it places the camera. The rig
 * sits 2 above a player and carries both the input and the controller, with the camera as its
 * child. A test sets the turn values, which hold until changed, then steps frames and reads the
 * angles or the camera's transform.
 */
#include "kit/camera_controller.h"

#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "kit/camera_input.h"
#include "platform/scene.h"

namespace {

using platform::GameObject;
using platform::Scene;
using platform::Vec3;

// A camera input that turns by whatever the test sets, as a finger's drag would.
class SetTurn : public platform::Behaviour<SetTurn, kit::CameraInput> {
 public:
  float h = 0, v = 0;
  float GetHorizontalCameraInput() override { return h; }
  float GetVerticalCameraInput() override { return v; }
};

struct RigScene {
  app::Runner r{app::Runner::FixtureOptions()};
  kit::CameraController* controller = nullptr;
  SetTurn* turn = nullptr;
  platform::Transform* camera = nullptr;

  explicit RigScene(bool firstPerson) {
    // The settings are assigned while the scene is built, so they are in place before the
    // controller's first frame.
    r.engine().scenes().Register(1, "rig", [=, this](Scene& s) {
      GameObject* player = s.CreateGameObject("Player");
      GameObject* rig = s.CreateGameObject("Rig", player->transform());
      rig->transform()->SetLocalPosition({0, 2, 0});
      turn = rig->AddComponent<SetTurn>();
      controller = rig->AddComponent<kit::CameraController>();
      controller->FirstPerson = firstPerson;
      controller->cameraSpeed = 0.5f;
      controller->upperVerticalLimit = 70;
      controller->lowerVerticalLimit = 40;
      camera = s.CreateGameObject("Camera", rig->transform())->transform();
    });
    r.Boot(1);
  }
};

TEST(CameraController, TheCameraSitsAtTheEyesInFirstPersonAndBehindThePivotInThirdPerson) {
  RigScene fp(true);
  EXPECT_EQ(fp.camera->localPosition(), (Vec3{0, 0, 0}));
  RigScene tp(false);
  EXPECT_EQ(tp.camera->localPosition(), (Vec3{0, 0, -4}));
  EXPECT_NEAR(Distance(tp.camera->position(), {0, 2, 0}), 4.0f, 1e-4f) << "orbits the pivot";
}

TEST(CameraController, InputTurnsTheRigBySensitivityAndThePitchStopsAtItsLimits) {
  RigScene s(false);
  s.turn->h = 20;  // 20 units a frame at 0.5 degrees each
  s.r.Frames(3);
  EXPECT_NEAR(s.controller->yaw(), 30.0f, 1e-3f);
  s.turn->h = 0;
  s.turn->v = 30;  // looking down, 15 degrees a frame, at most 40
  // Five frames would add 75 degrees, so the lower limit has to cut the pitch at 40. Positive
  // pitch looks down.
  s.r.Frames(5);
  EXPECT_NEAR(s.controller->pitch(), 40.0f, 1e-3f);
  s.turn->v = -60;  // looking up, at most 70
  // At -30 degrees a frame, ten frames lead far past the upper limit, which appears as -70 because
  // looking up is negative.
  s.r.Frames(10);
  EXPECT_NEAR(s.controller->pitch(), -70.0f, 1e-3f);
  // The camera looks where the angles say: up and to the right.
  Vec3 f = s.camera->forward();
  EXPECT_GT(f.y, 0.9f);
  EXPECT_GT(f.x, 0.0f);
  // Pitch shortens x and z by the same factor, so their ratio still gives the tangent of the 30
  // degree yaw.
  EXPECT_NEAR(f.x / f.z, std::tan(30.0f * platform::kDeg2Rad), 1e-3f);
}

TEST(CameraController, ADisabledControllerHoldsTheCamera) {
  RigScene s(true);
  s.turn->h = 10;
  s.r.Frames(1);
  platform::Quat held = s.camera->rotation();
  s.controller->SetEnabled(false);
  s.r.Frames(5);
  EXPECT_EQ(s.camera->rotation(), held);
  s.controller->SetEnabled(true);
  s.r.Frames(1);
  // Two enabled frames of 5 degrees make 10. Had the five disabled frames counted, the yaw would
  // be 35.
  EXPECT_NEAR(s.controller->yaw(), 10.0f, 1e-3f);
}

}  // namespace
