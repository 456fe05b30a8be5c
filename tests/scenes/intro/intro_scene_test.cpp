/*
 * Boots the intro scene and checks its captions, its timing, the officer's walk and the skip
 * button against simulated time. The fixture boots a fresh runner for each test, so the tests
 * share no scene state. The timing test derives the expected moments from the caption lengths and
 * then steps one frame at a time, noting when each event first shows. References to components are
 * taken from the intro scene and may be used only while that scene is active.
 */
#include "scenes/intro/intro_builder.h"

#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "intro/entry_zone.h"
#include "intro/intro_cop.h"
#include "intro/type_writer.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

using scenes::intro::kAfterIntro;
using scenes::intro::kIntroIndex;

struct IntroScene : ::testing::Test {
  app::Runner r;
  void SetUp() override {
    // The intro hands over to the camera-mode screen; a stand-in serves where it is not built.
    if (!r.engine().scenes().IsRegistered(kAfterIntro))
      r.engine().scenes().Register(kAfterIntro, "CameraModeStandIn", [](platform::Scene&) {});
    // Booting comes after the registration, so the intro has a scene to load when it ends or is
    // skipped.
    r.Boot(kIntroIndex);
  }
  int Scene() { return r.engine().scenes().activeScene()->buildIndex(); }
  double Now() { return r.engine().time().time(); }
};

TEST_F(IntroScene, EveryCaptionEndsWithASpaceSoItsWordsShowWhole) {
  for (const char* name : {"Captions", "PlaceCaption"}) {
    auto& object = r.Get(name);
    // Each kind of typewriter is optional on an object, so the loop checks whichever ones the two
    // caption objects carry.
    if (auto* first = object.GetComponent<intro::TypeWriter>()) {
      EXPECT_EQ(first->fullText.back(), ' ');
    }
    if (auto* second = object.GetComponent<intro::SecondTypeWriter>()) {
      EXPECT_EQ(second->fullText.back(), ' ');
    }
    if (auto* third = object.GetComponent<intro::ThirdTypeWriter>()) {
      EXPECT_EQ(third->fullText.back(), ' ');
    }
  }
}

TEST_F(IntroScene, TheTimelineKeepsItsSeconds) {
  auto& first = *r.Get("Captions").GetComponent<intro::TypeWriter>();
  auto& second = *r.Get("Captions").GetComponent<intro::SecondTypeWriter>();
  auto& cop = *r.scene().FindComponent<intro::IntroCop>();
  const double l1 = double(first.fullText.size()), l2 = double(second.fullText.size());
  const double start = Now() - app::Runner::kFrame;  // the boot ran the scene's first frame
  // Typing takes 0.1 s per character, with fixed pauses around it. With captions of 50 and 30
  // characters the text would switch at 2 + 5 + 2 = 9 s, the walk start at 9 + 3 + 1 = 13 s, the
  // fade at 16 s and the next scene load at 18 s. Changing a caption therefore moves the expected
  // times along with it.
  const double switchAt = 2 + 0.1 * l1 + 2;
  const double walkAt = switchAt + 0.1 * l2 + 1;
  const double fadeAt = walkAt + 3;
  const double loadAt = fadeAt + 2;

  // -1 stands for "not seen yet"; an event that never comes keeps it and fails its comparison
  // below.
  double switched = -1, walked = -1, faded = -1, loaded = -1;
  // Runs until the next scene is loaded, or gives up two seconds after that was due.
  for (int frame = 0; frame < int((loadAt + 2) * 60) && loaded < 0; ++frame) {
    r.Frames(1);
    const double t = Now() - start;
    if (switched < 0 && r.Find("NextText") && !r.Find("FirstText")) switched = t;
    // The scene is checked before `cop` is read, because the officer belongs to the intro and the
    // reference must not be used once the next scene has replaced it.
    if (walked < 0 && Scene() == kIntroIndex && cop.letsgo) walked = t;
    if (faded < 0 && Scene() == kIntroIndex && r.Find("FadePanel")) faded = t;
    if (loaded < 0 && Scene() == kAfterIntro) loaded = t;
  }
  const double slack = 3 * app::Runner::kFrame;
  EXPECT_NEAR(switched, switchAt, slack);
  EXPECT_NEAR(walked, walkAt, slack);
  EXPECT_NEAR(faded, fadeAt, slack);
  EXPECT_NEAR(loaded, loadAt, slack);
}

TEST_F(IntroScene, ThePlaceCaptionTypesOnceAndIsGoneBeforeTheFade) {
  auto& zone = *r.scene().FindComponent<intro::EntryZone>();
  r.Seconds(0.5f);
  EXPECT_TRUE(zone.fired);
  EXPECT_TRUE(r.Find("PlaceText"));
  int shownAgain = 0;
  bool hidden = false;
  // The officer stands in the zone for a long while before he walks; it never starts again.
  for (int frame = 0; frame < 14 * 60; ++frame) {
    r.Frames(1);
    const bool shown = r.Find("PlaceText") != nullptr;
    // `hidden` stays set once the caption has gone, so any later frame that shows the caption
    // counts as a second start.
    if (!shown) hidden = true;
    if (hidden && shown) ++shownAgain;
    if (r.Find("FadePanel")) break;
  }
  EXPECT_TRUE(hidden);
  EXPECT_EQ(shownAgain, 0);
}

TEST_F(IntroScene, TheOfficerWalksToTheGateOnceLetGo) {
  auto& cop = *r.scene().FindComponent<intro::IntroCop>();
  const platform::Vec3 start = cop.transform()->position();
  r.Seconds(5);
  // He must still be standing after five seconds: the timeline's fixed pauses alone add up to 2 +
  // 2 + 1 = 5 s, and typing the captions comes on top. The test then sets the flag itself instead
  // of waiting for the timeline.
  EXPECT_NEAR(platform::Distance(cop.transform()->position(), start), 0, 0.01f);
  cop.letsgo = true;
  r.Seconds(3);
  EXPECT_GT(cop.transform()->position().z, start.z + 2);
}

TEST_F(IntroScene, SkipGoesToTheCameraModeScreenAtOnce) {
  r.Seconds(1);
  ASSERT_TRUE(r.Tap("Skip"));
  EXPECT_EQ(Scene(), kAfterIntro);
}

}  // namespace
