/*
 * Checks that names become references and button operations, and that wrong names are reported
 * together. Most tests fill the runner's persistent scene with a small menu, point a Wiring at it,
 * call Resolve or Bind, and then Check, which throws a single WiringError for the names missed so
 * far. The last test puts the same steps inside a registered scene builder, so that the error
 * surfaces during a scene load instead.
 */
#include "scenes/wiring.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/runner/runner.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace {

using platform::GameObject;
using platform::Scene;
using scenes::Ref;
using scenes::Wiring;
using scenes::WiringError;

// A component with references of every kind a builder sets by name.
class Panel : public platform::Behaviour<Panel> {
 public:
  GameObject* backdrop = nullptr;
  platform::Transform* anchor = nullptr;
  platform::Text* title = nullptr;
};

// A small menu: a backdrop, a titled header and one button.
void BuildMenu(Scene& s) {
  s.CreateGameObject("Backdrop");
  s.CreateGameObject("Header")->AddComponent<platform::Text>();
  GameObject* play = s.CreateGameObject("Play");
  play->AddComponent<platform::Button>();
}

class WiringTest : public ::testing::Test {
 protected:
  app::Runner r{app::Runner::FixtureOptions()};
  // The persistent scene is there without Boot, so the tests that use it need no registered scene.
  Scene& scene() { return r.engine().scenes().persistentScene(); }
  // An empty result means that Check did not throw. An exception of another type is not caught
  // here and fails the test.
  std::string ErrorOf(const Wiring& w) {
    try {
      w.Check();
    } catch (const WiringError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(WiringTest, ATableOfNamesSetsObjectsTransformsAndComponents) {
  BuildMenu(scene());
  // A plain local attached to no object is enough, since Resolve only writes through the member
  // pointers it is given.
  Panel panel;
  Wiring w(scene());
  w.Resolve(
      panel,
      {{&Panel::backdrop, "Backdrop"}, {&Panel::anchor, "Header"}, {&Panel::title, "Header"}});
  EXPECT_NO_THROW(w.Check());
  EXPECT_EQ(panel.backdrop, scene().FindAny("Backdrop"));
  EXPECT_EQ(panel.anchor, scene().FindAny("Header")->transform());
  EXPECT_EQ(panel.title, scene().FindAny("Header")->GetComponent<platform::Text>());
}

TEST_F(WiringTest, AMisspeltNameFailsTheBuildWithEveryMissingNameInOneMessage) {
  BuildMenu(scene());
  Panel panel;
  Wiring w(scene());
  w.Resolve(panel, {{&Panel::backdrop, "Backdorp"},
                    {&Panel::anchor, "Header"},
                    {&Panel::title, "Backdrop"}});  // there, but without a text
  w.Bind("Paly", [] {});
  w.Bind("Header", [] {});  // there, but not a button
  ASSERT_FALSE(w.ok());
  EXPECT_EQ(panel.backdrop, nullptr);
  EXPECT_EQ(panel.title, nullptr);
  EXPECT_EQ(panel.anchor, scene().FindAny("Header")->transform()) << "the rest still resolves";

  const std::string message = ErrorOf(w);
  for (const char* part :
       {"Backdorp", "Backdrop (no platform::Text)", "Paly", "Header (no platform::Button)"})
    EXPECT_NE(message.find(part), std::string::npos) << part << " missing from: " << message;
  EXPECT_NE(message.find(scene().name()), std::string::npos) << message;
  try {
    w.Check();
    FAIL() << "no error";
  } catch (const WiringError& e) {
    // Two misses come from Resolve (Backdorp, and Backdrop without a text) and two from Bind
    // (Paly, and Header without a button). Header as the anchor resolves and adds nothing.
    EXPECT_EQ(e.missing().size(), 4u);
  }
}

TEST_F(WiringTest, ABoundButtonRunsItsOperation) {
  BuildMenu(scene());
  Wiring w(scene());
  int clicks = 0;
  w.Bind("Play", [&] { ++clicks; });
  w.Check();
  // Invokes the event directly, so no pointer, hit test or screen position is involved.
  scene().FindAny("Play")->GetComponent<platform::Button>()->onClick.Invoke();
  EXPECT_EQ(clicks, 1);
}

TEST_F(WiringTest, AFailedBuildIsLoggedAndTheRunningSceneStays) {
  auto& scenes = r.engine().scenes();
  scenes.Register(1, "Menu", [](Scene& s) { BuildMenu(s); });
  scenes.Register(2, "Broken", [](Scene& s) {
    BuildMenu(s);
    Panel* panel = s.CreateGameObject("Panel")->AddComponent<Panel>();
    Wiring w(s);
    w.Resolve(*panel, {{&Panel::backdrop, "Backdorp"}, {&Panel::title, "Titel"}});
    // Throws out of the builder while the scene is half built; the LoadScene call below has no try
    // around it, so the loader has to absorb the error.
    w.Check();
  });
  r.Boot(1);
  GameObject* play = r.Find("Play");
  // Stops here on null, because the later comparison with play would otherwise pass with null on
  // both sides.
  ASSERT_NE(play, nullptr);

  scenes.LoadScene(2);
  EXPECT_EQ(r.scene().buildIndex(), 1) << "the menu is still the running scene";
  // The same pointer, not merely the same name, shows that the menu was left alone rather than
  // rebuilt.
  EXPECT_EQ(r.Find("Play"), play);
  const auto& lines = r.log().Lines();
  auto it = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("Scene Broken (build index 2) couldn't be built") != std::string::npos;
  });
  ASSERT_NE(it, lines.end());
  EXPECT_NE(it->find("Backdorp"), std::string::npos) << *it;
  EXPECT_NE(it->find("Titel"), std::string::npos) << *it;

  scenes.LoadScene(1);
  EXPECT_NE(r.Find("Play"), play) << "a good load still replaces the scene";
}

}  // namespace
