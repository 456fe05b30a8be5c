// The 3D pass's scale: a million pixels at most by default, a step down after two seconds
// over budget, a step back up after two seconds inside it, and a fixed scale left alone.
#include <gtest/gtest.h>

#include "engine/draw/render_scale.h"

namespace {

using engine::draw::RenderScale;

constexpr double kBudget = 1.0 / 60.0;
constexpr double kSlow = 0.030, kFast = 0.016;

// Feeds `seconds` of frames of one length; the scale after them.
float Feed(RenderScale& s, int w, int h, double frame, double seconds) {
  float scale = s.current();
  for (double t = 0; t < seconds; t += frame) scale = s.Update(w, h, frame);
  return scale;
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
  EXPECT_FLOAT_EQ(Feed(s, 1280, 720, kFast, 1.0), 1.0f);
  EXPECT_FLOAT_EQ(Feed(s, 1280, 720, kSlow, 1.5), 1.0f) << "not yet two seconds";
  EXPECT_FLOAT_EQ(Feed(s, 1280, 720, kSlow, 0.6), RenderScale::kStep);
  EXPECT_FLOAT_EQ(Feed(s, 1280, 720, kSlow, 2.1), RenderScale::kStep * RenderScale::kStep);
  // A pause (the game in the background) says nothing about speed.
  s.Update(1280, 720, 5.0);
  EXPECT_FLOAT_EQ(s.current(), RenderScale::kStep * RenderScale::kStep);
  EXPECT_FLOAT_EQ(Feed(s, 1280, 720, kFast, 2.1), RenderScale::kStep);
  EXPECT_FLOAT_EQ(Feed(s, 1280, 720, kFast, 2.1), 1.0f);
  EXPECT_FLOAT_EQ(Feed(s, 1280, 720, kFast, 10), 1.0f) << "never above the default";
  EXPECT_FLOAT_EQ(Feed(s, 1280, 720, kSlow, 600), RenderScale::kLowest) << "never below the floor";
}

TEST(RenderScale, AStepUpThatProvesTooMuchWaitsLongerBeforeItIsTriedAgain) {
  RenderScale s;
  s.SetFrameBudget(kBudget);
  Feed(s, 1280, 720, kSlow, 2.1);
  ASSERT_FLOAT_EQ(s.current(), RenderScale::kStep);
  Feed(s, 1280, 720, kFast, 2.1);
  ASSERT_FLOAT_EQ(s.current(), 1.0f);
  Feed(s, 1280, 720, kSlow, 2.1);  // too much at once
  ASSERT_FLOAT_EQ(s.current(), RenderScale::kStep);
  EXPECT_FLOAT_EQ(Feed(s, 1280, 720, kFast, 2.1), RenderScale::kStep) << "two seconds: too soon";
  EXPECT_FLOAT_EQ(Feed(s, 1280, 720, kFast, 2.1), 1.0f) << "four seconds";
}

TEST(RenderScale, AFixedScaleIgnoresTheFrameTimesAndIsKeptInRange) {
  RenderScale s;
  s.Fix(0.6f);
  EXPECT_FALSE(s.automatic());
  EXPECT_FLOAT_EQ(Feed(s, 2532, 1170, kSlow, 10), 0.6f);
  s.Fix(5.0f);
  EXPECT_FLOAT_EQ(s.Update(1280, 720, kFast), 1.0f);
  s.Fix(0.01f);
  EXPECT_FLOAT_EQ(s.Update(1280, 720, kFast), RenderScale::kLowest);
  s.Fix(0);
  EXPECT_TRUE(s.automatic());
  EXPECT_NEAR(s.Update(2532, 1170, kFast), 0.5811f, 1e-3f);
}

}  // namespace
