#pragma once
// A menu built by the test with the objects and names of the real one ("RemoteConfig" for the
// components, MoreGame, RateUs, R2, the More Games panel with its cards, FeaturedGame holding
// the featured slot), wired by the game's own wiring, a stand-in colour screen, and a real HTTP
// server on 127.0.0.1 that plays the game's configuration server.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "platform/scene.h"
#include "remote/config_server.h"
#include "remote/show.h"
#include "scenes/remote/promotion_panels.h"
#include "scenes/ui_parts.h"
#include "tests/support/http/test_http_server.h"
#include "tests/support/http/wait.h"

namespace remote_testing {

using remote::Show;

inline constexpr int kMenuIndex = 0;
inline constexpr int kColourIndex = 3;
inline constexpr int kLevelIndex = 4;

// The process-wide fields, read and written as one.
struct Statics {
  bool In_Review = true;
  std::array<std::string, 10> fields;  // app1_name .. app3_id, then Featured_comment

  static std::array<std::string*, 10> Refs() {
    return {&Show::app1_name,       &Show::app1_image_link, &Show::app1_id,
            &Show::app2_name,       &Show::app2_image_link, &Show::app2_id,
            &Show::app3_name,       &Show::app3_image_link, &Show::app3_id,
            &Show::Featured_comment};
  }
  static Statics Read() {
    Statics s;
    s.In_Review = Show::In_Review;
    auto refs = Refs();
    for (size_t i = 0; i < refs.size(); ++i) s.fields[i] = *refs[i];
    return s;
  }
  void Write() const {
    Show::In_Review = In_Review;
    auto refs = Refs();
    for (size_t i = 0; i < refs.size(); ++i) *refs[i] = fields[i];
  }
  // Launch values: in review, every text empty.
  static void Reset() { Statics{}.Write(); }
  bool operator==(const Statics&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Statics& s) {
  os << "{In_Review=" << s.In_Review;
  for (const auto& f : s.fields) os << ", \"" << f << "\"";
  return os << "}";
}

inline std::string Join(const std::vector<std::string>& lines, const std::string& ending) {
  std::string out;
  for (const auto& l : lines) out += l + ending;
  return out;
}

struct AppCard {
  platform::Image* picture = nullptr;
  platform::Text* name = nullptr;
};

struct PromotionCards {
  std::array<AppCard, 3> apps;
  AppCard featured;
  platform::Text* featuredComment = nullptr;
};

struct Menu {
  Show* show = nullptr;
  remote::Apps_Images* apps = nullptr;
  platform::GameObject *MoreGame = nullptr, *RateUs = nullptr, *FeaturedGame = nullptr,
                       *R2 = nullptr;
  PromotionCards cards;
};

// Texts the scene shows before anything arrives.
inline const char* const kPlaceholderName = "...";
inline const char* const kPlaceholderComment = "(comment)";

inline Menu BuildMenu(platform::Scene& scene) {
  using scenes::MakeButton;
  using scenes::MakeImage;
  using scenes::MakeText;
  using scenes::UiSpot;
  Menu m;
  platform::GameObject* canvas = scenes::MakeCanvas(scene, "MenuCanvas", 0);
  const platform::Color c{0.5f, 0.5f, 0.5f, 1};
  m.MoreGame =
      MakeButton(scene, "MoreGame", canvas, UiSpot{{0, 0}, {200, 100}, {200, 80}}, c, "More games")
          ->gameObject();
  m.R2 =
      MakeButton(scene, "R2", canvas, UiSpot{{0, 0}, {450, 100}, {200, 80}}, c, "R2")->gameObject();
  m.RateUs =
      MakeButton(scene, "RateUs", canvas, UiSpot{{0, 0}, {700, 100}, {200, 80}}, c, "Rate us")
          ->gameObject();
  // The featured slot, at the left edge.
  m.FeaturedGame =
      MakeImage(scene, "FeaturedGame", canvas, UiSpot{{0, 0.5f}, {215, -60}, {330, 500}}, c);
  m.cards.featured.picture =
      MakeImage(scene, "Featured_App", m.FeaturedGame, UiSpot{{0.5f, 1}, {0, -200}, {250, 250}}, c)
          ->GetComponent<platform::Image>();
  m.cards.featured.name = MakeText(scene, "Featured_App_Name", m.FeaturedGame,
                                   UiSpot{{0.5f, 0}, {0, 120}, {310, 50}}, kPlaceholderName);
  m.cards.featuredComment = MakeText(scene, "Featured_Comment", m.FeaturedGame,
                                     UiSpot{{0.5f, 0}, {0, 55}, {310, 70}}, kPlaceholderComment);
  // The More Games panel: three cards, each a button holding a picture and a name.
  platform::GameObject* panel =
      MakeImage(scene, "MoreGamesPanel", canvas, UiSpot{{0.5f, 0.5f}, {300, 100}, {1400, 700}}, c);
  for (int i = 0; i < 3; ++i) {
    const std::string app = "App" + std::to_string(i + 1);
    platform::GameObject* tile =
        MakeButton(scene, app + "_Card", panel,
                   UiSpot{{0.5f, 0.5f}, {-450.0f + 450.0f * float(i), 0}, {400, 540}}, c, "")
            ->gameObject();
    m.cards.apps[i].picture =
        MakeImage(scene, app, tile, UiSpot{{0.5f, 1}, {0, -190}, {320, 320}}, c)
            ->GetComponent<platform::Image>();
    m.cards.apps[i].name = MakeText(scene, app + "_Name", tile,
                                    UiSpot{{0.5f, 0}, {0, 90}, {380, 80}}, kPlaceholderName);
  }
  scene.CreateGameObject("RemoteConfig");
  // The in-review presentation the scene starts with.
  m.MoreGame->SetActive(false);
  m.R2->SetActive(false);
  m.FeaturedGame->SetActive(false);

  scenes::Wiring wiring(scene);
  auto attached = scenes::remote::WireMenuPromotion(wiring);
  wiring.Check();
  m.show = attached.show;
  m.apps = attached.apps;
  return m;
}

struct RemoteFixture : ::testing::Test {
  testing_support::TestHttpServer server;
  std::unique_ptr<app::Runner> runner;
  Menu menu;
  // The configuration server the next runner is launched with.
  std::string configServer;

