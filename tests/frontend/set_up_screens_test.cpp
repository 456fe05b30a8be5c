// The camera-mode and settings screens through their real scenes: what each stores as it opens
// and on every choice, and which presses click.
#include <gtest/gtest.h>

#include "frontend/settings_manager.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/ui.h"
#include "tests/support/front_session.h"

namespace front_test {
namespace {

class CameraMode : public ::testing::Test, public FrontSession {};

TEST_F(CameraMode, OpeningStoresFirstPersonWhateverWasStored) {
  // Seeds the other mode, so the 1 read afterwards can only have been written by the opening
  // screen.
  prefs().SetInt("CameraType", 3);
  runner.Boot(1);
  EXPECT_EQ(prefs().GetInt("CameraType"), 1);
  EXPECT_TRUE(Active("FP_Mark"));
  EXPECT_FALSE(Active("TP_Mark"));
  EXPECT_TRUE(runner.haptics().played.empty()) << "opening is not a press";
}

TEST_F(CameraMode, ThirdPersonThenNextStoresThreeAndOpensTheSettingsAfterTheAdvert) {
  runner.Boot(1);
  ASSERT_TRUE(runner.Tap("ThirdPersonCard"));
  EXPECT_EQ(prefs().GetInt("CameraType"), 3);
  EXPECT_FALSE(Active("FP_Mark"));
  EXPECT_TRUE(Active("TP_Mark"));
  ASSERT_TRUE(runner.Tap("Next"));
  ASSERT_EQ(runner.adverts().interstitials, 1);
  // The card gives the first haptic and Next the second, so entry 1 is the one to compare with the
  // advert.
  ASSERT_EQ(runner.haptics().played.size(), 2u);
  EXPECT_LT(runner.adverts().interstitialOrder[0], runner.haptics().order[1]);
  runner.Seconds(0.45f);
  EXPECT_EQ(scene(), 1);
  runner.Seconds(0.1f);
  EXPECT_EQ(scene(), 2);
  // The settings screen has opened by now and must leave the chosen mode alone.
  EXPECT_EQ(prefs().GetInt("CameraType"), 3);
}

TEST_F(CameraMode, FirstPersonMovesTheMarkBack) {
  runner.Boot(1);
  // First person is already marked when the screen opens, so the mark has to be moved away before
  // its return can be seen.
  ASSERT_TRUE(runner.Tap("ThirdPersonCard"));
  ASSERT_TRUE(runner.Tap("FirstPersonCard"));
  EXPECT_EQ(prefs().GetInt("CameraType"), 1);
  EXPECT_TRUE(Active("FP_Mark"));
  EXPECT_FALSE(Active("TP_Mark"));
  EXPECT_EQ(Clicks(), 2);
}

class Settings : public ::testing::Test, public FrontSession {
 protected:
  // Presses the slider where its value is `v`, as a finger would.
  void SlideTo(float v) {
    platform::Slider& s = Part<platform::Slider>("SpeedSlider");
    platform::Rect r = runner.engine().eventSystem().ScreenRectOf(runner.Get("SpeedSlider"));
    // The share of the way along the range: for 4.5 between 1.5 and 6 it is 3 / 4.5, about 0.667,
    // and for 6 it is 1, the right edge.
    const float t = (v - s.minValue) / (s.maxValue - s.minValue);
    const platform::Vec2 at{r.x + r.width * t, r.center().y};
    runner.PointerDown(0, at);
    runner.PointerUp(0, at);
    // One frame lets the press reach the slider before the label and the store are read.
    runner.Frames(1);
  }
};

TEST_F(Settings, OpeningStoresTimerOnAndSpeedThreeBeforeAnythingIsTouched) {
  // Both seeds differ from the defaults, so the screen must overwrite stored values and not only
  // fill in absent ones.
  prefs().SetInt("Timer", 0);
  prefs().SetFloat("BotSpeed", 5.5f);
  runner.Boot(2);
  EXPECT_EQ(prefs().GetInt("Timer"), 1);
  EXPECT_EQ(prefs().GetFloat("BotSpeed"), 3.0f);
  platform::Slider& s = Part<platform::Slider>("SpeedSlider");
  EXPECT_EQ(s.minValue, 1.5f);
  EXPECT_EQ(s.maxValue, 6.0f);
  EXPECT_EQ(s.value(), 3.0f);
  // The label is already right before the slider has moved, so opening has to write it as well.
  EXPECT_EQ(Part<platform::Text>("Speed_Txt").text, "3.00");
  EXPECT_TRUE(Active("Txt_ON"));
  EXPECT_FALSE(Active("Txt_OFF"));
}

TEST_F(Settings, TheSliderShowsItsValueWithTwoDecimalsAndStoresIt) {
  runner.Boot(2);
  SlideTo(4.5f);
  EXPECT_EQ(Part<platform::Text>("Speed_Txt").text, "4.50");
  // A value in mid-range is worked out from a screen position and needs a tolerance, while the end
  // of the range below is exact.
  EXPECT_NEAR(prefs().GetFloat("BotSpeed"), 4.5f, 1e-4f);
  SlideTo(6.0f);
  EXPECT_EQ(Part<platform::Text>("Speed_Txt").text, "6.00");
  EXPECT_EQ(prefs().GetFloat("BotSpeed"), 6.0f);
  EXPECT_EQ(Clicks(), 0) << "the slider does not click";
  EXPECT_TRUE(runner.haptics().played.empty());
}

TEST_F(Settings, TheTimerSwitchesStoreAtOnceWithoutAClickOrAHaptic) {
  runner.Boot(2);
  ASSERT_TRUE(runner.Tap("Timer_Off"));
  EXPECT_TRUE(Active("Txt_OFF"));
  EXPECT_FALSE(Active("Txt_ON"));
  // Checked right after the tap, without pressing Next, since the switch itself does the storing.
  EXPECT_EQ(prefs().GetInt("Timer"), 0);
  ASSERT_TRUE(runner.Tap("Timer_On"));
  EXPECT_FALSE(Active("Txt_OFF"));
  EXPECT_TRUE(Active("Txt_ON"));
  EXPECT_EQ(prefs().GetInt("Timer"), 1);
  EXPECT_EQ(Clicks(), 0);
  EXPECT_TRUE(runner.haptics().played.empty());
}

TEST_F(Settings, AClickWithNoClipsIsFeltButNotHeard) {
  runner.Boot(2);
  auto& m = One<frontend::SettingsManager>();
  // With no clips there is nothing to choose a sound from. Click must cope with the empty list and
  // still give its haptic.
  m.clics.clear();
  m.Click();
  EXPECT_EQ(runner.haptics().Count(platform::HapticType::Selection), 1);
  EXPECT_EQ(Clicks(), 0);
}

}  // namespace
}  // namespace front_test
