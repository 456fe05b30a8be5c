// Wiring a screen by object names: a name that does not resolve stops the build and says which.
#include <gtest/gtest.h>

#include "app/runner/runner.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/front/wiring.h"

namespace {

TEST(Wiring, ResolvesObjectsAndTheirComponentsByName) {
  app::Runner r(app::Runner::FixtureOptions());
  platform::Button* found = nullptr;
  platform::GameObject* panel = nullptr;
  r.engine().scenes().Register(90, "fixture", [&](platform::Scene& s) {
    s.CreateGameObject("Go")->AddComponent<platform::Button>();
    // Switched off on purpose: `Object` has to find it all the same, because a screen's panels may
    // start hidden.
    s.CreateGameObject("Panel")->SetActive(false);
    scenes::front::Wiring w(s);
    found = w.Get<platform::Button>("Go");
    panel = w.Object("Panel");
    w.Done();
  });
  r.Boot(90);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->gameObject()->name, "Go");
  ASSERT_NE(panel, nullptr) << "inactive objects are wired too";
}

// The three lookups fail without stopping anything, and `Done` then reports them together in the
// order they were asked for. "Plain" does exist but carries no `Button`, so it is listed with
// "(component)" after its name.
TEST(WiringDeathTest, EveryMissingNameIsListedBeforeTheBuildStops) {
  // The "threadsafe" style runs the test binary again for the child process, so the runner inside
  // `build` starts in a fresh process and not in a fork of this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto build = [] {
    app::Runner r(app::Runner::FixtureOptions());
    r.engine().scenes().Register(90, "Broken", [](platform::Scene& s) {
      s.CreateGameObject("Plain");
      scenes::front::Wiring w(s);
      w.Object("NoSuchPanel");
      w.Get<platform::Button>("Plain");
      w.OnClick("NoSuchButton", [] {});
      w.Done();
    });
    r.Boot(90);
  };
  EXPECT_DEATH(build(), "Broken.*missing: NoSuchPanel, Plain \\(component\\), NoSuchButton");
}

}  // namespace
