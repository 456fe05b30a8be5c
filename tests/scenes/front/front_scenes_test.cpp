// Every front-end screen builds with all its references wired: a renamed object would leave the
// screen unbuilt and the log naming it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/front_session.h"

namespace front_test {
namespace {

class Builds : public ::testing::TestWithParam<int>, public FrontSession {};

TEST_P(Builds, WithEveryReferenceResolved) {
  runner.Boot(GetParam());
  ASSERT_NE(runner.engine().scenes().activeScene(), nullptr);
  EXPECT_EQ(scene(), GetParam());
  for (const std::string& line : runner.log().Lines())
    EXPECT_EQ(line.find("couldn't be built"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Screens, Builds, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace front_test
