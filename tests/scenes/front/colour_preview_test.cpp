// The colour screen's preview: a lit avatar turning slowly, wholly on the screen and clear of
// the swatch card on every phone shape.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "tests/support/front_session.h"

namespace front_test {
namespace {

using platform::Vec3;

// A point on the screen as fractions, 0 to 1 from left to right and from bottom to top. The
// fractions mean nothing when inFront is false.
struct Viewport {
  float x, y;
  bool inFront;
};

// Brings the point into the camera's space and divides by depth. With a 60 degree field of view, a
// point 2 ahead and 0.5 up gives 0.5 + 0.5 / (2 * 2 * 0.577), about 0.72 of the height.
Viewport Project(const platform::Camera& cam, Vec3 world, float aspect) {
  const platform::Transform* t = cam.transform();
  const Vec3 local = t->rotation().Inverse() * (world - t->position());
  const float tanHalf = std::tan(cam.fieldOfView * platform::kDeg2Rad * 0.5f);
  // Rejects points level with the camera or behind it, which would divide by zero or come out
  // mirrored.
  if (local.z <= 0) return {0, 0, false};
  return {0.5f + local.x / (local.z * 2 * tanHalf * aspect),
          0.5f + local.y / (local.z * 2 * tanHalf), true};
}

class Preview : public ::testing::TestWithParam<int>, public FrontSession {};

TEST_P(Preview, TheTurningAvatarStaysOnTheScreenLeftOfTheSwatches) {
  // The size is set before the boot so that the screen is built for the same shape the projection
  // uses.
  runner.engine().screen().width = GetParam();
  runner.engine().screen().height = 1080;
  const float aspect = float(GetParam()) / 1080.0f;
  runner.Boot(3);
  platform::Camera* cam = platform::Camera::Main(runner.scene());
  ASSERT_NE(cam, nullptr);
  const platform::Rect card = runner.engine().eventSystem().ScreenRectOf(runner.Get("Colour_Card"));
  // Pixels become a fraction of the width, the unit Project answers in.
  const float cardLeft = card.x / float(GetParam());
  const platform::Quat start = runner.Get("Preview_Avatar").transform()->rotation();
  // A full turn, looked at every few seconds.
  for (int step = 0; step < 10; ++step) {
    int vertices = 0;
    for (auto& o : runner.scene().objects()) {
      if (!o->transform()->IsChildOf(runner.Get("Preview_Avatar").transform())) continue;
      auto* filter = o->GetComponent<platform::MeshFilter>();
      if (!filter || !filter->mesh) continue;
      for (Vec3 v : filter->mesh->vertices) {
        Viewport p = Project(*cam, o->transform()->TransformPoint(v), aspect);
        ++vertices;
        ASSERT_TRUE(p.inFront) << o->name;
        EXPECT_GT(p.x, 0.02f) << o->name;
        EXPECT_LT(p.x, cardLeft - 0.01f) << o->name << " runs under the swatches";
        EXPECT_GT(p.y, 0.1f) << o->name;
        EXPECT_LT(p.y, 0.9f) << o->name;
      }
    }
    // Without vertices the bounds above would hold for nothing.
    ASSERT_GT(vertices, 100);
    runner.Seconds(2.0f);
    // Measured over the first two seconds only: the angle between two rotations can't exceed 180
    // degrees, so a longer turn would read too small. The limits amount to 10 to 30 degrees a
    // second.
    if (step == 0) {
      const float turned =
          platform::Quat::Angle(start, runner.Get("Preview_Avatar").transform()->rotation());
      EXPECT_GT(turned, 20.0f) << "it turns";
      EXPECT_LT(turned, 60.0f) << "slowly";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Preview, ::testing::Values(1440, 1620, 1920, 2340, 2520));

TEST(PreviewLight, TheStageIsLitAndSeenByTheMainCamera) {
  FrontSession s;
  s.runner.Boot(3);
  int lights = 0;
  s.runner.scene().ForEachComponent<platform::Light>([&](platform::Light& l) {
    if (l.isActiveAndEnabled() && l.intensity > 0) ++lights;
  });
  EXPECT_GE(lights, 2);
  EXPECT_NE(s.runner.scene().FindComponent<platform::RenderSettings>(), nullptr);
  platform::Camera* cam = platform::Camera::Main(s.runner.scene());
  ASSERT_NE(cam, nullptr);
  // A dot product above 0.9 keeps the camera's aim within about 26 degrees of the avatar's middle.
  EXPECT_GT(platform::Dot(cam->transform()->forward(),
                          (Vec3{0, 0.9f, 0} - cam->transform()->position()).Normalized()),
            0.9f);
}

}  // namespace
}  // namespace front_test
