// The menu music: one object that survives every scene load, started once, and stopped only by
// the level.
#include <gtest/gtest.h>

#include "frontend/music_manager.h"
#include "platform/audio.h"
#include "tests/support/front_session.h"

namespace front_test {
namespace {

class Music : public ::testing::Test, public FrontSession {
 protected:
  // Counts by object name, so a second music object of the same name would raise the number too.
  int MusicStarts() { return runner.audio().PlayCount("Bg_Music"); }
};

TEST_F(Music, TheFirstMenuStartsALoopingTuneThatOutlivesTheMenu) {
  runner.Boot(0);
  auto objects = AllNamed("Bg_Music");
  ASSERT_EQ(objects.size(), 1u);
  auto* source = objects[0]->GetComponent<platform::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->loop);
  ASSERT_NE(source->clip, nullptr);
  // Bounds the length of the loop: long enough not to tire, short enough to keep in memory.
  EXPECT_GE(source->clip->length(), 20.0f);
  EXPECT_LE(source->clip->length(), 40.0f);
  EXPECT_EQ(MusicStarts(), 1);
  // The shared instance must be the component on this one object, as later menus are measured
  // against it.
  EXPECT_EQ(frontend::MusicManager::_instance.get(),
            objects[0]->GetComponent<frontend::MusicManager>());

  // The set-up screens leave it alone.
  TapAndWait("NewGame");
  ASSERT_EQ(scene(), 1);
  // The pointer dates from before the scene change, so using it here relies on the object having
  // survived the load.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(AllNamed("Bg_Music").size(), 1u);
}

TEST_F(Music, BackInTheMenuAfterALevelTheFirstObjectStaysStoppedAndTheNewcomerNeverSounds) {
  prefs().SetInt("StartedGame", 1);
  prefs().SetInt("CameraType", 3);
  runner.Boot(0);
  platform::GameObject* first = AllNamed("Bg_Music").at(0);
  // The handle turns false if the object is destroyed, so it is tested after the load and before
  // the raw pointer is used again.
  platform::Handle<platform::GameObject> kept(first);
  TapAndWait("_ContinueButton");
  ASSERT_EQ(scene(), 4);
  ASSERT_TRUE(kept);
  EXPECT_FALSE(first->GetComponent<platform::AudioSource>()->isPlaying()) << "the level stops it";

  ASSERT_TRUE(runner.Tap("PauseButton"));
  ASSERT_TRUE(runner.Tap("MainMenu"));
  runner.Frames(1);
  ASSERT_EQ(scene(), 0);
  // Gives the returning menu's own music object time to be removed before the survivors are
  // counted.
  runner.Frames(2);
  auto objects = AllNamed("Bg_Music");
  ASSERT_EQ(objects.size(), 1u);
  // One object is not enough: it must be the old one, still stopped, and not a newcomer that took
  // its place.
  EXPECT_EQ(objects[0], first);
  EXPECT_FALSE(first->GetComponent<platform::AudioSource>()->isPlaying());
  EXPECT_EQ(MusicStarts(), 1) << "the newcomer never played";

  // However often the menu comes back.
  runner.Boot(0);
  // Repeated loads must not add objects or restart the tune, so the count of starts stays at 1.
  runner.Boot(0);
  EXPECT_EQ(AllNamed("Bg_Music").size(), 1u);
  EXPECT_EQ(AllNamed("Bg_Music")[0], first);
  EXPECT_EQ(MusicStarts(), 1);
}

}  // namespace
}  // namespace front_test
