#include "game/control/show_fps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/ui.h"
#include "player_fixture.h"

namespace {

int Shown(const platform::Text& text) {
  const std::string& s = text.text;
  EXPECT_EQ(s.substr(s.size() - 3), "FPS") << s;
  return std::stoi(s.substr(0, s.size() - 3));
}

TEST(ShowFps, StartsAtAboutTenTimesTheRateAndClosesATenthOfTheGapEachFrame) {
  control_test::PlayerLevel level(true);  // booting ran the first frame
  const platform::Text& text = *level.rig.fpsText;
  const double frame = app::Runner::kFrame;
  EXPECT_NEAR(Shown(text), 600, 1);
  double smoothed = frame * 0.1;
  for (int i = 2; i <= 40; ++i) {
    level.r.Frames(1);
    smoothed += (frame - smoothed) * 0.1;
    EXPECT_NEAR(Shown(text), std::ceil(1.0 / smoothed), 1) << "frame " << i;
  }
  level.r.Frames(200);
  EXPECT_NEAR(Shown(text), 60, 1);
}

TEST(ShowFps, ReadsTheRealFrameRateWhileTheGameIsPaused) {
  control_test::PlayerLevel level(true);
  level.r.engine().time().timeScale = 0;
  level.r.Frames(300, 1.0f / 30.0f);
  EXPECT_NEAR(Shown(*level.rig.fpsText), 30, 1);
}

}  // namespace
