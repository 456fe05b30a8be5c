// The main menu through its real scene: the Continue button's state, a new game's wipe and the
// way into the camera-mode screen, Continue into the stored camera mode's level, the panels,
// the external page, rating, sharing and the error notice.
#include <gtest/gtest.h>

#include <string>

#include "build_settings.h"
#include "frontend/main_menu_manager.h"
#include "platform/animator.h"
#include "platform/ui.h"
#include "scenes/front/front_scenes.h"
#include "tests/support/front_session.h"

namespace front_test {
namespace {

// GoogleTest builds a new fixture for each test, so the runner and what a test stores in it are
// not shared between tests.
class MainMenu : public ::testing::Test, public FrontSession {};

TEST_F(MainMenu, AFirstLaunchShowsTheGreyedContinueAndNewGameOpensTheCameraScreenAfterTheFade) {
  runner.Boot(0);
  // The two buttons are twins of which one shows at a time, so each test checks both.
  EXPECT_FALSE(Active("_ContinueButton"));
  EXPECT_TRUE(Active("_ContinueButton_Disabled"));
  // The greyed twin takes the tap but does nothing.
  ASSERT_TRUE(runner.Tap("_ContinueButton_Disabled"));
  // Twice the length of the fade, so a load set off by mistake would have happened by now.
  runner.Seconds(1.0f);
  EXPECT_EQ(scene(), 0);
  EXPECT_EQ(runner.adverts().interstitials, 0);

  ASSERT_TRUE(runner.Tap("NewGame"));
  // Read before time moves on, so the trigger must come from the press itself.
  EXPECT_EQ(Part<platform::Animator>("FadePanel").TriggerCount("go"), 1)
      << "the fade starts with the press";
  // The two waits add up to 0.55 s and so enclose the load at half a second.
  runner.Seconds(0.45f);
  EXPECT_EQ(scene(), 0) << "not before the fade is done";
  runner.Seconds(0.1f);
  EXPECT_EQ(scene(), 1);
  EXPECT_EQ(runner.adverts().interstitials, 0) << "a new game shows no advert";
}

TEST_F(MainMenu, OnceALevelWasEnteredTheWorkingContinueShows) {
  prefs().SetInt("StartedGame", 1);
  runner.Boot(0);
  EXPECT_TRUE(Active("_ContinueButton"));
  EXPECT_FALSE(Active("_ContinueButton_Disabled"));
}

TEST_F(MainMenu, NewGameAfterPlayWipesEverythingAndTheCameraScreenStoresFirstPersonAgain) {
  // Colours, progress flags and a position are seeded with values other than 0, so that a wipe
  // which handles only some kinds of key is caught.
  for (const char* key : {"StartedGame", "SkinColor", "HairColor", "EyeColor", "ClothsColor",
                          "ScarfColor", "MalletColor", "Opened_Red_Lock", "Placed_Plank"})
    prefs().SetInt(key, 2);
  prefs().SetInt("Lifes", 3);
  prefs().SetInt("CameraType", 3);
  prefs().SetFloat("green_key_x", 4.0f);
  runner.Boot(0);
  const int savesBefore = store().saves;
  ASSERT_TRUE(runner.Tap("NewGame"));
  // Checked before a frame runs, because the camera screen stores its own default on opening and
  // the store would no longer be empty.
  EXPECT_EQ(store().size(), 0u) << "the wipe happens at the press";
  EXPECT_GT(store().saves, savesBefore);
  runner.Seconds(0.55f);
  ASSERT_EQ(scene(), 1);
  // The stored 3 went with the wipe, and the 1 is written by the camera screen as it opens.
  EXPECT_EQ(prefs().GetInt("CameraType"), 1);
  EXPECT_FALSE(prefs().HasKey("Lifes"));
  EXPECT_EQ(prefs().GetInt("SkinColor"), 0);
}

// The camera mode in the store and the scene that Continue must end in. A result of 0 means the
// menu stays.
struct ContinueCase {
  int cameraType;
  int expectedScene;
};

class Continue : public ::testing::TestWithParam<ContinueCase>, public FrontSession {};

TEST_P(Continue, LoadsTheLevelOfTheStoredCameraModeWithTheAdvertBeforeTheClick) {
  prefs().SetInt("StartedGame", 1);
  prefs().SetInt("CameraType", GetParam().cameraType);
  runner.Boot(0);
  const int saves = store().saves;
  ASSERT_TRUE(runner.Tap("_ContinueButton"));
  // Stops the test unless exactly one advert was recorded, since the order lists are indexed
  // below.
  ASSERT_EQ(runner.adverts().interstitials, 1);
  ASSERT_EQ(runner.haptics().played.size(), 1u);
  EXPECT_LT(runner.adverts().interstitialOrder[0], runner.haptics().order[0]);
  EXPECT_EQ(Clicks(), 1);
  // Compared with the count taken after Boot, so saves made while the menu opened are not credited
  // to Continue.
  EXPECT_GT(store().saves, saves) << "Continue saves before it leaves";
  runner.Seconds(0.45f);
  EXPECT_EQ(scene(), 0);
  runner.Seconds(0.1f);
  EXPECT_EQ(scene(), GetParam().expectedScene);
}

INSTANTIATE_TEST_SUITE_P(CameraModes, Continue,
                         ::testing::Values(ContinueCase{1, 5}, ContinueCase{3, 4},
                                           // Neither mode: the menu stays, faded.
                                           ContinueCase{0, 0}, ContinueCase{2, 0}));

TEST_F(MainMenu, ThePanelsOpenAndCloseWithAClickEach) {
  runner.Boot(0);
  EXPECT_FALSE(Active("AboutPanel"));
  ASSERT_TRUE(runner.Tap("About"));
  EXPECT_TRUE(Active("AboutPanel"));
  EXPECT_TRUE(Active("About_Version"));
  EXPECT_NE(Part<platform::Text>("About_Version").text.find(build_settings::kVersion),
            std::string::npos);
  // Tap reports false when the button cannot be reached, here because the About panel lies over
  // it. A press that got through would wipe the store.
  EXPECT_FALSE(runner.Tap("NewGame")) << "the open panel covers the menu";
  ASSERT_TRUE(runner.Tap("About_Close"));
  EXPECT_FALSE(Active("AboutPanel"));

  // The More Games button is hidden while in review; the remote configuration shows it.
  EXPECT_FALSE(Active("MoreGame"));
  // Switches the button on by hand, in place of the remote configuration.
  runner.Get("MoreGame").SetActive(true);
  ASSERT_TRUE(runner.Tap("MoreGame"));
  EXPECT_TRUE(Active("MoreGamesPanel"));
  for (const char* name : {"App1", "App2", "App3", "App1_Name", "App3_Card"})
    EXPECT_TRUE(Active(name)) << name;
  ASSERT_TRUE(runner.Tap("MoreGames_Close"));
  EXPECT_FALSE(Active("MoreGamesPanel"));
  // Opening and closing the two panels makes four clicks. The covered press on NewGame adds none.
  EXPECT_EQ(Clicks(), 4);
  EXPECT_EQ(runner.haptics().Count(platform::HapticType::Selection), 4);
  EXPECT_EQ(runner.adverts().interstitials, 0);
}

TEST_F(MainMenu, StartsInItsInReviewPresentation) {
  runner.Boot(0);
  EXPECT_FALSE(Active("MoreGame"));
  // Active gives false for these, and the loop below uses FindAny to tell a hidden object from a
  // missing one.
  EXPECT_FALSE(Active("R2"));
  EXPECT_FALSE(Active("FeaturedGame"));
  EXPECT_TRUE(Active("RateUs"));
  // Where the remote configuration attaches, and the featured slot it fills.
  for (const char* name : {"RemoteConfig", "Featured_App", "Featured_App_Name", "Featured_Comment"})
    EXPECT_NE(runner.FindAny(name), nullptr) << name;
}

TEST_F(MainMenu, ThePageTheStoreAndTheShareSheetAreHandedToTheSystem) {
  runner.Boot(0);
  ASSERT_TRUE(runner.Tap("PP"));
  ASSERT_TRUE(runner.Tap("RateUs"));
  // Both requests land in one list in the order of the presses, so the page comes first and the
  // store second.
  ASSERT_EQ(runner.system().opened.size(), 2u);
  EXPECT_EQ(runner.system().opened[0], build_settings::kWebPage);
  EXPECT_EQ(runner.system().opened[1],
            std::string("market://details?id=") + build_settings::kStorePackage);
  EXPECT_EQ(Clicks(), 2);

  ASSERT_TRUE(runner.Tap("Share"));
  ASSERT_EQ(runner.system().shares.size(), 1u);
  EXPECT_EQ(runner.system().shares[0].first, "Vexmoor");
  EXPECT_EQ(runner.system().shares[0].second,
            std::string("Hey, try to escape from the Dozara at the Carnival!,\n") +
                build_settings::kShareStoreLink);
  EXPECT_EQ(Clicks(), 2) << "sharing gives no click";
  // The two presses before it account for both haptics, so sharing is neither heard nor felt.
  EXPECT_EQ(runner.haptics().played.size(), 2u);
}

TEST_F(MainMenu, TheErrorNoticeShowsForAMomentWithoutAClick) {
  runner.Boot(0);
  EXPECT_FALSE(Active("Error_Notice"));
  // Called directly, since the notice is a message from the game and not the answer to a press.
  One<frontend::MainMenuManager>().ShowError();
  runner.Frames(1);
  EXPECT_TRUE(Active("Error_Notice"));
  // The animator sits on "Error", while the object that appears and disappears is "Error_Notice".
  EXPECT_EQ(Part<platform::Animator>("Error").TriggerCount("go"), 1);
  EXPECT_EQ(Clicks(), 0);
  EXPECT_TRUE(runner.haptics().played.empty());
  runner.Seconds(3.0f);
  EXPECT_FALSE(Active("Error_Notice"));
}

TEST_F(MainMenu, TheAboutPanelsStoryButtonTellsTheStory) {
  // The menu offers the story button only when the intro scene can be loaded, so this is settled
  // before the button is tapped.
  ASSERT_TRUE(runner.engine().scenes().IsRegistered(6));
  runner.Boot(0);
  ASSERT_TRUE(runner.Tap("About"));
  ASSERT_TRUE(runner.Tap("Story"));
  // One click for opening the panel and one for the story button.
  EXPECT_EQ(Clicks(), 2);
  EXPECT_EQ(Part<platform::Animator>("FadePanel").TriggerCount("go"), 1);
  runner.Seconds(0.45f);
  EXPECT_EQ(scene(), 0);
  runner.Seconds(0.1f);
  EXPECT_EQ(scene(), 6);
}

TEST(MenuWithoutIntro, HidesTheStoryButton) {
  FreshProcess();
  // Builds its own runner instead of using FrontSession, so that it can register the front-end
  // scenes alone and leave the story's scene out.
  app::Runner runner(app::Runner::FixtureOptions());
  scenes::front::RegisterFrontEnd(runner.engine().scenes());
  runner.Boot(0);
  ASSERT_EQ(runner.scene().buildIndex(), 0);
  platform::GameObject* story = runner.FindAny("Story");
  ASSERT_NE(story, nullptr);
  // Asks for the button's own flag. The About panel is closed here, so activeInHierarchy would be
  // false even for a button that was left on.
  EXPECT_FALSE(story->activeSelf());
  FreshProcess();
}

}  // namespace
}  // namespace front_test
