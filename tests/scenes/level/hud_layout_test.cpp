// The level's controls on every phone shape the front end is laid out for, at pixel ratios 1, 2
// and 3, with and without a notch, in every state of a run: each control a finger can press lies
// in the safe area, is at least 9 mm across at the screen's density, keeps its physical size
// whatever the ratio, takes its own taps (nothing lies over it) and overlaps no other; the
// read-outs (frame rate, lives, countdown, the carried item) sit clear of each other and of the
// controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/runner/runner.h"
#include "game/interaction/inventory_manager.h"
#include "game/interaction/player.h"
#include "game/level/gmanager.h"
#include "kit/joystick.h"
#include "platform/event_system.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

using platform::GameObject;
using platform::Rect;

// A phone held sideways in the page's pixels (CSS pixels, 96 to the inch as a browser counts
// them); at ratio r the screen has r times the pixels and r times the density.
struct HudShape {
  const char* name;
  int width, height;
};
void PrintTo(const HudShape& shape, std::ostream* os) {
  *os << shape.name << " (" << shape.width << " x " << shape.height << ")";
}
constexpr HudShape kShapes[] = {{"4:3", 520, 390},    {"3:2", 585, 390},  {"16:9", 693, 390},
                                {"19.5:9", 844, 390}, {"21:9", 910, 390}, {"small 16:9", 568, 320}};

// A notch and a home bar in landscape, as a recent phone reports them.
constexpr platform::ScreenInsets kNotch{47, 0, 47, 21};

