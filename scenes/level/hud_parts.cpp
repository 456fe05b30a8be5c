/*
 * Builds the prompt pills and text plates, and keeps them in step with what is shown. MakePill and
 * GiveBackdrop size their rounded sprites once, from the rect at creation. After that TextBackdrop
 * switches a plate by its text, and PromptColumn repositions the active prompts.
 */
#include "scenes/level/hud_parts.h"

#include "platform/scene.h"

namespace scenes::level {

namespace {

// A rect without height counts as square, which avoids dividing by zero.
float Aspect(platform::Vec2 size) {
  return size.y > 0 ? size.x / size.y : 1.0f;
}

}  // namespace

platform::Button* MakePill(platform::Scene& scene, const std::string& name,
                           platform::GameObject* parent, UiSpot spot, const Style& style,
                           art::Glyph glyph, const std::string& word,
                           std::function<void()> onClick) {
  platform::GameObject* g = MakeImage(scene, name, parent, spot, style.face, true);
  g->GetComponent<platform::Image>()->sprite = art::Rounded(Aspect(spot.size), 0.5f);
  auto* button = g->AddComponent<platform::Button>();
  if (onClick) button->onClick.AddListener(std::move(onClick));
  const float h = spot.size.y;
  const float icon = h * 0.62f;
  platform::GameObject* picture =
      MakeImage(scene, name + "_Icon", g, {{0, 0.5f}, {h * 0.5f + 6, 0}, {icon, icon}}, style.text);
  picture->GetComponent<platform::Image>()->sprite = art::Pictogram(glyph);
  // The word gets what the icon's end leaves: a 200 by 60 pill has 128 for it, from 60 to 188.
  const float wordWidth = spot.size.x - h - 12;
  MakeText(scene, name + "_Label", g,
           {{1, 0.5f}, {-wordWidth * 0.5f - h * 0.2f, 0}, {wordWidth, h}}, word, style.fontSize,
           style.text);
  return button;
}

void GiveBackdrop(platform::Text* text) {
  platform::GameObject* g = text->gameObject();
  auto* plate = g->AddComponent<platform::Image>();
  plate->color = palette::kPlate;
  // The plate is decoration and must not catch touches.
  plate->raycastTarget = false;
  if (auto* rt = g->GetComponent<platform::RectTransform>())
    plate->sprite = art::Rounded(Aspect(rt->sizeDelta), 0.5f);
  plate->SetEnabled(!text->text.empty());
  g->AddComponent<TextBackdrop>();
}

void TextBackdrop::LateUpdate() {
  auto* plate = gameObject()->GetComponent<platform::Image>();
  auto* text = gameObject()->GetComponent<platform::Text>();
  if (plate && text) plate->SetEnabled(!text->text.empty());
}

void PromptColumn::Arrange() {
  int slot = 0;
  for (platform::GameObject* p : Prompts) {
    // Hidden prompts take no slot, so those after them close up; the order in Prompts decides who
    // sits lowest.
    if (!p || !p->activeSelf()) continue;
    if (auto* rt = p->GetComponent<platform::RectTransform>())
      rt->anchoredPosition = firstSlot + step * float(slot);
    ++slot;
  }
}

}  // namespace scenes::level
