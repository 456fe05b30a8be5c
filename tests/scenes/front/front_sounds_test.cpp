// The front end's synthesised sounds: a tune long enough not to tire, that loops without a
// click, and click sounds that differ from one another on every screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "frontend/camera_settings_manager.h"
#include "frontend/customize_manager.h"
#include "frontend/main_menu_manager.h"
#include "frontend/settings_manager.h"
#include "scenes/front/front_sounds.h"
#include "tests/support/front_session.h"

namespace front_test {
namespace {

TEST(MenuMusic, IsAHalfMinuteTuneThatLoopsWithoutASeam) {
  auto clip = scenes::front::MenuMusic();
  ASSERT_NE(clip, nullptr);
  EXPECT_GE(clip->length(), 20.0f);
  EXPECT_LE(clip->length(), 40.0f);
  const auto& s = clip->samples;
  ASSERT_GT(s.size(), 100u);
  // Where the end meets the start there is no jump a listener would hear as a click.
  EXPECT_LT(std::abs(int(s.front())), 600);
  EXPECT_LT(std::abs(int(s.back())), 600);
  double energy = 0;
  int peak = 0;
  for (int16_t v : s) {
    energy += double(v) * double(v);
    peak = std::max(peak, std::abs(int(v)));
  }
  const double rms = std::sqrt(energy / double(s.size()));
  EXPECT_GT(rms, 2000.0) << "audible throughout";
  EXPECT_LT(peak, 32000) << "never clips";
  // The same bytes each time it is made, so the cached copy is the tune itself.
  EXPECT_EQ(scenes::front::SynthesiseMenuMusic()->samples, s);
  EXPECT_EQ(scenes::front::MenuMusic(), clip);
}

TEST(MenuMusic, NoStretchOfItIsSilent) {
  auto clip = scenes::front::MenuMusic();
  const size_t window = size_t(clip->sampleRate) / 2;
  for (size_t at = 0; at + window <= clip->samples.size(); at += window) {
    int loudest = 0;
    for (size_t i = at; i < at + window; ++i)
      loudest = std::max(loudest, std::abs(int(clip->samples[i])));
    EXPECT_GT(loudest, 1500) << "silent half second at " << double(at) / clip->sampleRate << " s";
  }
}

class ClickSounds : public ::testing::TestWithParam<int>, public FrontSession {
 protected:
  frontend::ClipList Clics() {
    switch (GetParam()) {
      case 0:
        return One<frontend::MainMenuManager>().clics;
      case 1:
        return One<frontend::CameraSettingsManager>().clics;
      case 2:
        return One<frontend::SettingsManager>().clics;
      default:
        return One<frontend::CustomizeManager>().clics;
    }
  }
};

TEST_P(ClickSounds, EachScreenDrawsFromAtLeastThreeDifferentClicks) {
  runner.Boot(GetParam());
  frontend::ClipList clics = Clics();
  std::set<std::string> names;
  std::set<std::vector<int16_t>> sounds;
  for (const auto& c : clics) {
    ASSERT_NE(c, nullptr);
    EXPECT_GT(c->length(), 0.02f);
    EXPECT_LT(c->length(), 0.15f) << "a click, not a tune";
    names.insert(c->name);
    sounds.insert(c->samples);
  }
  EXPECT_GE(names.size(), 3u);
  EXPECT_EQ(sounds.size(), clics.size());
}

INSTANTIATE_TEST_SUITE_P(Screens, ClickSounds, ::testing::Values(0, 1, 2, 3));

TEST(ClickDraw, RepeatedTapsUseMoreThanOneClip) {
  FrontSession s;
  s.runner.Boot(0);
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(s.runner.Tap("About") && s.runner.Tap("About_Close"));
  std::set<std::string> heard;
  for (const auto& p : s.runner.audio().played)
    if (p.clip.rfind("menu_click_", 0) == 0) heard.insert(p.clip);
  EXPECT_GE(heard.size(), 3u);
}

}  // namespace
}  // namespace front_test
