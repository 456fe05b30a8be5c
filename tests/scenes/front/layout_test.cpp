// The front-end screens on every landscape phone shape from 4:3 to 21:9: each button a player
// can see lies wholly on the screen, is big enough for a thumb, and no two of them overlap, so
// every one of them takes its own tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "tests/support/front_session.h"

namespace front_test {
namespace {

struct Shape {
  const char* name;
  int width, height;
};

struct LayoutCase {
  int screen;
  Shape shape;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << "scene " << c.screen << " on " << c.shape.name;
}

bool Overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class Layout : public ::testing::TestWithParam<LayoutCase>, public FrontSession {
 protected:
  // The visible buttons, or those of an open dialog only (the rest lies under its shade).
  std::vector<platform::GameObject*> VisibleButtons(const char* dialog) {
    const platform::Transform* top = dialog ? runner.Get(dialog).transform() : nullptr;
    std::vector<platform::GameObject*> out;
    for (auto& o : runner.scene().objects())
      if (o->activeInHierarchy() && o->GetComponent<platform::Button>() &&
          (!top || o->transform()->IsChildOf(top)))
        out.push_back(o.get());
    return out;
  }
  void ExpectPlayable(const std::string& state, const char* dialog = nullptr) {
    const platform::Screen& s = runner.engine().screen();
    // A thumb needs about 7 mm; on a phone the short side is some 65 mm.
    const float thumb = float(s.height) * 0.09f;
    auto buttons = VisibleButtons(dialog);
    ASSERT_FALSE(buttons.empty());
    for (size_t i = 0; i < buttons.size(); ++i) {
      const std::string name = buttons[i]->name;
      platform::Rect r = runner.engine().eventSystem().ScreenRectOf(*buttons[i]);
      EXPECT_GE(r.x, 0.0f) << name << " " << state;
      EXPECT_GE(r.y, 0.0f) << name << " " << state;
      EXPECT_LE(r.x + r.width, float(s.width) + 0.5f) << name << " " << state;
      EXPECT_LE(r.y + r.height, float(s.height) + 0.5f) << name << " " << state;
      EXPECT_GE(std::min(r.width, r.height), thumb) << name << " " << state;
      platform::GameObject* hit = runner.engine().eventSystem().HitTest(r.center());
      EXPECT_TRUE(hit && hit->transform()->IsChildOf(buttons[i]->transform()))
          << name << " is covered by " << (hit ? hit->name : "nothing") << " " << state;
      for (size_t j = i + 1; j < buttons.size(); ++j)
        EXPECT_FALSE(Overlap(r, runner.engine().eventSystem().ScreenRectOf(*buttons[j])))
            << name << " overlaps " << buttons[j]->name << " " << state;
    }
  }
};

// A line of text in the game's sans-serif font is about half its size wide per character.
constexpr float kCharacterWidth = 0.52f;

TEST_P(Layout, EveryTextFitsItsBox) {
  runner.engine().screen().width = GetParam().shape.width;
  runner.engine().screen().height = GetParam().shape.height;
  runner.Boot(GetParam().screen);
  for (auto& o : runner.scene().objects()) {
    auto* text = o->GetComponent<platform::Text>();
    auto* rt = o->GetComponent<platform::RectTransform>();
    if (!text || !rt || text->text.empty()) continue;
    EXPECT_LE(kCharacterWidth * float(text->fontSize) * float(text->text.size()), rt->sizeDelta.x)
        << o->name << ": \"" << text->text << "\"";
    EXPECT_LE(float(text->fontSize), rt->sizeDelta.y * 1.05f) << o->name;
  }
}

TEST_P(Layout, EveryVisibleButtonIsOnTheScreenThumbSizedAndUncovered) {
  runner.engine().screen().width = GetParam().shape.width;
  runner.engine().screen().height = GetParam().shape.height;
  runner.Boot(GetParam().screen);
  runner.Seconds(0.5f);
  ExpectPlayable("as it opens");
  switch (GetParam().screen) {
    case 0:
      // Out of review, with a game to continue: every button the menu can show at once.
      for (const char* name : {"MoreGame", "R2", "FeaturedGame"}) runner.Get(name).SetActive(true);
      prefs().SetInt("StartedGame", 1);
      runner.Boot(0);
      for (const char* name : {"MoreGame", "R2", "FeaturedGame"}) runner.Get(name).SetActive(true);
      ExpectPlayable("out of review");
      // The error notice covers no button while it shows.
      runner.FindAny("Error")->GetComponent<platform::Animator>()->SetTrigger("go");
      runner.Frames(1);
      ASSERT_TRUE(Active("Error_Notice"));
      for (platform::GameObject* b : VisibleButtons(nullptr))
        EXPECT_FALSE(Overlap(runner.engine().eventSystem().ScreenRectOf(runner.Get("Error_Notice")),
                             runner.engine().eventSystem().ScreenRectOf(*b)))
            << "the error notice covers " << b->name;
      runner.Seconds(3.0f);
      ASSERT_TRUE(runner.Tap("MoreGame"));
      ExpectPlayable("with More Games open", "MoreGamesPanel");
      ASSERT_TRUE(runner.Tap("MoreGames_Close"));
      ASSERT_TRUE(runner.Tap("About"));
      ExpectPlayable("with About open", "AboutPanel");
      break;
    case 1:
      ASSERT_TRUE(runner.Tap("ThirdPersonCard"));
      ExpectPlayable("third person picked");
      break;
    case 3:
      for (const char* tab : {"Tab_Hair", "Tab_Eye", "Tab_Cloths", "Tab_Scarf", "Tab_Mallet"}) {
        ASSERT_TRUE(runner.Tap(tab));
        ExpectPlayable(std::string("on ") + tab);
      }
      ASSERT_TRUE(runner.Tap("Reset"));
      ExpectPlayable("with the reset pop-up", "Reset_PopUp");
      break;
    default:
      break;
  }
}

std::vector<LayoutCase> Cases() {
  const Shape shapes[] = {{"4:3", 1440, 1080},    {"3:2", 1620, 1080},  {"16:9", 1920, 1080},
                          {"19.5:9", 2340, 1080}, {"21:9", 2520, 1080}, {"small 16:9", 854, 480}};
  std::vector<LayoutCase> out;
  for (int screen = 0; screen <= 3; ++screen)
    for (const Shape& s : shapes) out.push_back({screen, s});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Shapes, Layout, ::testing::ValuesIn(Cases()));

}  // namespace
}  // namespace front_test
