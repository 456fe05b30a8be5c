#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

using platform::GameObject;
using platform::Scene;
using platform::Vec2;

GameObject* MakeButton(Scene& s, GameObject* canvas, const std::string& name, Vec2 pos, Vec2 size) {
  GameObject* g = s.CreateGameObject(name, canvas->transform());
  auto* rt = g->AddComponent<platform::RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0, 0};
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  g->AddComponent<platform::Image>();
  g->AddComponent<platform::Button>();
  return g;
}

struct Journal {
  std::vector<std::string> events;
};

struct UiFixture : ::testing::Test {
  app::Runner r{app::Runner::FixtureOptions()};
  Journal journal;
  void SetUp() override {
    r.engine().screen() = {1920, 1080};
    r.engine().scenes().Register(1, "ui", [&](Scene& s) {
      GameObject* canvas = s.CreateGameObject("Canvas");
      canvas->AddComponent<platform::Canvas>();
      for (auto [name, x] : {std::pair{"Left", 0.0f}, std::pair{"Right", 1000.0f}}) {
        auto* b = MakeButton(s, canvas, name, {x, 0}, {400, 400})->GetComponent<platform::Button>();
        std::string n = name;
        b->onPointerDown.AddListener([this, n] { journal.events.push_back(n + " down"); });
        b->onPointerUp.AddListener([this, n] { journal.events.push_back(n + " up"); });
        b->onClick.AddListener([this, n] { journal.events.push_back(n + " click"); });
      }
      // Drawn after Right, so on top of part of it.
      MakeButton(s, canvas, "Cover", {1200, 0}, {400, 400});
    });
    r.Boot(1);
  }
};

TEST_F(UiFixture, TwoFingersHoldTwoWidgetsAtOnceAndEachReleaseGoesToItsOwn) {
  r.PointerDown(0, {100, 100});
  r.PointerDown(1, {1100, 100});
  r.Frames(1);
  EXPECT_EQ(r.engine().input().touchCount(), 2);
  EXPECT_EQ(r.engine().eventSystem().PressedBy(0)->name, "Left");
  EXPECT_EQ(r.engine().eventSystem().PressedBy(1)->name, "Right");
  r.PointerUp(0, {100, 100});
  r.Frames(1);
  EXPECT_EQ(r.engine().eventSystem().PressedBy(1)->name, "Right") << "finger 1 still holds";
  r.PointerUp(1, {1100, 100});
  r.Frames(1);
  EXPECT_EQ(journal.events, (std::vector<std::string>{"Left down", "Right down", "Left up",
                                                      "Left click", "Right up", "Right click"}));
  EXPECT_EQ(r.engine().input().touchCount(), 0);
}

TEST_F(UiFixture, TheTopmostWidgetTakesThePressAndAReleaseElsewhereIsNoClick) {
  EXPECT_EQ(r.engine().eventSystem().HitTest({1300, 100})->name, "Cover");
  r.PointerDown(0, {1100, 100});
  r.PointerMove(0, {1700, 900});
  r.PointerUp(0, {1700, 900});
  r.Frames(1);
  EXPECT_EQ(journal.events, (std::vector<std::string>{"Right down", "Right up"}));
}

TEST_F(UiFixture, InactiveWidgetsTakeNoPointer) {
  r.Find("Left")->SetActive(false);
  EXPECT_FALSE(r.Tap("Left"));
  r.PointerDown(0, {100, 100});
  r.PointerUp(0, {100, 100});
  r.Frames(1);
  EXPECT_TRUE(journal.events.empty());
}

TEST_F(UiFixture, AButtonHiddenUnderAFingerIsReleasedOnceAndNeverClicked) {
  r.PointerDown(0, {100, 100});
  r.Frames(1);
  r.FindAny("Canvas")->SetActive(false);
  r.PointerUp(0, {100, 100});
  r.Frames(1);
  r.FindAny("Canvas")->SetActive(true);
  // Hidden and shown again without a finger on it: nothing more to release.
  r.FindAny("Canvas")->SetActive(false);
  r.FindAny("Canvas")->SetActive(true);
  EXPECT_EQ(journal.events, (std::vector<std::string>{"Left down", "Left up"}));
}

TEST(CanvasScaling, AReferenceLayoutScalesToAnyScreen) {
  platform::Canvas c;
  c.referenceResolution = {1920, 1080};
  EXPECT_NEAR(c.ScaleFactor(1920, 1080), 1.0f, 1e-5f);
  EXPECT_NEAR(c.ScaleFactor(960, 540), 0.5f, 1e-5f);
  c.matchWidthOrHeight = 1.0f;
  EXPECT_NEAR(c.ScaleFactor(2400, 1080), 1.0f, 1e-5f) << "matching height ignores a wider phone";
}

}  // namespace
