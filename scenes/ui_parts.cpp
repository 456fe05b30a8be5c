/*
 * Builds the flat UI pieces of a screen as scene objects, each made under its parent's transform
 * and given its components on the spot. MakeCanvas makes the root, so a canvas must exist before
 * the rest can be placed. Buttons and cards are composites: MakeButton and MakeCard call MakeImage
 * for the face and its edge strip, and MakeButton calls MakeText for the label. No state is kept
 * between calls, and nothing here destroys what it makes.
 */
#include "scenes/ui_parts.h"

#include "platform/scene.h"

namespace scenes {

namespace {

// With both anchors on one point the size is taken as given instead of stretching with the parent,
// and the middle pivot makes the offset position the element's centre.
platform::RectTransform* Place(platform::GameObject* g, UiSpot spot) {
  auto* rt = g->AddComponent<platform::RectTransform>();
  rt->anchorMin = rt->anchorMax = spot.anchor;
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = spot.offset;
  rt->sizeDelta = spot.size;
  return rt;
}

}  // namespace

platform::GameObject* MakeCanvas(platform::Scene& scene, const std::string& name,
                                 int sortingOrder) {
  platform::GameObject* g = scene.CreateGameObject(name);
  auto* canvas = g->AddComponent<platform::Canvas>();
  canvas->referenceResolution = {1920, 1080};
  // By height, as the menu screens and the controls: every phone shows the same rows and the
  // same sizes, and a wider one only adds room between the corners.
  canvas->matchWidthOrHeight = 1.0f;
  canvas->sortingOrder = sortingOrder;
  canvas->minTouchTargetMm = kMinTouchTargetMm;
  return g;
}

platform::GameObject* MakePanel(platform::Scene& scene, const std::string& name,
                                platform::GameObject* canvas, platform::Color color) {
  platform::GameObject* g = scene.CreateGameObject(name, canvas->transform());
  auto* rt = g->AddComponent<platform::RectTransform>();
  // Anchors in opposite corners stretch the panel over its canvas, and a zero sizeDelta adds no
  // margin.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  // The backdrop darkens the whole screen, notch included; its buttons stay in the safe area.
  rt->ignoreSafeArea = true;
  g->AddComponent<platform::Image>()->color = color;
  return g;
}

platform::GameObject* MakeImage(platform::Scene& scene, const std::string& name,
                                platform::GameObject* parent, UiSpot spot, platform::Color color,
                                bool takesPresses) {
  platform::GameObject* g = scene.CreateGameObject(name, parent->transform());
  Place(g, spot);
  auto* image = g->AddComponent<platform::Image>();
  image->color = color;
  // False by default, so trims and lips don't catch presses meant for the face under them.
  image->raycastTarget = takesPresses;
  return g;
}

platform::Text* MakeText(platform::Scene& scene, const std::string& name,
                         platform::GameObject* parent, UiSpot spot, const std::string& text,
                         int fontSize, platform::Color color) {
  platform::GameObject* g = scene.CreateGameObject(name, parent->transform());
  Place(g, spot);
  auto* t = g->AddComponent<platform::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

platform::Button* MakeButton(platform::Scene& scene, const std::string& name,
                             platform::GameObject* parent, UiSpot spot, const Style& style,
                             const std::string& label, std::function<void()> onClick) {
  // The menu's own button: a square face with a darker lip along its bottom edge.
  platform::GameObject* g = MakeImage(scene, name, parent, spot, style.face, true);
  auto* button = g->AddComponent<platform::Button>();
  // An empty std::function throws when called, so it is never registered as a listener.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  // Each colour channel drops to 60% and alpha stays, so a white face gets a lip of 0.6 grey.
  const platform::Color lip{style.face.r * 0.6f, style.face.g * 0.6f, style.face.b * 0.6f,
                            style.face.a};
  // Centred 5 above the bottom edge and 10 high, the lip covers exactly the lowest 10 units of the
  // face.
  MakeImage(scene, name + "_Lip", g, {{0.5f, 0.0f}, {0, 5}, {spot.size.x, 10}}, lip);
  // The label box is as large as the face but raised by 4, to look centred above the lip. An empty
  // label creates no text object.
  if (!label.empty())
    MakeText(scene, name + "_Label", g, {{0.5f, 0.5f}, {0, 4}, spot.size}, label, style.fontSize,
             style.text);
  return button;
}

platform::Button* MakeButton(platform::Scene& scene, const std::string& name,
                             platform::GameObject* parent, UiSpot spot, platform::Color face,
                             const std::string& label, std::function<void()> onClick) {
  return MakeButton(scene, name, parent, spot, Style{face, platform::Color{1, 1, 1, 1}, 32}, label,
                    std::move(onClick));
}

platform::GameObject* MakeCard(platform::Scene& scene, const std::string& name,
                               platform::GameObject* parent, UiSpot spot) {
  platform::GameObject* card = MakeImage(scene, name, parent, spot, palette::kCard);
  // Centred 6 below the top edge and 12 high, the trim stays inside the card.
  MakeImage(scene, name + "_Trim", card, {{0.5f, 1}, {0, -6}, {spot.size.x, 12}}, palette::kGold);
  return card;
}

}  // namespace scenes
