// The real main menu (build index 0) against a configuration server on 127.0.0.1: the review
// switch moves the menu's own buttons, the More Games panel fills with the three apps, the
// featured slot with app 1, and the cards' taps open the apps' store pages.
#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "remote/apps_images.h"
#include "remote/config_server.h"
#include "remote/show.h"
#include "tests/remote/remote_fixture.h"

namespace {

using remote_testing::Join;
using remote_testing::Statics;

// Runs the app's own menu scene, where RemoteFixture would put a menu built by the test under the
// same index.
struct RealMenu : ::testing::Test {
  testing_support::TestHttpServer server;
  std::unique_ptr<app::Runner> runner;
  void SetUp() override {
    Statics::Reset();
    // The runner is made but not booted, so a test can still serve its documents, or call Launch
    // again with another server, before anything is fetched.
    Launch(server.Origin());
  }
  void TearDown() override {
    // The runner goes first, so no menu is left to write the static fields once they have been
    // reset.
    runner.reset();
    Statics::Reset();
  }
  void Launch(const std::string& configServer) {
    app::Runner::Options options;
    options.network = true;
    options.launch.configServer = configServer;
    runner = std::make_unique<app::Runner>(options);
  }
  platform::Image* Picture(const char* name) {
    return runner->Get(name).GetComponent<platform::Image>();
  }
  std::string Text(const char* name) {
    return runner->Get(name).GetComponent<platform::Text>()->text;
  }
};

TEST_F(RealMenu, AFullDocumentOpensTheMenuAndFillsItsPromotion) {
  for (const char* p : {"/one.png", "/two.png", "/three.png"})
    server.Serve(p, testing_support::MakePng(24, 24), "image/png");
  // Twelve lines in the order Show reads them: the review switch, three lines for each app, the
  // featured switch and the comment. The first "1" takes the menu out of review, the second shows
  // the featured slot.
  server.Serve(remote::kConfigPath,
               Join({"1", "App One", server.Url("/one.png"), "com.example.one", "App Two",
                     server.Url("/two.png"), "com.example.two", "App Three",
                     server.Url("/three.png"), "com.example.three", "1", "Fresh from the fair"},
                    "\r\n"));
  runner->Boot(0);
  EXPECT_NE(runner->Get("RemoteConfig").GetComponent<remote::Show>(), nullptr);
  EXPECT_NE(runner->Get("RemoteConfig").GetComponent<remote::Apps_Images>(), nullptr);
  // The three downloads may end in any order, so the wait covers them all.
  ASSERT_TRUE(testing_support::FramesUntil(*runner, [&] {
    return Picture("App1")->sprite && Picture("App2")->sprite && Picture("App3")->sprite;
  }));
  EXPECT_TRUE(runner->log().Contains("not in review"));
  EXPECT_TRUE(runner->Get("MoreGame").activeSelf());
  EXPECT_TRUE(runner->Get("R2").activeSelf());
  EXPECT_FALSE(runner->Get("RateUs").activeSelf());
  EXPECT_TRUE(runner->Get("FeaturedGame").activeSelf());
  EXPECT_EQ(Text("App1_Name"), "App One");
  EXPECT_EQ(Text("App3_Name"), "App Three");
  EXPECT_EQ(Text("Featured_App_Name"), "App One");
  EXPECT_EQ(Text("Featured_Comment"), "Fresh from the fair");
  // Pointers are compared: the featured slot uses the very texture loaded for app 1, not a second
  // copy of the picture.
  EXPECT_EQ(Picture("Featured_App")->sprite->texture, Picture("App1")->sprite->texture);

  ASSERT_TRUE(runner->Tap("MoreGame"));
  ASSERT_TRUE(runner->Tap("App2_Card"));
  ASSERT_TRUE(runner->Tap("App3_Card"));
  EXPECT_EQ(runner->system().opened,
            (std::vector<std::string>{"market://details?id=com.example.two",
                                      "market://details?id=com.example.three"}));
}

TEST_F(RealMenu, InReviewTheMenuKeepsItsLookAndAnUnreachableServerClearsTheFlagOnly) {
  // Replaces the runner from SetUp, which was never booted. Nothing listens on the chosen port, so
  // the fetch fails to connect.
  Launch("http://127.0.0.1:" + std::to_string(testing_support::ClosedLocalPort()));
  runner->Boot(0);
  // The flag starts out true, so its turning false shows that the failed fetch has been handled.
  ASSERT_TRUE(testing_support::FramesUntil(*runner, [&] { return !remote::Show::In_Review; }));
  // The flag now says "not in review", yet the buttons keep their in-review look, because they
  // move only when a document is applied.
  EXPECT_FALSE(runner->Get("MoreGame").activeSelf());
  EXPECT_FALSE(runner->Get("R2").activeSelf());
  EXPECT_TRUE(runner->Get("RateUs").activeSelf());
  EXPECT_FALSE(runner->Get("FeaturedGame").activeSelf());
  runner->Frames(5);
  EXPECT_EQ(Picture("App1")->sprite, nullptr);  // the panel was never started
}

}  // namespace
