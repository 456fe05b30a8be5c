#include "platform/ui.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"

namespace platform {

float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
  float lw = std::log2(float(screenWidth) / referenceResolution.x);
  float lh = std::log2(float(screenHeight) / referenceResolution.y);
  return std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight);
}

Rect RectTransform::ScreenRect(int screenWidth, int screenHeight) const {
  // The parent's rect: the nearest ancestor with a rect transform, or the canvas (the screen).
  Rect parentRect{0, 0, float(screenWidth), float(screenHeight)};
  float scale = 1.0f;
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  if (canvas) scale = canvas->ScaleFactor(screenWidth, screenHeight);
  for (Transform* t = transform()->parent(); t; t = t->parent()) {
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) {
      parentRect = rt->ScreenRect(screenWidth, screenHeight);
      break;
    }
    if (t->gameObject()->GetComponent<Canvas>()) break;
  }
  Vec2 pmin{parentRect.x, parentRect.y};
  Vec2 psize{parentRect.width, parentRect.height};
  Vec2 amin{pmin.x + anchorMin.x * psize.x, pmin.y + anchorMin.y * psize.y};
  Vec2 amax{pmin.x + anchorMax.x * psize.x, pmin.y + anchorMax.y * psize.y};
  Vec2 size{amax.x - amin.x + sizeDelta.x * scale, amax.y - amin.y + sizeDelta.y * scale};
  Vec2 pivotPos{amin.x + (amax.x - amin.x) * pivot.x + anchoredPosition.x * scale,
                amin.y + (amax.y - amin.y) * pivot.y + anchoredPosition.y * scale};
  return {pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y, size.x, size.y};
}

void Button::OnPointerDown(const PointerEventData&) {
  pressed_ = true;
  if (interactable) onPointerDown.Invoke();
}
void Button::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  if (interactable) onPointerUp.Invoke();
}
void Button::OnDisable() {
  if (!pressed_) return;
  pressed_ = false;
  if (interactable) onPointerUp.Invoke();
}
void Button::OnPointerClick(const PointerEventData&) {
  if (interactable) onClick.Invoke();
}

void Slider::SetValue(float v) {
  float clamped = v < minValue ? minValue : (v > maxValue ? maxValue : v);
  if (clamped == value_) return;
  value_ = clamped;
  if (onValueChanged) onValueChanged(value_);
}

void Slider::DragTo(Vec2 screen) {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  const Screen& s = engine().screen();
  Rect r = rt->ScreenRect(s.width, s.height);
  float t = r.width > 0 ? mathf::Clamp01((screen.x - r.x) / r.width) : 0.0f;
  SetValue(minValue + t * (maxValue - minValue));
}

}  // namespace platform
