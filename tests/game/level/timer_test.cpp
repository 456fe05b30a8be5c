/*
 * Checks the level's countdown from its first frame to its end, through the text it shows and the
 * state it keeps. The fixture turns the setting on before booting, since the level reads it when
 * it starts; the last test boots without it. Tests then set the remaining time directly and step
 * single frames instead of waiting out ten minutes.
 */
#include "game/level/timer.h"

#include <gtest/gtest.h>

#include "platform/ui.h"
#include "tests/support/level_session.h"

namespace {

using level_test::LevelSession;

struct CountdownTest : ::testing::Test {
  LevelSession s;
  void SetUp() override {
    s.runner.prefs().SetInt("Timer", 1);
    s.Boot();
  }
  game::Timer& timer() { return s.One<game::Timer>(); }
  std::string Shown() { return s.Get("Timer").GetComponent<platform::Text>()->text; }
};

TEST_F(CountdownTest, TheFirstFrameShowsNineFiftyNine) {
  EXPECT_TRUE(s.Active("Timer"));
  EXPECT_TRUE(timer().timerIsRunning);
  EXPECT_EQ(Shown(), "09:59");
  // One frame has already been taken off 599; the rest rounds up to 599 s, which is 9 * 60 + 59.
  EXPECT_NEAR(timer().timeRemaining, 599.0f - app::Runner::kFrame, 1e-3f);
}

TEST_F(CountdownTest, TheShownSecondIsRoundedUp) {
  const std::pair<float, const char*> cases[] = {
      {58.3f, "00:59"}, {0.5f, "00:01"}, {61.0f, "01:01"}, {120.5f, "02:01"}};
  for (auto [left, shown] : cases) {
    timer().timeRemaining = left;
    s.runner.Frames(1);
    EXPECT_EQ(Shown(), shown) << left;
  }
}

TEST_F(CountdownTest, ItStopsAtZeroOnceAndLogsIt) {
  // Less than a frame is left. The first frame uses it up and shows zero; the next one notices,
  // sets the time to exactly 0, stops and logs.
  timer().timeRemaining = 0.01f;
  s.runner.Frames(1);
  EXPECT_EQ(Shown(), "00:00");
  EXPECT_FALSE(s.runner.log().Contains("Time has run out!"));
  s.runner.Frames(1);
  EXPECT_EQ(timer().timeRemaining, 0.0f);
  EXPECT_FALSE(timer().timerIsRunning);
  s.runner.Frames(30);
  EXPECT_EQ(s.runner.log().Count("Time has run out!"), 1);
  EXPECT_EQ(Shown(), "00:00");
}

TEST_F(CountdownTest, ItStandsStillWhileTheGameIsPausedOrStopped) {
  s.runner.Seconds(2);
  ASSERT_TRUE(s.runner.Tap("PauseButton"));
  const float paused = timer().timeRemaining;
  const std::string text = Shown();
  s.runner.Seconds(60);
  EXPECT_EQ(timer().timeRemaining, paused);
  EXPECT_EQ(Shown(), text);

  ASSERT_TRUE(s.runner.Tap("Resume"));
  timer().timerIsRunning = false;  // as a catch does
  const float stopped = timer().timeRemaining;
  s.runner.Seconds(3);
  EXPECT_EQ(timer().timeRemaining, stopped);
}

TEST(CountdownSetting, OffKeepsTheCountdownHiddenAndUnstarted) {
  LevelSession s;
  s.Boot();
  EXPECT_FALSE(s.Active("Timer"));
  auto& timer = *s.Get("Timer").GetComponent<game::Timer>();
  s.runner.Seconds(2);
  // The field still has its unstarted value, so neither the start nor any counting has touched it.
  EXPECT_EQ(timer.timeRemaining, 10.0f);
  EXPECT_FALSE(timer.timerIsRunning);
}

}  // namespace
