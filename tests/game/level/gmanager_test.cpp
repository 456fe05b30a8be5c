/*
 * Plays a booted level through its start, the first chaser's arrival, pausing, running out of time
 * and the ways back to the menu. Each test has its own LevelSession, seeds preferences before the
 * boot where the level must find them, then steps time and taps buttons, and reads back the scene,
 * time scale, sound, adverts and store. Advert, click and haptic counts add up over a test, so the
 * expected numbers are totals.
 */
#include "game/level/gmanager.h"

#include <gtest/gtest.h>

#include "kit/camera_controller.h"
#include "kit/walker_controller.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "tests/support/level_session.h"

namespace {

using game::InventoryManager;
using level_test::LevelSession;

std::string LifesShown(LevelSession& s) {
  return s.Part<platform::Text>("Lifes_Text").text;
}

TEST(LevelStart, LivesShowFiveOnAnEmptyStoreAndWhatIsStoredOtherwise) {
  // Here -1 stands for an empty store: nothing is written beforehand, the label reads x5 and the
  // level itself stores 5. A stored 3 is shown as x3 and stays 3.
  for (auto [stored, shown] : {std::pair{-1, "x5"}, std::pair{3, "x3"}, std::pair{1, "x1"}}) {
    LevelSession s;
    if (stored >= 0) s.runner.prefs().SetInt("Lifes", stored);
    s.Boot();
    EXPECT_EQ(LifesShown(s), shown);
    EXPECT_EQ(s.store().GetInt("Lifes"), stored >= 0 ? stored : 5);
  }
}

TEST(LevelStart, MarksTheLevelAsEnteredAndSaves) {
  LevelSession s;
  s.Boot(scenes::level::kThirdPersonIndex);
  EXPECT_EQ(s.store().GetInt("StartedGame"), 1);
  EXPECT_EQ(s.store().saves, 2);  // "StartedGame", then the first "Lifes"
}

TEST(LevelStart, StopsTheMenuMusic) {
  LevelSession s;
  // The menu's own music object, which survives the load into the level.
  s.Boot(0);
  platform::GameObject* music = s.runner.Find("Bg_Music");
  ASSERT_NE(music, nullptr);
  auto* source = music->GetComponent<platform::AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(source->isPlaying());

  s.Boot();
  EXPECT_FALSE(source->isPlaying());
  // The same object is still there, so the music was stopped and not destroyed.
  EXPECT_EQ(s.runner.Find("Bg_Music"), music);
}

struct ManagerTest : ::testing::Test {
  LevelSession s;
  void Boot(bool timer) {
    // Written before the boot; without it the countdown stays off, as a later test relies on.
    if (timer) s.runner.prefs().SetInt("Timer", 1);
    s.Boot();
  }
};

TEST_F(ManagerTest, TheFirstChaserArrivesAfterThirtySecondsAndItsAnnouncementGoesAfterFour) {
  Boot(false);
  s.runner.Seconds(29.5f);
  EXPECT_FALSE(s.Active("Dozara"));
  // This brings play to 30.5 seconds. The chaser comes at about 30, so its text is still up at
  // 33.5 and gone by 34.5.
  s.runner.Seconds(1);
  EXPECT_TRUE(s.Active("Dozara"));
  EXPECT_TRUE(s.Active("Dozara_UI_text"));
  s.runner.Seconds(3);
  EXPECT_TRUE(s.Active("Dozara_UI_text"));
  s.runner.Seconds(1);
  EXPECT_FALSE(s.Active("Dozara_UI_text"));
  EXPECT_TRUE(s.Active("Dozara"));
}

TEST_F(ManagerTest, PausingAtTwentySecondsStillBringsTheChaserAfterThirtySecondsOfPlay) {
  Boot(false);
  s.runner.Seconds(20);
  ASSERT_TRUE(s.runner.Tap("PauseButton"));
  EXPECT_TRUE(s.Active("PausePanel"));
  EXPECT_EQ(s.runner.engine().time().timeScale, 0.0f);
  EXPECT_TRUE(s.runner.audio().paused());
  EXPECT_EQ(s.runner.adverts().interstitials, 1);
  EXPECT_EQ(s.runner.haptics().Count(platform::HapticType::Selection), 1);
  EXPECT_EQ(s.runner.audio().PlayCount("clic"), 1);
  auto* camera = s.Get("CameraRig").GetComponent<kit::CameraController>();
  EXPECT_FALSE(camera->enabled());

  s.runner.Seconds(120);
  EXPECT_FALSE(s.Active("Dozara"));
  ASSERT_TRUE(s.runner.Tap("Resume"));
  EXPECT_FALSE(s.Active("PausePanel"));
  EXPECT_EQ(s.runner.engine().time().timeScale, 1.0f);
  EXPECT_FALSE(s.runner.audio().paused());
  EXPECT_EQ(s.runner.haptics().Count(platform::HapticType::Selection), 2);
  EXPECT_TRUE(camera->enabled());

  // Only unpaused time counts towards the arrival: 20 + 9.5 gives 29.5 and no chaser, one second
  // more gives 30.5 and it is there, whatever the 120 paused seconds were.
  s.runner.Seconds(9.5f);
  EXPECT_FALSE(s.Active("Dozara"));
  s.runner.Seconds(1);
  EXPECT_TRUE(s.Active("Dozara"));
}

TEST_F(ManagerTest, NoChaserArrivesOnceTheLevelHasEnded) {
  Boot(false);
  s.runner.Seconds(10);
  InventoryManager::gameover_dozara = true;
  // Takes play to 40 seconds, past the arrival time, so the flag set at 10 has to hold back a
  // chaser that was already due to come.
  s.runner.Seconds(30);
  EXPECT_FALSE(s.Active("Dozara"));
  EXPECT_FALSE(s.Active("Dozara_UI_text"));
}

TEST_F(ManagerTest, RunningOutOfTimeEndsTheLevelOnce) {
  Boot(true);
  s.One<game::Timer>().timeRemaining = 0.01f;
  s.runner.Frames(3);

  EXPECT_TRUE(s.Active("TimeGameOverPanel"));
  EXPECT_TRUE(InventoryManager::gameover_dozara);
  EXPECT_TRUE(InventoryManager::gameover_vudi);
  auto* walker = s.Get("Player").GetComponent<kit::WalkerController>();
  EXPECT_EQ(walker->movementSpeed, 0.0f);
  EXPECT_EQ(walker->jumpSpeed, 0.0f);
  for (const char* chaser : {"Dozara", "Vudi"})
    for (auto* source : s.Get(chaser).GetComponents<platform::AudioSource>())
      EXPECT_FALSE(source->enabled()) << chaser;
  EXPECT_EQ(s.runner.adverts().interstitials, 1);
  // Remembered so that five more seconds can show the ending is not repeated: neither a second
  // advert nor a new stored key may appear.
  const size_t keys = s.store().size();

  s.runner.Seconds(5);
  EXPECT_EQ(s.runner.adverts().interstitials, 1);
  EXPECT_EQ(s.store().size(), keys);
  EXPECT_TRUE(s.Active("TimeGameOver_MainMenu"));
}

TEST_F(ManagerTest, WithTheCountdownOffTimeNeverRunsOut) {
  Boot(false);
  s.One<game::Timer>().timeRemaining = 0;
  s.runner.Seconds(2);
  EXPECT_FALSE(s.Active("TimeGameOverPanel"));
  EXPECT_FALSE(InventoryManager::gameover_vudi);
  EXPECT_EQ(s.runner.adverts().interstitials, 0);
}

TEST_F(ManagerTest, MainMenuFromThePauseKeepsTheSavedGame) {
  Boot(true);
  s.runner.prefs().SetFloat("red_key_x", 4.5f);
  ASSERT_TRUE(s.runner.Tap("PauseButton"));
  ASSERT_TRUE(s.runner.Tap("MainMenu"));

  EXPECT_EQ(s.runner.scene().buildIndex(), 0);
  EXPECT_EQ(s.runner.engine().time().timeScale, 1.0f);
  EXPECT_FALSE(s.runner.audio().paused());
  // One advert from the pause button and one from the menu button.
  EXPECT_EQ(s.runner.adverts().interstitials, 2);
  EXPECT_EQ(s.runner.audio().PlayCount("clic"), 2);
  EXPECT_EQ(s.store().GetInt("StartedGame"), 1);
  EXPECT_EQ(s.store().GetInt("Lifes"), 5);
  EXPECT_EQ(s.store().GetFloat("red_key_x"), 4.5f);
}

TEST_F(ManagerTest, GameOverMainMenuWipesTheStore) {
  Boot(false);
  s.runner.prefs().SetInt("Opened_Red_Lock", 1);
  s.Get("GameOverPanel").SetActive(true);  // as the last catch shows it
  const int saves = s.store().saves;
  ASSERT_TRUE(s.runner.Tap("GameOver_MainMenu"));

  // Unlike the pause menu's way out, this one removes everything, StartedGame and Lifes included,
  // and does so with a single save.
  EXPECT_EQ(s.store().size(), 0u);
  EXPECT_EQ(s.store().saves, saves + 1);
  EXPECT_EQ(s.runner.haptics().Count(platform::HapticType::Selection), 1);
  EXPECT_EQ(s.runner.scene().buildIndex(), 0);
}

}  // namespace
