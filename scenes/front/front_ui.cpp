/*
 * Builds the widgets of the front-end screens as named objects in a scene, each helper handing
 * back the component or object its caller needs next. The larger widgets are stacked from the
 * smaller: a button is an image with a lip and a label beneath it, a dialog is a full-screen shade
 * holding a card. Names matter, since the screens look objects up by name once everything is
 * built; parts inside a widget take its name plus a suffix.
 */
#include "scenes/front/front_ui.h"

#include "frontend/click_feedback.h"
#include "frontend/screen_fade.h"
#include "platform/scene.h"

namespace scenes::front {

using platform::Color;
using platform::GameObject;
using platform::Vec2;

platform::GameObject* MakeCanvas(platform::Scene& scene, const std::string& name,
                                 int sortingOrder) {
  GameObject* g = scene.CreateGameObject(name);
  auto* canvas = g->AddComponent<platform::Canvas>();
  canvas->referenceResolution = {1920, 1080};
  // By height: the layout keeps its rows on every aspect, and wider screens only add room at
  // the sides.
  canvas->matchWidthOrHeight = 1.0f;
  // The menu uses 0 for the screen, 10 for its panels and 50 for its notice, all below the fade's
  // 100; choose a new canvas's number against these.
  canvas->sortingOrder = sortingOrder;
  return g;
}

// Both anchors meet in one point, so sizeDelta is the size itself, and the centred pivot makes the
// offset run from that point to the middle of the rectangle. With anchor {0.5, 1}, offset -185 and
// height 160, the rectangle spans 105 to 265 units below the parent's top.
platform::RectTransform* Place(GameObject* g, Spot spot) {
  auto* rt = g->AddComponent<platform::RectTransform>();
  rt->anchorMin = rt->anchorMax = spot.anchor;
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = spot.offset;
  rt->sizeDelta = spot.size;
  return rt;
}

// With the anchors at opposite corners, sizeDelta is the difference from the parent's size, so
// zero means an exact fit.
platform::RectTransform* Fill(GameObject* g) {
  auto* rt = g->AddComponent<platform::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  return rt;
}

platform::Image* MakeImage(platform::Scene& scene, const std::string& name, GameObject* parent,
                           Spot spot, Color color, bool takesPresses) {
  GameObject* g = scene.CreateGameObject(name, parent->transform());
  Place(g, spot);
  auto* image = g->AddComponent<platform::Image>();
  image->color = color;
  image->raycastTarget = takesPresses;
  return image;
}

platform::Image* MakeFullScreen(platform::Scene& scene, const std::string& name, GameObject* parent,
                                Color color, bool takesPresses) {
  GameObject* g = scene.CreateGameObject(name, parent->transform());
  // Backgrounds and fades cover the whole screen, notch included; what they hold stays inside
  // the safe area.
  Fill(g)->ignoreSafeArea = true;
  auto* image = g->AddComponent<platform::Image>();
  image->color = color;
  image->raycastTarget = takesPresses;
  return image;
}

platform::Text* MakeText(platform::Scene& scene, const std::string& name, GameObject* parent,
                         Spot spot, const std::string& text, int fontSize, Color color,
                         platform::TextAnchor alignment) {
  GameObject* g = scene.CreateGameObject(name, parent->transform());
  Place(g, spot);
  auto* t = g->AddComponent<platform::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = alignment;
  return t;
}

platform::Button* MakeButton(platform::Scene& scene, const std::string& name, GameObject* parent,
                             Spot spot, const ButtonStyle& style, const std::string& label) {
  platform::Image* face = MakeImage(scene, name, parent, spot, style.face, true);
  GameObject* g = face->gameObject();
  auto* button = g->AddComponent<platform::Button>();
  // The lip is the face colour at 60 percent with its alpha kept: gold 255, 196, 64 becomes about
  // 153, 118, 38.
  const Color lip{style.face.r * 0.6f, style.face.g * 0.6f, style.face.b * 0.6f, style.face.a};
  // Centred 5 units up and 10 high, the lip fills exactly the bottom 10 units of the face. It
  // takes no presses; the face does.
  MakeImage(scene, name + "_Lip", g, {{0.5f, 0.0f}, {0, 5}, {spot.size.x, 10}}, lip);
  // An empty label makes no text object at all, which leaves the face free for the caller's own
  // contents. Otherwise the text sits 4 units high to balance the lip.
  if (!label.empty())
    MakeText(scene, name + "_Label", g, {{0.5f, 0.5f}, {0, 4}, spot.size}, label, style.fontSize,
             style.text);
  return button;
}

GameObject* MakeMark(platform::Scene& scene, const std::string& name, GameObject* parent, Vec2 size,
                     float thickness, bool badge) {
  GameObject* mark = scene.CreateGameObject(name, parent->transform());
  Place(mark, {{0.5f, 0.5f}, {}, size});
  const Color gold = palette::kGold;
  const float t = thickness;
  // Each bar is moved in by half its thickness, so its outer edge lies on the edge of `size`; pass
  // the parent's own size to frame it exactly.
  MakeImage(scene, name + "_Top", mark, {{0.5f, 1}, {0, -t / 2}, {size.x, t}}, gold);
  MakeImage(scene, name + "_Bottom", mark, {{0.5f, 0}, {0, t / 2}, {size.x, t}}, gold);
  MakeImage(scene, name + "_Left", mark, {{0, 0.5f}, {t / 2, 0}, {t, size.y}}, gold);
  MakeImage(scene, name + "_Right", mark, {{1, 0.5f}, {-t / 2, 0}, {t, size.y}}, gold);
  if (badge) {
    // The badge ends 10 units from the top and right edges (70 - 60 and 34 - 24), flush with the
    // inside of a frame of the default thickness.
    platform::Image* b =
        MakeImage(scene, name + "_Badge", mark, {{1, 1}, {-70, -34}, {120, 48}}, gold);
    MakeText(scene, name + "_BadgeText", b->gameObject(), {{0.5f, 0.5f}, {}, {120, 48}}, "PICKED",
             24, palette::kInk);
  }
  return mark;
}

GameObject* MakeBackdrop(platform::Scene& scene, GameObject* canvas) {
  platform::Image* sky = MakeFullScreen(scene, "Backdrop", canvas, palette::kNight, false);
  GameObject* g = sky->gameObject();
  // The glow of the fair on the horizon.
  MakeImage(scene, "Backdrop_Glow", g, {{0.5f, 0}, {0, 150}, {4000, 300}}, palette::kDusk);
  // A string of bulbs across the top, wider than any screen so both edges stay lit.
  const Color bulbs[] = {palette::kGold, palette::kRed, palette::kTeal, palette::kCream};
  for (int i = 0; i < 30; ++i) {
    // Runs from -1450 to 1450, 2900 units in all, while a 21:9 screen is 2520 wide at this scale.
    const float x = -1450.0f + 100.0f * float(i);
    // A parabola repeated every six bulbs: sag is 12, 5.3, 1.3, 0, 1.3, 5.3, so the height goes
    // from -48 down to -60 and back up.
    const float sag = 12.0f * float((i % 6) - 3) * float((i % 6) - 3) / 9.0f;
    MakeImage(scene, "Bulb_" + std::to_string(i), g, {{0.5f, 1}, {x, -40 - 20 + sag}, {22, 22}},
              bulbs[i % 4]);
  }
  return g;
}

// The veil starts opaque black, so the screen is hidden until the fade lifts it. Build it before
// the wiring, which looks up "FadePanel" by name.
platform::Animator* MakeFadePanel(platform::Scene& scene) {
  GameObject* canvas = MakeCanvas(scene, "FadeCanvas", 100);
  // Never takes a press: the screen stays usable while the veil lifts, as a player expects.
  platform::Image* veil = MakeFullScreen(scene, "FadePanel", canvas, Color{0, 0, 0, 1}, false);
  GameObject* g = veil->gameObject();
  auto* animator = g->AddComponent<platform::Animator>();
  auto* fade = g->AddComponent<frontend::ScreenFade>();
  fade->animator = animator;
  fade->image = veil;
  fade->fadeOutSeconds = frontend::kFadeSeconds;
  return animator;
}

GameObject* MakeDialog(platform::Scene& scene, const std::string& name, GameObject* canvas,
                       Vec2 cardSize, GameObject** card) {
  // The shade takes every press, so nothing behind an open dialog reacts.
  platform::Image* shade = MakeFullScreen(scene, name, canvas, palette::kShade, true);
  // Contents belong on the card, but showing and hiding goes through the returned shade, which
  // carries the dialog's name and holds everything.
  platform::Image* body = MakeImage(scene, name + "_Card", shade->gameObject(),
                                    {{0.5f, 0.5f}, {}, cardSize}, palette::kCard, true);
  MakeImage(scene, name + "_CardTrim", body->gameObject(), {{0.5f, 1}, {0, -6}, {cardSize.x, 12}},
            palette::kGold);
  if (card) *card = body->gameObject();
  return shade->gameObject();
}

}  // namespace scenes::front
