/*
 * Drives the featured card on the pause panel through real frames, with its picture coming from a
 * local HTTP server. The tests fill the process-wide Show fields first and then boot the level,
 * whose card downloads the picture, takes its texts and turns a tap into a store link. The last
 * tests cover the way out to the colour screen: the scene load, the advert and the lifting of the
 * pause.
 */
#include "remote/play_next_game.h"

#include <gtest/gtest.h>

#include "build_settings.h"
#include "engine/headless/headless_services.h"
#include "platform/render.h"
#include "scenes/level/level_layout.h"
#include "tests/remote/remote_fixture.h"

namespace {

using remote::Show;
using remote_testing::RemoteFixture;

// A paused level in small: the pause panel, open, with the featured card on it.
struct FeaturedCard : RemoteFixture {
  // Both pointers are filled by the scene builder below, so they stay null until the level has
  // been booted.
  remote::PlayNextGame* panel = nullptr;
  platform::GameObject* pausePanel = nullptr;

  // Runs from SetUp. The base registers the menu and the colour screen, and this adds the small
  // level beside them. Registering only stores the builder, which leaves a test free to call
  // Configure or change the served picture before Boot.
  void MakeRunner(app::Runner::Options options) override {
    RemoteFixture::MakeRunner(options);
    runner->engine().scenes().Register(
        remote_testing::kLevelIndex, "level", [this](platform::Scene& s) {
          platform::GameObject* canvas = scenes::MakeCanvas(s, "PanelCanvas", 20);
          pausePanel = scenes::MakePanel(s, "PausePanel", canvas, {0, 0, 0, 0.75f});
          panel =
              scenes::remote::BuildPauseFeaturedCard(s, pausePanel, scenes::level::ui::kPauseCardX);
        });
  }
  // Writes static fields shared by the whole process; the fixture resets them before and after
  // each test, so nothing set here reaches the next one.
  void Configure(bool inReview) {
    Show::In_Review = inReview;
    Show::app1_name = "App One";
    Show::app1_image_link = Picture("one.png");
    Show::app1_id = "1234567";
    Show::Featured_comment = "Play it next";
  }
  platform::GameObject& Card() { return runner->Get("FeaturedGame"); }
  platform::Image* Picture1() {
    return runner->Get("FeaturedGame_App").GetComponent<platform::Image>();
  }
  std::string TextOf(const char* name) {
    return runner->Get(name).GetComponent<platform::Text>()->text;
  }
};

TEST_F(FeaturedCard, OutOfReviewTheCardShowsAtOnceAndFillsWhenThePictureArrives) {
  testing_support::Answer slow;
  slow.body = testing_support::MakePng(30, 20);
  // The delay holds the picture back long enough for the checks right after Boot to see the card
  // without it.
  slow.stall = std::chrono::milliseconds(300);
  server.Serve("/one.png", slow);
  Configure(false);
  runner->Boot(remote_testing::kLevelIndex);
  EXPECT_TRUE(Card().activeSelf());  // while its picture is still loading
  EXPECT_EQ(Picture1()->sprite, nullptr);
  EXPECT_NE(TextOf("FeaturedGame_App_Name"), "App One") << "named only once its picture is in";
  ASSERT_TRUE(testing_support::FramesUntil(*runner, [&] { return Picture1()->sprite != nullptr; }));
  EXPECT_EQ(Picture1()->sprite->texture->width, 30);
  // The sprite spans the full 30 by 20 picture, with its pivot at the horizontal middle.
  EXPECT_EQ(Picture1()->sprite->rect.width, 30);
  EXPECT_EQ(Picture1()->sprite->rect.height, 20);
  EXPECT_EQ(Picture1()->sprite->pivot.x, 0.5f);
  EXPECT_EQ(TextOf("FeaturedGame_App_Name"), "App One");
  EXPECT_EQ(TextOf("FeaturedGame_Comment"), "Play it next");
  ASSERT_TRUE(runner->Tap("FeaturedGame_App"));
  EXPECT_EQ(runner->system().opened,
            std::vector<std::string>{std::string(build_settings::kIosStorePrefix) + "1234567"});
}

TEST_F(FeaturedCard, InReviewTheCardStaysHiddenButItsPictureStillDownloads) {
  server.Serve("/one.png", testing_support::MakePng(8, 8), "image/png");
  Configure(true);
  runner->Boot(remote_testing::kLevelIndex);
  // The sprite is set on an image whose card is inactive, so the download must not depend on the
  // card being shown.
  ASSERT_TRUE(testing_support::FramesUntil(*runner, [&] { return Picture1()->sprite != nullptr; }));
  EXPECT_FALSE(Card().activeSelf());
  EXPECT_EQ(server.Hits("/one.png"), 1);
  EXPECT_EQ(TextOf("FeaturedGame_App_Name"), "App One");
}

TEST_F(FeaturedCard, ATapBeforeAnyDocumentOpensThePrefixAloneAndTheFailureIsLogged) {
  // First launch, the menu's fetch not done yet: in review, no address.
  runner->Boot(remote_testing::kLevelIndex);
  // Gives the attempt with the empty address time to fail and reach the log.
  runner->Frames(2);
  EXPECT_FALSE(Card().activeSelf());
  EXPECT_TRUE(runner->log().Contains("not an http or https address: \"\""));
  // In review the card is hidden, so the test shows it by hand to have something to tap.
  Card().SetActive(true);
  ASSERT_TRUE(runner->Tap("FeaturedGame_App"));
  // With an empty identifier nothing follows the prefix, and the link is still opened.
  EXPECT_EQ(runner->system().opened, std::vector<std::string>{build_settings::kIosStorePrefix});
}

TEST_F(FeaturedCard, TheIdentifierIsPercentEncodedInTheIosLink) {
  server.Serve("/one.png", testing_support::MakePng(8, 8), "image/png");
  Configure(false);
  // These characters would start a query or a new path segment if left raw. The digits stand, and
  // "?", "=" and "/" become %3F, %3D and %2F.
  Show::app1_id = "12?x=/y";
  runner->Boot(remote_testing::kLevelIndex);
  ASSERT_TRUE(testing_support::FramesUntil(*runner, [&] { return Picture1()->sprite != nullptr; }));
  ASSERT_TRUE(runner->Tap("FeaturedGame_App"));
  EXPECT_EQ(
      runner->system().opened,
      std::vector<std::string>{std::string(build_settings::kIosStorePrefix) + "12%3Fx%3D%2Fy"});
}

TEST_F(FeaturedCard, ChangeColoursLoadsTheColourScreenThenAsksForAnAdvertAndUnfreezesTime) {
  Configure(false);
  runner->Boot(remote_testing::kLevelIndex);
  // Paused, as the level's pause button leaves it.
  runner->engine().time().timeScale = 0;
  // Time and sound are both stopped by hand first; otherwise the checks below would pass even if
  // the button restored neither.
  runner->audio().SetPaused(true);
  ASSERT_TRUE(runner->Tap("FeaturedGame_ChangeColours"));
  EXPECT_EQ(runner->scene().buildIndex(), remote_testing::kColourIndex);
  EXPECT_EQ(runner->adverts().interstitials, 1);
  EXPECT_EQ(runner->engine().time().timeScale, 1.0f);
  EXPECT_FALSE(runner->audio().paused());
  // This button gives no vibration.
  EXPECT_TRUE(runner->haptics().played.empty());
}

// The advert comes after the load was asked for, in the same frame: a button's handler runs
// inside a frame, so the load is still pending when the advert is asked for.
TEST(ChangeColours, AsksForTheLoadFirstThenTheAdvertInTheSameFrame) {
  struct Adverts : engine::headless::HeadlessAdverts {
    platform::Engine* engine = nullptr;
    std::vector<std::optional<int>> pendingAtAdvert;
    // Notes which load is pending at the moment of the call, then lets the base class do its usual
    // work.
    void ShowInterstitial() override {
      pendingAtAdvert.push_back(engine->scenes().pendingLoad());
      HeadlessAdverts::ShowInterstitial();
    }
  };
  struct Presser : platform::Behaviour<Presser> {
    remote::PlayNextGame* panel = nullptr;
    void Update() override {
      // The pointer is cleared before the call, so the handler runs once even if Update comes
      // round again.
      if (panel) std::exchange(panel, nullptr)->DodovazarUrovuzira();
    }
  };
  // The services are declared before the engine, which is given their addresses, so they are
  // destroyed after it.
  engine::headless::MemoryPrefStore prefs;
  Adverts adverts;
  engine::headless::HeadlessHaptics haptics;
  engine::headless::HeadlessSystem system;
  engine::headless::HeadlessAudio audio;
  platform::Engine engine({&prefs, &adverts, &haptics, &system, &audio});
  // Can only be set now: the engine needs the adverts to be built, and the adverts need the engine
  // to look at its pending load.
  adverts.engine = &engine;
  engine.scenes().Register(3, "colours", [](platform::Scene& s) { s.CreateGameObject("c"); });
  engine.scenes().Register(4, "level", [](platform::Scene& s) {
    platform::GameObject* g = s.CreateGameObject("card");
    s.CreateGameObject("presser")->AddComponent<Presser>()->panel =
        g->AddComponent<remote::PlayNextGame>();
  });
  engine.scenes().LoadScene(4);
  engine.Frame(1.0f / 60);
  // One entry holding 3 proves both points: a single advert was asked for, and the load of scene 3
  // was already waiting. Had the advert come first, the entry would be empty.
  EXPECT_EQ(adverts.pendingAtAdvert, (std::vector<std::optional<int>>{3}));
  EXPECT_EQ(engine.scenes().activeScene()->buildIndex(), 3);  // at the end of that frame
}

// The real level: the card sits on the pause panel, and leaving through it lifts the pause.
TEST(PausePanel, CarriesTheFeaturedCardAndItsWayToTheColourScreen) {
  // There is no fixture here, so the shared fields are reset by hand at both ends of the test.
  remote_testing::Statics::Reset();
  testing_support::TestHttpServer server;
  server.Serve("/one.png", testing_support::MakePng(12, 12), "image/png");
  Show::In_Review = false;
  Show::app1_name = "App One";
  Show::app1_image_link = server.Url("/one.png");
  app::Runner::Options options;
  options.network = true;
  app::Runner runner(options);
  if (!runner.engine().scenes().IsRegistered(remote_testing::kColourIndex))
    runner.engine().scenes().Register(remote_testing::kColourIndex, "colours",
                                      [](platform::Scene& s) { s.CreateGameObject("Colours"); });
  runner.Boot(remote_testing::kLevelIndex);
  // Get reaches the picture although the panel is closed, whereas Find below returns null for the
  // hidden card.
  auto* picture = runner.Get("FeaturedGame_App").GetComponent<platform::Image>();
  ASSERT_TRUE(testing_support::FramesUntil(runner, [&] { return picture->sprite != nullptr; }));
  EXPECT_EQ(runner.Find("FeaturedGame"), nullptr);  // the pause panel is closed

  ASSERT_TRUE(runner.Tap("PauseButton"));
  // Confirms that the pause really took hold, so the later check for a time scale of 1 shows a
  // change.
  ASSERT_EQ(runner.engine().time().timeScale, 0.0f);
  ASSERT_NE(runner.Find("FeaturedGame"), nullptr);
  EXPECT_EQ(runner.Get("FeaturedGame_App_Name").GetComponent<platform::Text>()->text, "App One");
  EXPECT_EQ(runner.Get("FeaturedGame_ChangeColours_Label").GetComponent<platform::Text>()->text,
            "Change colours");
  // Counted as a difference, so adverts shown earlier in the level do not disturb the check.
  const int adverts = runner.adverts().interstitials;
  ASSERT_TRUE(runner.Tap("FeaturedGame_ChangeColours"));
  EXPECT_EQ(runner.scene().buildIndex(), remote_testing::kColourIndex);
  EXPECT_EQ(runner.adverts().interstitials, adverts + 1);
  EXPECT_EQ(runner.engine().time().timeScale, 1.0f);
  EXPECT_FALSE(runner.audio().paused());
  remote_testing::Statics::Reset();
}

}  // namespace
