// Surface patterns as drawn: a wall of each one shows its grain where a plain wall is flat, stays
// as bright as the plain one, and carries its grain along when it moves.
#include <cmath>

#include "platform/surface_pattern.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using platform::Scene;
using platform::SurfacePattern;
using platform::Vec3;
using render_test::At;
using render_test::Pixel;

struct Patch {
  double mean = 0, deviation = 0;
};

// The grey level of a square of pixels round (cx, cy).
Patch Measure(const platform::Texture& image, int cx, int cy, int half) {
  double sum = 0, squares = 0;
  int n = 0;
  for (int y = cy - half; y < cy + half; ++y)
    for (int x = cx - half; x < cx + half; ++x) {
      const double v = At(image, x, y).Sum() / 3.0;
      sum += v;
      squares += v * v;
      ++n;
    }
  const double mean = sum / n;
  return {mean, std::sqrt(std::max(0.0, squares / n - mean * mean))};
}

// Mean difference between the square round (cx, cy) of one image and the one `dx` to the right
// in the other.
double Difference(const platform::Texture& a, const platform::Texture& b, int cx, int cy, int half,
                  int dx) {
  double sum = 0;
  int n = 0;
  for (int y = cy - half; y < cy + half; ++y)
    for (int x = cx - half; x < cx + half; ++x) {
      const Pixel p = At(a, x, y), q = At(b, x + dx, y);
      sum += (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b)) / 3.0;
      ++n;
    }
  return sum / n;
}

class SurfacePatternRenderTest : public render_test::RenderTest {
 protected:
  int cx() const { return window->drawableWidth() / 2; }
  int cy() const { return window->drawableHeight() / 2; }

  // A wall 4 m across whose face stands 4 m in front of the camera, lit evenly by the moon
  // behind the camera.
  void BootWall(SurfacePattern pattern, float x = 0) {
    Boot([=](Scene& s) {
      render_test::MakeCamera(s, {0, 0, 0});
      platform::GameObject* wall =
          render_test::MakeCube(s, "Wall", {x, 0, 6}, 4, {0.6f, 0.6f, 0.6f});
      auto* r = wall->GetComponent<platform::MeshRenderer>();
      auto m = std::make_shared<platform::Material>(*r->material);
      m->pattern = pattern;
      r->material = m;
      platform::GameObject* moon = s.CreateGameObject("Moon");
      auto* light = moon->AddComponent<platform::Light>();
      light->type = platform::LightType::Directional;
      light->color = {1, 1, 1};
    });
  }
};

TEST_F(SurfacePatternRenderTest, AWallShowsItsPatternAtTheBrightnessOfAPlainOne) {
  ASSERT_TRUE(Open());
  BootWall(SurfacePattern::None);
  const Patch plain = Measure(Frame(), cx(), cy(), 40);
  EXPECT_LT(plain.deviation, 1.5) << "a plain wall lit evenly is flat";
  ASSERT_GT(plain.mean, 60);
  for (SurfacePattern pattern : {SurfacePattern::Wood, SurfacePattern::Canvas,
                                 SurfacePattern::Gravel, SurfacePattern::PaintedMetal}) {
    SCOPED_TRACE(platform::SurfacePatternName(pattern));
    BootWall(pattern);
    const Patch p = Measure(Frame(), cx(), cy(), 40);
    EXPECT_GT(p.deviation, 4.0) << "the grain shows";
    EXPECT_NEAR(p.mean, plain.mean, plain.mean * 0.12) << "and the wall keeps its brightness";
  }
}

TEST_F(SurfacePatternRenderTest, TheGrainMovesWithTheObject) {
  ASSERT_TRUE(Open());
  // The face is a plane square to the view: moved sideways, its picture moves by the same
  // number of pixels everywhere.
  const int shift = 40;
  const double focal = (window->drawableHeight() * 0.5) / std::tan(30.0 * platform::kDeg2Rad);
  const float dx = float(shift * 4.0 / focal);
  BootWall(SurfacePattern::Wood);
  const platform::Texture before = Frame();
  BootWall(SurfacePattern::Wood, dx);
  const platform::Texture after = Frame();
  const double followed = Difference(before, after, cx(), cy(), 40, shift);
  const double stayed = Difference(before, after, cx(), cy(), 40, 0);
  EXPECT_LT(followed, 2.5) << "the wood moved with the wall";
  EXPECT_GT(stayed, followed * 3) << "and did not stay where the wall was";
}

}  // namespace
