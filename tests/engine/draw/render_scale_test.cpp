// The 3D pass's scale: a million pixels at most by default, a step down after two seconds
// over budget, a step back up after two seconds inside it, no step that buys nothing, and a
// fixed scale left alone.
#include <gtest/gtest.h>

#include <functional>

#include "engine/draw/render_scale.h"

namespace {

using engine::draw::RenderScale;

constexpr double kBudget = 1.0 / 60.0;
constexpr float kStep = RenderScale::kStep;

// Runs `seconds` of frames whose length the scale decides; the scale after them.
float Feed(RenderScale& s, double seconds, const std::function<double(float)>& frame, int w = 1280,
           int h = 720) {
  for (double t = 0; t < seconds;) {
    const double f = frame(s.current());
    s.Update(w, h, f);
    t += f;
  }
  return s.current();
}
// Frames that cost what their pixels cost, `heavy` at full scale.
std::function<double(float)> PixelBound(double heavy) {
  return [heavy](float scale) { return 0.004 + (heavy - 0.004) * double(scale * scale); };
}
std::function<double(float)> Fixed(double seconds) {
  return [seconds](float) { return seconds; };
}

TEST(RenderScale, TheDefaultKeepsTheThreeDPassNearAMillionPixels) {
  struct Case {
    int w, h;
    float scale;
  } cases[] = {{1280, 720, 1.0f}, {1920, 1080, 0.6944f}, {2532, 1170, 0.5811f}, {640, 360, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const float s = RenderScale::DefaultFor(c.w, c.h);
    EXPECT_NEAR(s, c.scale, 1e-3f);
    EXPECT_LE(double(c.w) * s * double(c.h) * s, RenderScale::kPixelBudget * 1.0001);
  }
}

TEST(RenderScale, SlowFramesForTwoSecondsStepItDownAndFastOnesBringItBack) {
  RenderScale s;
  s.SetFrameBudget(kBudget);
  EXPECT_FLOAT_EQ(Feed(s, 1.0, Fixed(0.016)), 1.0f);
  // Frames of 30 ms at full scale, quicker with fewer pixels.
  EXPECT_FLOAT_EQ(Feed(s, 1.5, PixelBound(0.030)), 1.0f) << "not yet two seconds";
  EXPECT_FLOAT_EQ(Feed(s, 0.6, PixelBound(0.030)), kStep);
  EXPECT_FLOAT_EQ(Feed(s, 2.1, PixelBound(0.030)), kStep * kStep);
  EXPECT_FLOAT_EQ(Feed(s, 10, PixelBound(0.030)), kStep * kStep)
      << "there the frames are no longer over (17.6 ms)";
  // A pause (the game in the background) says nothing about speed.
  s.Update(1280, 720, 5.0);
  EXPECT_FLOAT_EQ(s.current(), kStep * kStep);
  // The scene gets lighter: back up, a step each two seconds, never above the default.
  EXPECT_FLOAT_EQ(Feed(s, 2.1, Fixed(0.016)), kStep);
  EXPECT_FLOAT_EQ(Feed(s, 2.1, Fixed(0.016)), 1.0f);
  EXPECT_FLOAT_EQ(Feed(s, 10, Fixed(0.016)), 1.0f);
  // Never below the floor, however heavy the pixels.
  EXPECT_FLOAT_EQ(Feed(s, 120, PixelBound(0.4)), RenderScale::kLowest);
}

TEST(RenderScale, AStepDownThatBuysNothingIsTakenBackAndNotTriedAgain) {
  RenderScale s;
  s.SetFrameBudget(kBudget);
  // 30 ms a frame whatever the scale: something else holds the frames up.
  EXPECT_FLOAT_EQ(Feed(s, 2.1, Fixed(0.030)), kStep) << "first it tries";
  EXPECT_FLOAT_EQ(Feed(s, 2.1, Fixed(0.030)), 1.0f) << "no quicker: back";
  EXPECT_FLOAT_EQ(Feed(s, 30, Fixed(0.030)), 1.0f) << "and it stays sharp";
  // Another screen size starts afresh.
  EXPECT_NEAR(Feed(s, 2.1, Fixed(0.030), 1920, 1080), 0.6944f * kStep, 1e-3f);
}

TEST(RenderScale, AStepUpThatProvesTooMuchWaitsLongerBeforeItIsTriedAgain) {
  RenderScale s;
  s.SetFrameBudget(kBudget);
  // 22 ms at full scale, 16 ms one step down: the full scale is just too much.
  const auto frames = PixelBound(0.022);
  Feed(s, 2.1, frames);
  ASSERT_FLOAT_EQ(s.current(), kStep);
  Feed(s, 2.1, frames);
  ASSERT_FLOAT_EQ(s.current(), 1.0f) << "inside the budget for two seconds: it tries again";
  Feed(s, 2.1, frames);
  ASSERT_FLOAT_EQ(s.current(), kStep) << "too much at once";
  EXPECT_FLOAT_EQ(Feed(s, 2.1, frames), kStep) << "two seconds: too soon";
  EXPECT_FLOAT_EQ(Feed(s, 2.1, frames), 1.0f) << "four seconds";
}

TEST(RenderScale, AFixedScaleIgnoresTheFrameTimesAndIsKeptInRange) {
  RenderScale s;
  s.Fix(0.6f);
  EXPECT_FALSE(s.automatic());
  EXPECT_FLOAT_EQ(Feed(s, 10, Fixed(0.030), 2532, 1170), 0.6f);
  s.Fix(5.0f);
  EXPECT_FLOAT_EQ(s.Update(1280, 720, 0.016), 1.0f);
  s.Fix(0.01f);
  EXPECT_FLOAT_EQ(s.Update(1280, 720, 0.016), RenderScale::kLowest);
  s.Fix(0);
  EXPECT_TRUE(s.automatic());
  EXPECT_NEAR(s.Update(2532, 1170, 0.016), 0.5811f, 1e-3f);
}

}  // namespace
