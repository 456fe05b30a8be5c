#include "game/control/show_fps.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui.h"
#include "player_fixture.h"

namespace {

int Shown(const platform::Text& text) {
  const std::string& s = text.text;
  EXPECT_EQ(s.substr(s.size() - 3), "FPS") << s;
  return std::stoi(s.substr(0, s.size() - 3));
}

TEST(ShowFps, StartsHighAndSettlesSmoothlyOnTheRealRate) {
  control_test::PlayerLevel level(true);  // booting ran the first frame
  const platform::Text& text = *level.rig.fpsText;
  EXPECT_NEAR(Shown(text), 600, 1) << "the first frame reads ten times the rate";
  // Every frame closer to the real rate, never past it, and smoothed: not there at once.
  int last = Shown(text);
  for (int i = 2; i <= 240; ++i) {
    level.r.Frames(1);
    const int now = Shown(text);
    EXPECT_LE(now, last) << "frame " << i;
    EXPECT_GE(now, 60) << "frame " << i;
    if (i == 5) {
      EXPECT_GT(now, 100) << "the reading follows the rate gradually";
    }
    last = now;
  }
  EXPECT_NEAR(last, 60, 1);
  // A slower game is followed down the same way.
  level.r.Frames(5, 1.0f / 30.0f);
  EXPECT_GT(Shown(text), 31) << "still on its way down";
  level.r.Frames(240, 1.0f / 30.0f);
  EXPECT_NEAR(Shown(text), 30, 1);
}

TEST(ShowFps, ReadsTheRealFrameRateWhileTheGameIsPaused) {
  control_test::PlayerLevel level(true);
  level.r.engine().time().timeScale = 0;
  level.r.Frames(300, 1.0f / 30.0f);
  EXPECT_NEAR(Shown(*level.rig.fpsText), 30, 1);
}

}  // namespace
