// The scene flow as a player walks it by taps: the advert points, the back buttons with the
// defaults each screen stores again, and whole new games into both levels.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "game/chasers/dozara.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/nav.h"
#include "platform/ui.h"
#include "tests/support/front_session.h"

namespace front_test {
namespace {

// One row stands for one press of one button on a freshly opened screen, with the adverts and the
// scene that must follow.
struct AdvertPoint {
  int screen;
  const char* button;
  int cameraType;  // stored before the screen opens (the camera screen stores its own)
  int adverts;
  int loads;  // the build index that follows, -1 for none
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a row in its messages,
// so it has to stay in the same namespace as AdvertPoint.
void PrintTo(const AdvertPoint& p, std::ostream* os) {
  *os << "scene " << p.screen << " " << p.button;
}

class AdvertPoints : public ::testing::TestWithParam<AdvertPoint>, public FrontSession {};

TEST_P(AdvertPoints, EachButtonRequestsItsAdvertsAndLoadsItsScene) {
  const AdvertPoint& p = GetParam();
  // The Continue row needs this, since the menu shows its working button only once a level was
  // entered.
  prefs().SetInt("StartedGame", 1);
  prefs().SetInt("CameraType", p.cameraType);
  runner.Boot(p.screen);
  ASSERT_TRUE(runner.Tap(p.button));
  // Slightly more than the half-second fade, so that a load which is due has happened.
  runner.Seconds(0.55f);
  EXPECT_EQ(runner.adverts().interstitials, p.adverts);
  // A negative index means the press loads nothing, so the runner must still be on the screen it
  // booted.
  EXPECT_EQ(scene(), p.loads < 0 ? p.screen : p.loads);
}

// Mode 3 leads to level scene 4 and mode 1 to scene 5. Only Continue, the camera screen's Next and
// Start request an advert; the settings screen's Next is listed with none.
INSTANTIATE_TEST_SUITE_P(
    FrontEnd, AdvertPoints,
    ::testing::Values(AdvertPoint{0, "NewGame", 3, 0, 1},
                      AdvertPoint{0, "_ContinueButton", 3, 1, 4}, AdvertPoint{1, "Home", 3, 0, 0},
                      AdvertPoint{1, "Next", 3, 1, 2}, AdvertPoint{1, "FirstPersonCard", 3, 0, -1},
                      AdvertPoint{2, "Back", 3, 0, 1}, AdvertPoint{2, "Next", 3, 0, 3},
                      AdvertPoint{3, "Back", 3, 0, 2}, AdvertPoint{3, "Start", 3, 1, 4},
                      AdvertPoint{3, "Start", 1, 1, 5},
                      // No camera mode stored: the advert and the click, and nothing loads.
                      AdvertPoint{3, "Start", 0, 1, -1}));

class Flow : public ::testing::Test, public FrontSession {
 protected:
  // Turns a value into a point on the slider, as a linear share of its width. With the range 1.5
  // to 6, the value 5 gives 3.5 / 4.5, about 78% of the way from the left edge.
  void SlideTo(float v) {
    platform::Slider& s = Part<platform::Slider>("SpeedSlider");
    platform::Rect r = runner.engine().eventSystem().ScreenRectOf(runner.Get("SpeedSlider"));
    const platform::Vec2 at{r.x + r.width * (v - s.minValue) / (s.maxValue - s.minValue),
                            r.center().y};
    runner.PointerDown(0, at);
    runner.PointerUp(0, at);
    // One frame lets the press be handled before the caller reads the result.
    runner.Frames(1);
  }
};

TEST_F(Flow, BackButtonsStepOneScreenBackAndEachScreenStoresItsDefaultsAgain) {
  runner.Boot(0);
  TapAndWait("NewGame");
  ASSERT_EQ(scene(), 1);
  ASSERT_TRUE(runner.Tap("ThirdPersonCard"));
  TapAndWait("Next");
  ASSERT_EQ(scene(), 2);
  // Speed 5, timer off and third person all differ from the defaults, so their return to 3, on and
  // first person can be seen on the way back.
  SlideTo(5.0f);
  ASSERT_TRUE(runner.Tap("Timer_Off"));
  TapAndWait("Next");
  ASSERT_EQ(scene(), 3);
  EXPECT_EQ(prefs().GetInt("Timer"), 0);
  EXPECT_EQ(prefs().GetInt("CameraType"), 3);

  TapAndWait("Back");
  ASSERT_EQ(scene(), 2);
  // Going back opens the settings screen anew, and opening stores its defaults, which overwrites
  // the choices made a moment ago.
  EXPECT_EQ(prefs().GetInt("Timer"), 1);
  EXPECT_EQ(prefs().GetFloat("BotSpeed"), 3.0f);
  EXPECT_TRUE(Active("Txt_ON"));
  TapAndWait("Back");
  ASSERT_EQ(scene(), 1);
  EXPECT_EQ(prefs().GetInt("CameraType"), 1);
  EXPECT_TRUE(Active("FP_Mark"));
  TapAndWait("Home");
  EXPECT_EQ(scene(), 0);
  EXPECT_TRUE(Active("_ContinueButton_Disabled")) << "no level was entered";
}

TEST_F(Flow, TheLevelsPausePanelLeadsBackToAMenuThatOffersContinue) {
  prefs().SetInt("StartedGame", 1);
  prefs().SetInt("CameraType", 1);
  runner.Boot(0);
  TapAndWait("_ContinueButton");
  ASSERT_EQ(scene(), 5);
  ASSERT_TRUE(runner.Tap("PauseButton"));
  ASSERT_TRUE(runner.Tap("MainMenu"));
  // A single frame is enough because leaving from the pause panel loads the menu without the
  // half-second fade.
  runner.Frames(1);
  ASSERT_EQ(scene(), 0);
  EXPECT_TRUE(Active("_ContinueButton"));
  // And back into the same level.
  TapAndWait("_ContinueButton");
  EXPECT_EQ(scene(), 5);
}

TEST_F(Flow, TheGameOverPanelLeadsBackToAMenuWithNothingToContinue) {
  prefs().SetInt("StartedGame", 1);
  prefs().SetInt("CameraType", 3);
  runner.Boot(0);
  TapAndWait("_ContinueButton");
  ASSERT_EQ(scene(), 4);
  // The last catch shows this panel.
  runner.Get("GameOverPanel").SetActive(true);
  ASSERT_TRUE(runner.Tap("GameOver_MainMenu"));
  runner.Frames(1);
  ASSERT_EQ(scene(), 0);
  // The pause panel's button brings back a menu with a working Continue, while this one must take
  // the offer away, although both start from the same stored game.
  EXPECT_FALSE(Active("_ContinueButton"));
  EXPECT_TRUE(Active("_ContinueButton_Disabled"));
}

TEST(Restart, AGameStartedBeforeTheAppWasClosedIsOfferedAgainAtTheNextLaunch) {
  // mkdtemp replaces the X's in place, which is why the path is held in a string that can be
  // written to. Each run gets a folder of its own.
  std::string folder = (std::filesystem::temp_directory_path() / "carnival-front-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  app::Runner::Options options;
  // Both runners share this file, and it is the only thing that carries the game from the first
  // launch to the second.
  options.prefsPath = folder + "/prefs.db";
  {
    // Called before each runner is built, so the second launch cannot lean on process-wide state
    // left by the first. The braces also destroy the first runner before the second opens the same
    // file.
    FreshProcess();
    app::Runner first(options);
    first.Boot(0);
    ASSERT_TRUE(first.Tap("NewGame"));
    first.Seconds(0.55f);
    ASSERT_TRUE(first.Tap("ThirdPersonCard"));
    ASSERT_TRUE(first.Tap("Next"));
    first.Seconds(0.55f);
    ASSERT_TRUE(first.Tap("Next"));
    first.Seconds(0.55f);
    ASSERT_TRUE(first.Tap("Tab_Scarf"));
    ASSERT_TRUE(first.Tap("Scarf_Swatch_4"));
    ASSERT_TRUE(first.Tap("Start"));
    first.Seconds(0.55f);
    ASSERT_EQ(first.scene().buildIndex(), 4);
  }
  FreshProcess();
  app::Runner second(options);
  second.Boot(0);
  // FindAny also returns inactive objects, so finding the button proves nothing about its being
  // offered, and that is checked separately.
  platform::GameObject* resume = second.FindAny("_ContinueButton");
  ASSERT_NE(resume, nullptr);
  EXPECT_TRUE(resume->activeInHierarchy());
  ASSERT_TRUE(second.Tap("_ContinueButton"));
  second.Seconds(0.55f);
  // Scene 4 follows from the third-person mode stored in the first launch, so the camera mode has
  // survived along with the scarf.
  EXPECT_EQ(second.scene().buildIndex(), 4);
  EXPECT_EQ(second.prefs().GetInt("ScarfColor"), 4);
  FreshProcess();
  std::filesystem::remove_all(folder);
}

struct NewGameCase {
  const char* cameraCard;
  int level;
};

class WholeNewGame : public ::testing::TestWithParam<NewGameCase>, public FrontSession {
 protected:
  // The same linear mapping as in Flow: 4.5 lies 3 / 4.5, or two thirds, along a range of 1.5 to
  // 6.
  void SlideTo(float v) {
    platform::Slider& s = Part<platform::Slider>("SpeedSlider");
    platform::Rect r = runner.engine().eventSystem().ScreenRectOf(runner.Get("SpeedSlider"));
    const platform::Vec2 at{r.x + r.width * (v - s.minValue) / (s.maxValue - s.minValue),
                            r.center().y};
    runner.PointerDown(0, at);
    runner.PointerUp(0, at);
    runner.Frames(1);
  }
};

TEST_P(WholeNewGame, TapsAloneReachTheChosenLevelWithTheChosenSpeedAndNoCountdown) {
  runner.Boot(0);
  TapAndWait("NewGame");
  ASSERT_EQ(scene(), 1);
  ASSERT_TRUE(runner.Tap(GetParam().cameraCard));
  TapAndWait("Next");
  ASSERT_EQ(scene(), 2);
  SlideTo(4.5f);
  ASSERT_TRUE(runner.Tap("Timer_Off"));
  TapAndWait("Next");
  ASSERT_EQ(scene(), 3);
  ASSERT_TRUE(runner.Tap("Tab_Hair"));
  ASSERT_TRUE(runner.Tap("Hair_Swatch_3"));
  TapAndWait("Start");
  ASSERT_EQ(scene(), GetParam().level);

  EXPECT_FALSE(Active("Timer")) << "the countdown is off";
  // Nothing here seeds the key, so the flag that enables Continue can only come from the way into
  // the level.
  EXPECT_EQ(prefs().GetInt("StartedGame"), 1);
  EXPECT_EQ(prefs().GetInt("HairColor"), 3);
  // Dozara comes after half a minute, at the speed the slider set.
  runner.Seconds(31.0f);
  // The game runs for 31 s, one second past the half minute, so a small drift in frame time cannot
  // decide the outcome.
  ASSERT_TRUE(Active("Dozara"));
  auto* agent = runner.Get("Dozara").GetComponent<platform::NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  // The speed was derived from a point on the screen, so it is compared with a tolerance.
  EXPECT_NEAR(agent->speed, 4.5f, 1e-4f);
}

// Covers both camera cards, and so both level scenes.
INSTANTIATE_TEST_SUITE_P(CameraModes, WholeNewGame,
                         ::testing::Values(NewGameCase{"FirstPersonCard", 5},
                                           NewGameCase{"ThirdPersonCard", 4}));

}  // namespace
}  // namespace front_test
