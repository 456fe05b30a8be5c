// The generated surface patterns: the same texels from the same seed, a tile that repeats with no
// seam, each channel's mean at half (the renderer doubles it), and a real pattern in each.
#include "platform/surface_pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using platform::SurfacePattern;
using platform::Texture;

constexpr SurfacePattern kPatterns[] = {SurfacePattern::Wood, SurfacePattern::Canvas,
                                        SurfacePattern::Gravel, SurfacePattern::PaintedMetal};

int Grey(const Texture& t, int x, int y) {
  x = (x + t.width) % t.width;
  y = (y + t.height) % t.height;
  const size_t i = (size_t(y) * size_t(t.width) + size_t(x)) * 4;
  return (t.rgba[i] + t.rgba[i + 1] + t.rgba[i + 2]) / 3;
}

// Mean step between neighbouring texels across the column boundary x | x + 1 (wrapping), and the
// same down the rows.
double ColumnStep(const Texture& t, int x) {
  double sum = 0;
  for (int y = 0; y < t.height; ++y) sum += std::abs(Grey(t, x, y) - Grey(t, x + 1, y));
  return sum / t.height;
}
double RowStep(const Texture& t, int y) {
  double sum = 0;
  for (int x = 0; x < t.width; ++x) sum += std::abs(Grey(t, x, y) - Grey(t, x, y + 1));
  return sum / t.width;
}

class SurfacePatterns : public testing::TestWithParam<SurfacePattern> {};

TEST_P(SurfacePatterns, AreTheSameFromTheSameSeedAndDifferFromAnother) {
  const Texture a = platform::MakeSurfacePattern(GetParam(), 7);
  const Texture b = platform::MakeSurfacePattern(GetParam(), 7);
  const Texture c = platform::MakeSurfacePattern(GetParam(), 8);
  ASSERT_EQ(a.width, platform::kSurfacePatternSize);
  ASSERT_EQ(a.rgba.size(), size_t(a.width) * size_t(a.height) * 4);
  EXPECT_EQ(a.rgba, b.rgba);
  EXPECT_NE(a.rgba, c.rgba);
  const auto& shared = platform::SurfacePatternTexture(GetParam());
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared, platform::SurfacePatternTexture(GetParam())) << "made once";
}

TEST_P(SurfacePatterns, AverageHalfInEveryChannelAndVaryAroundIt) {
  const Texture& t = *platform::SurfacePatternTexture(GetParam());
  double sum[3] = {0, 0, 0}, squares = 0;
  const size_t n = size_t(t.width) * size_t(t.height);
  for (size_t i = 0; i < n; ++i) {
    for (int c = 0; c < 3; ++c) sum[c] += t.rgba[i * 4 + size_t(c)];
    const double g = (t.rgba[i * 4] + t.rgba[i * 4 + 1] + t.rgba[i * 4 + 2]) / 3.0;
    squares += g * g;
    EXPECT_EQ(t.rgba[i * 4 + 3], 255) << "opaque";
  }
  for (double s : sum) EXPECT_NEAR(s / double(n), 127.5, 2.0);
  const double mean = (sum[0] + sum[1] + sum[2]) / (3.0 * double(n));
  const double deviation = std::sqrt(squares / double(n) - mean * mean);
  EXPECT_GT(deviation, 8.0) << "a pattern, not a flat grey";
  EXPECT_LT(deviation, 60.0) << "that modulates the colour rather than replacing it";
}

TEST_P(SurfacePatterns, RepeatWithNoSeam) {
  const Texture& t = *platform::SurfacePatternTexture(GetParam());
  // The step from the last column into the first is no larger than the steps inside the tile;
  // a tile that did not wrap would put unrelated texels side by side there.
  double columns = 0, rows = 0, unrelated = 0;
  for (int x = 0; x < t.width - 1; ++x) columns = std::max(columns, ColumnStep(t, x));
  for (int y = 0; y < t.height - 1; ++y) rows = std::max(rows, RowStep(t, y));
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x)
      unrelated += std::abs(Grey(t, x, y) - Grey(t, x + 37, y + 53));
  unrelated /= double(t.width) * t.height;
  EXPECT_LE(ColumnStep(t, t.width - 1), columns);
  EXPECT_LE(RowStep(t, t.height - 1), rows);
  EXPECT_LT(ColumnStep(t, t.width - 1), unrelated);
  EXPECT_LT(RowStep(t, t.height - 1), unrelated);
}

INSTANTIATE_TEST_SUITE_P(Each, SurfacePatterns, testing::ValuesIn(kPatterns),
                         [](const testing::TestParamInfo<SurfacePattern>& p) {
                           switch (p.param) {
                             case SurfacePattern::Wood:
                               return "Wood";
                             case SurfacePattern::Canvas:
                               return "Canvas";
                             case SurfacePattern::Gravel:
                               return "Gravel";
                             default:
                               return "PaintedMetal";
                           }
                         });

TEST(SurfacePatterns, NoneHasNoTexture) {
  EXPECT_EQ(platform::SurfacePatternTexture(SurfacePattern::None), nullptr);
  EXPECT_TRUE(platform::MakeSurfacePattern(SurfacePattern::None, 1).rgba.empty());
}

}  // namespace