  app::Runner::Options RunnerOptions() {
    auto o = app::Runner::FixtureOptions();
    o.network = true;
    o.launch.configServer = configServer;
    o.physics = o.navigation = false;
    return o;
  }

  void SetUp() override {
    Statics::Reset();
    configServer = server.Origin();
    MakeRunner(RunnerOptions());
  }
  void TearDown() override {
    runner.reset();
    Statics::Reset();
  }

  virtual void MakeRunner(app::Runner::Options options) {
    runner = std::make_unique<app::Runner>(options);
    auto& scenes = runner->engine().scenes();
    scenes.Register(kMenuIndex, "menu", [this](platform::Scene& s) { menu = BuildMenu(s); });
    scenes.Register(kColourIndex, "colours",
                    [](platform::Scene& s) { s.CreateGameObject("ColourScreen"); });
  }

  void ServeConfig(const std::string& body) { server.Serve(remote::kConfigPath, body); }
  std::string Picture(const std::string& name) { return server.Url("/" + name); }

  // Boots the menu and runs frames until Show's fetch has been answered and applied.
  void BootMenuAndFetch() {
    runner->Boot(kMenuIndex);
    ASSERT_TRUE(testing_support::FramesUntil(*runner, [this] { return !ShowLog().empty(); }))
        << "the configuration was never answered";
  }
  // ... and until every sequence of the menu (the picture downloads) has ended.
  void UntilQuiet() {
    ASSERT_TRUE(testing_support::FramesUntil(
        *runner, [this] { return runner->scene().runningSequences() == 0; }));
  }

  // Show's own lines in the log.
  std::vector<std::string> ShowLog() const {
    std::vector<std::string> out;
    for (const std::string& l : runner->log().Lines())
      if (l.rfind("Found ... ==>", 0) == 0 || l.rfind("Error .. ", 0) == 0 || l == "in review" ||
          l == "not in review")
        out.push_back(l);
    return out;
  }

  const std::vector<std::string>& Opened() { return runner->system().opened; }
};

}  // namespace remote_testing
