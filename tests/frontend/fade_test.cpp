// The screens' fade: dark in the half second before the next scene, lifting as a screen opens.
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "tests/support/front_session.h"

namespace front_test {
namespace {

class Fade : public ::testing::TestWithParam<int>, public FrontSession {
 protected:
  float Alpha() { return Part<platform::Image>("FadePanel").color.a; }
};

TEST_P(Fade, TheVeilLiftsAsTheScreenOpensAndCoversItByTheTimeTheNextLoads) {
  runner.Boot(GetParam());
  EXPECT_GT(Alpha(), 0.5f) << "opens out of the dark";
  runner.Seconds(0.5f);
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_TRUE(runner.Tap("Back") || runner.Tap("Home") || runner.Tap("NewGame"));
  runner.Seconds(0.25f);
  EXPECT_GT(Alpha(), 0.3f);
  EXPECT_LT(Alpha(), 0.8f);
  runner.Seconds(0.23f);
  EXPECT_GT(Alpha(), 0.95f);
  EXPECT_EQ(scene(), GetParam()) << "still dark, still this screen";
}

INSTANTIATE_TEST_SUITE_P(Screens, Fade, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace front_test