struct HudLayoutState {
  const char* name;
  const char* panel;  // the panel on top (only its buttons can be pressed), or none
};
const HudLayoutState kStates[] = {
    {"nothing carried", nullptr},   {"carrying", nullptr},    {"a prompt", nullptr},
    {"two prompts", nullptr},       {"paused", "PausePanel"}, {"run-out", "TimeGameOverPanel"},
    {"game over", "GameOverPanel"}, {"win", "WinCanvas"},
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class HudLayout : public ::testing::Test {
 protected:
  // Millimetres of each control, by case and name, at ratio 1.
  std::map<std::string, std::pair<float, float>> firstSizes;

  void Enter(app::Runner& r, const HudLayoutState& state) {
    auto* focus = r.Get("Player").GetComponent<game::Player>();
    // The focus ray would clear prompts it does not see; the test shows them itself.
    focus->SetEnabled(false);
    auto* inv = r.Get("InventoryManager").GetComponent<game::InventoryManager>();
    const std::string s = state.name;
    if (s != "nothing carried")
      (inv->*game::InventoryManager::MembersOf(game::ItemKind::GreenKey).pick)();
    if (s == "a prompt" || s == "two prompts") r.Get("GreenDoorHand").SetActive(true);
    if (s == "two prompts") r.Get("RedKeyHand").SetActive(true);
    if (s == "paused") {
      r.Get("Gmanager").GetComponent<game::Gmanager>()->PauseGame();
      r.Get("FeaturedGame").SetActive(true);
    }
    if (state.panel && s != "paused") r.Get(state.panel).SetActive(true);
    r.Frames(1);
  }

  // What a finger can press: buttons and the joystick, shown, under the top panel if one is open.
  std::vector<GameObject*> Controls(app::Runner& r, const HudLayoutState& state) {
    const platform::Transform* top = state.panel ? r.Get(state.panel).transform() : nullptr;
    std::vector<GameObject*> out;
    for (auto& o : r.scene().objects()) {
      if (!o->activeInHierarchy()) continue;
      if (!o->GetComponent<platform::Button>() && !o->GetComponent<kit::Joystick>()) continue;
      if (top && !o->transform()->IsChildOf(top)) continue;
      out.push_back(o.get());
    }
    return out;
  }

  static platform::Screen ScreenOf(const HudShape& shape, int ratio, bool notch) {
    platform::Screen screen(shape.width * ratio, shape.height * ratio);
    screen.dpi = 96.0f * float(ratio);
    if (notch)
      screen.safeArea = {kNotch.left * float(ratio), kNotch.top * float(ratio),
                         kNotch.right * float(ratio), kNotch.bottom * float(ratio)};
    return screen;
  }

  // Each state is entered once, on the phone at ratio 1 without a notch, and then shown on every
  // ratio and notch in turn, a frame each, as a phone that rotates or a page that is zoomed
  // hands the running level a new screen: the controls must take the new one at once, and they
  // are laid out the same as on a level started there (the layout is read from the screen).
  void Check(const HudShape& shape, int level) {
    for (const HudLayoutState& state : kStates) {
      app::Runner r;
      r.engine().screen() = ScreenOf(shape, 1, false);
      r.Boot(level);
      r.Frames(2);
      Enter(r, state);
      for (bool notch : {false, true})
        for (int ratio : {1, 2, 3}) {
          r.engine().screen() = ScreenOf(shape, ratio, notch);
          r.Frames(1);
          CheckState(r, shape, ratio, notch, level, state);
        }
    }
  }

  void CheckState(app::Runner& r, const HudShape& shape, int ratio, bool notch, int level,
                  const HudLayoutState& state) {
    const platform::Screen& screen = r.engine().screen();
    const float pxPerMm = screen.dpi / 25.4f;
    const std::string where = std::string(shape.name) + (notch ? " notched" : "") + ", level " +
                              std::to_string(level) + ", " + state.name;
    SCOPED_TRACE(where + ", ratio " + std::to_string(ratio));
    const platform::EventSystem& events = r.engine().eventSystem();
    const std::vector<GameObject*> controls = Controls(r, state);
    if (std::string(state.name) != "win") {
      ASSERT_FALSE(controls.empty());
    }
    const platform::ScreenInsets& in = screen.safeArea;
    for (size_t i = 0; i < controls.size(); ++i) {
      const std::string name = controls[i]->name;
      const Rect a = events.ScreenRectOf(*controls[i]);
      EXPECT_GE(a.x, in.left - 0.5f) << name << " under the notch";
      EXPECT_GE(a.y, in.bottom - 0.5f) << name << " under the home bar";
      EXPECT_LE(a.x + a.width, float(screen.width) - in.right + 0.5f) << name;
      EXPECT_LE(a.y + a.height, float(screen.height) - in.top + 0.5f) << name;
      EXPECT_GE(std::min(a.width, a.height), 9.0f * pxPerMm - 0.5f) << name << " under 9 mm";
      GameObject* hit = events.HitTest(a.center());
      EXPECT_TRUE(hit && hit->transform()->IsChildOf(controls[i]->transform()))
          << name << " is covered by " << (hit ? hit->name : "nothing");
      const std::string key = where + " " + name;
      const std::pair<float, float> mm{a.width / pxPerMm, a.height / pxPerMm};
      if (ratio == 1) {
        firstSizes[key] = mm;
      } else if (firstSizes.count(key)) {
        EXPECT_NEAR(mm.first, firstSizes[key].first, 0.1f * firstSizes[key].first) << name;
        EXPECT_NEAR(mm.second, firstSizes[key].second, 0.1f * firstSizes[key].second) << name;
      }
      for (size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(Overlap(a, events.ScreenRectOf(*controls[j])))
            << name << " overlaps " << controls[j]->name;
    }
    if (std::string(state.name) == "paused" && !notch && shape.width * 9 >= shape.height * 16) {
      // On a screen as wide as the reference, the featured card and the column lie clear of
      // the play screen's controls, which show through the shade (a narrower one has no room
      // beside them).
      for (const char* cover : {"FeaturedGame", "PausePanel_Card"})
        for (const char* control :
             {"Jump_Button", "Crouch_Button", "Joystick", "PauseButton", "GreenKey_DropHand"})
          EXPECT_FALSE(
              Overlap(events.ScreenRectOf(r.Get(cover)), events.ScreenRectOf(r.Get(control))))
              << cover << " covers " << control;
    }
    if (state.panel) return;
    // The read-outs are left alone by everything else on the play screen.
    std::vector<GameObject*> readouts;
    for (const char* n : {"FPS_Text", "Lifes_Plate", "Timer", "GreenKey_InventoryIcon"}) {
      GameObject& g = r.Get(n);
      if (n == std::string("Timer")) g.SetActive(true);
      if (g.activeInHierarchy()) readouts.push_back(&g);
    }
    if (std::string(state.name) != "nothing carried") {
      EXPECT_EQ(readouts.size(), 4u);
    }
    for (size_t i = 0; i < readouts.size(); ++i) {
      const Rect a = events.ScreenRectOf(*readouts[i]);
      for (size_t j = i + 1; j < readouts.size(); ++j)
        EXPECT_FALSE(Overlap(a, events.ScreenRectOf(*readouts[j])))
            << readouts[i]->name << " overlaps " << readouts[j]->name;
      for (GameObject* c : controls)
        EXPECT_FALSE(Overlap(a, events.ScreenRectOf(*c)))
            << readouts[i]->name << " lies under " << c->name;
    }
  }
};

// One case per level and phone (each boots the level for every state), so the suite can spread
// them over its cores.
class HudLayoutOnPhone : public HudLayout,
                         public ::testing::WithParamInterface<std::tuple<int, HudShape>> {};

TEST_P(HudLayoutOnPhone, EveryControlOfEveryStateWithAndWithoutANotchAtEveryRatio) {
  const auto& [level, shape] = GetParam();
  Check(shape, level);
}

INSTANTIATE_TEST_SUITE_P(LevelsAndPhones, HudLayoutOnPhone,
                         ::testing::Combine(::testing::Values(4, 5), ::testing::ValuesIn(kShapes)),
                         [](const ::testing::TestParamInfo<HudLayoutOnPhone::ParamType>& phone) {
                           std::string name = "Level" + std::to_string(std::get<0>(phone.param)) +
                                              "_" + std::get<1>(phone.param).name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
