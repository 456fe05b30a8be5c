// Every word of the level and its panels reads: against what is drawn under it (its button, its
// plate, the panel's shade, over a world as dark or as bright as it gets), in the colours the
// renderer uses (an image's colour times its picture, blended in the renderer's order), the
// contrast ratio of relative luminance is at least 4.5 to 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "game/interaction/inventory_manager.h"
#include "game/interaction/player.h"
#include "game/level/gmanager.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/level/hud_art.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Rect;
using platform::Vec2;

double Linear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double RelativeLuminance(const Color& c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
double Contrast(const Color& a, const Color& b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
Color Over(const Color& top, const Color& under) {
  const float a = top.a;
  return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a),
          top.b * a + under.b * (1 - a), 1};
}

struct Layer {
  Rect rect;
  const platform::Image* image;
};

struct Finding {
  std::string name, text;
  double worst;
};

// The renderer's walk: canvases by sorting order, parents before children, each object's image
// under its own text; each text is judged against the images drawn before it.
std::vector<Finding> Judge(app::Runner& r) {
  const platform::Screen& screen = r.engine().screen();
  std::vector<const platform::Canvas*> canvases;
  r.scene().ForEachComponent<platform::Canvas>([&](platform::Canvas& c) {
    if (c.isActiveAndEnabled()) canvases.push_back(&c);
  });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<Layer> layers;
  // A word and what lies under it at a few points; whatever is drawn later over those points (a
  // veil, a shade) goes over both.
  struct Sample {
    Vec2 p;
    Color under, ink;
  };
  struct Pending {
    std::string name, text;
    size_t layersBefore;
    std::vector<Sample> samples;
  };
  std::vector<Pending> pending;
  std::vector<Finding> out;
  auto tint = [](const Layer& l, Vec2 p) {
    const Vec2 at{(p.x - l.rect.x) / l.rect.width, (p.y - l.rect.y) / l.rect.height};
    const Color t = scenes::level::art::Sample(l.image->sprite.get(), at);
    const Color& c = l.image->color;
    return Color{c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
  };
  auto judge = [&](const platform::Text& text, const Rect& rect, float scale) {
    const float wide =
        std::min(rect.width, 0.52f * float(text.fontSize) * scale * float(text.text.size()));
    Pending word{text.gameObject()->name, text.text, layers.size(), {}};
    for (Color world : {Color{0, 0, 0, 1}, Color{1, 1, 1, 1}})
      for (float f : {-0.4f, 0.0f, 0.4f}) {
        const Vec2 p{rect.x + rect.width * 0.5f + wide * f, rect.y + rect.height * 0.5f};
        Color under = world;
        for (const Layer& l : layers)
          if (l.rect.Contains(p)) under = Over(tint(l, p), under);
        word.samples.push_back({p, under, Over(text.color, under)});
      }
    pending.push_back(std::move(word));
  };
  auto walk = [&](auto&& self, const GameObject* g, const platform::Canvas& canvas,
                  float scale) -> void {
    if (!g->activeInHierarchy()) return;
    if (g != canvas.gameObject() && g->GetComponent<platform::Canvas>()) return;
    if (const auto* rt = g->GetComponent<platform::RectTransform>()) {
      const Rect rect = rt->ScreenRect(screen);
      const auto* image = g->GetComponent<platform::Image>();
      if (image && image->enabled() && image->color.a > 0 && rect.width > 0)
        layers.push_back({rect, image});
      const auto* text = g->GetComponent<platform::Text>();
      if (text && text->enabled() && !text->text.empty() && text->color.a > 0)
        judge(*text, rect, scale);
    }
    for (const platform::Transform* c : g->transform()->children())
      self(self, c->gameObject(), canvas, scale);
  };
  for (const platform::Canvas* c : canvases)
    walk(walk, c->gameObject(), *c, c->ScaleFactor(screen.width, screen.height));
  for (Pending& w : pending) {
    // Under an open panel's shade (full screen, taking every press) a word of the play screen
    // is not there to be read: the panel's own words are.
    bool shaded = false;
    for (size_t i = w.layersBefore; i < layers.size(); ++i)
      shaded = shaded || (layers[i].image->raycastTarget && layers[i].rect.width >= screen.width &&
                          layers[i].rect.height >= screen.height);
    if (shaded) continue;
    double worst = 1e9;
    for (Sample& s : w.samples) {
      for (size_t i = w.layersBefore; i < layers.size(); ++i)
        if (layers[i].rect.Contains(s.p)) {
          const Color over = tint(layers[i], s.p);
          s.under = Over(over, s.under);
          s.ink = Over(over, s.ink);
        }
      worst = std::min(worst, Contrast(s.ink, s.under));
    }
    out.push_back({w.name, w.text, worst});
  }
  return out;
}

struct HudState {
  const char* name;
  const char* panel;
};

TEST(HudContrast, EveryTextOfTheLevelAndItsPanelsReadsAtFourAndAHalfToOne) {
  const HudState states[] = {{"playing", nullptr},
                             {"paused", "PausePanel"},
                             {"run-out", "TimeGameOverPanel"},
                             {"game over", "GameOverPanel"},
                             {"win", "WinCanvas"}};
  for (int level : {4, 5})
    for (const HudState& state : states) {
      SCOPED_TRACE("level " + std::to_string(level) + ", " + state.name);
      app::Runner r;
      r.engine().screen() = {1920, 1080};
      r.Boot(level);
      r.Frames(30);  // the frame-rate read-out has counted
      r.Get("Player").GetComponent<game::Player>()->SetEnabled(false);
      // Every word the play screen can show at once.
      auto* inv = r.Get("InventoryManager").GetComponent<game::InventoryManager>();
      (inv->*game::InventoryManager::MembersOf(game::ItemKind::GreenKey).pick)();
      r.Get("GreenDoorHand").SetActive(true);
      r.Get("RedKeyHand").SetActive(true);
      r.Get("Timer").SetActive(true);
      r.Get("Timer").GetComponent<platform::Text>()->text = "9:59";
      r.Get("Dozara_UI_text").SetActive(true);
      r.Get("FocusName").GetComponent<platform::Text>()->text = "Green key";
      // Crouched while playing (the button tinted as the rules tint it), standing under panels.
      if (!state.panel) {
        ASSERT_TRUE(r.Tap("Crouch_Button"));
        EXPECT_NE(r.Get("Crouch_Outline").GetComponent<platform::Image>()->color,
                  Color(1, 1, 1, 1));
      }
      if (state.panel) r.Get(state.panel).SetActive(true);
      if (std::string(state.name) == "paused") r.Get("FeaturedGame").SetActive(true);
      r.Frames(1);
      const std::vector<Finding> found = Judge(r);
      std::vector<std::string> names;
      for (const Finding& f : found) {
        names.push_back(f.name);
        EXPECT_GE(f.worst, 4.5) << f.name << " \"" << f.text << "\"";
      }
      const std::string name = state.name;
      const std::vector<std::string> expected =
          name == "playing" ? std::vector<std::string>{"FPS_Text",
                                                       "Lifes_Text",
                                                       "Timer",
                                                       "FocusName",
                                                       "Dozara_UI_text",
                                                       "GreenDoorHand_Label",
                                                       "GreenKey_DropHand_Label",
                                                       "Jump_Label",
                                                       "Crouch_Label"}
          : name == "paused"
              ? std::vector<std::string>{"PausePanel_Title",     "Resume_Label",
                                         "MainMenu_Label",       "FeaturedGame_App_Name",
                                         "FeaturedGame_Comment", "FeaturedGame_ChangeColours_Label"}
          : name == "run-out"
              ? std::vector<std::string>{"TimeGameOver_Title", "TimeGameOver_MainMenu_Label"}
          : name == "game over"
              ? std::vector<std::string>{"GameOver_Title", "GameOver_MainMenu_Label"}
              : std::vector<std::string>{"Win_Title"};
      for (const std::string& n : expected)
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n << " was judged";
    }
}

}  // namespace
