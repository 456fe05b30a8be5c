#include "scenes/ui_parts.h"

#include "platform/scene.h"

namespace scenes {

namespace {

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
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = sortingOrder;
  canvas->minTouchTargetMm = kMinTouchTargetMm;
  return g;
}

platform::GameObject* MakePanel(platform::Scene& scene, const std::string& name,
                                platform::GameObject* canvas, platform::Color color) {
  platform::GameObject* g = scene.CreateGameObject(name, canvas->transform());
  auto* rt = g->AddComponent<platform::RectTransform>();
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
  image->raycastTarget = takesPresses;
  return g;
}

platform::Text* MakeText(platform::Scene& scene, const std::string& name,
                         platform::GameObject* parent, UiSpot spot, const std::string& text,
                         int fontSize) {
  platform::GameObject* g = scene.CreateGameObject(name, parent->transform());
  Place(g, spot);
  auto* t = g->AddComponent<platform::Text>();
  t->text = text;
  t->fontSize = fontSize;
  return t;
}

platform::Button* MakeButton(platform::Scene& scene, const std::string& name,
                             platform::GameObject* parent, UiSpot spot, platform::Color color,
                             const std::string& label, std::function<void()> onClick) {
  platform::GameObject* g = MakeImage(scene, name, parent, spot, color, true);
  auto* button = g->AddComponent<platform::Button>();
  if (onClick) button->onClick.AddListener(std::move(onClick));
  if (!label.empty())
    MakeText(scene, name + "_Label", g, {{0.5f, 0.5f}, {0, 0}, spot.size}, label, 32);
  return button;
}

}  // namespace scenes
