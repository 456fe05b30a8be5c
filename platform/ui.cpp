/*
 * Turns anchored rects into screen pixels, and pointer input into button and slider events. Layout
 * recurses up through the ancestors' rects to the screen's safe area, then comes back down
 * applying anchors, canvas scale and a minimum touch size for buttons. Rects are recomputed on
 * each query, while the canvas keeps its last scale factor. Slider drags are measured against the
 * same rect.
 */
#include "platform/ui.h"

#include <cmath>
#include <cstdint>

#include "platform/engine.h"
#include "platform/game_object.h"

namespace platform {

float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
  ScaleMemo& m = scaleMemo_;
  if (m.width == screenWidth && m.height == screenHeight &&
      mathf::SameBits(m.reference, referenceResolution) &&
      mathf::SameBits(m.match, matchWidthOrHeight))
    return m.factor;
  float lw = std::log2(float(screenWidth) / referenceResolution.x);
  float lh = std::log2(float(screenHeight) / referenceResolution.y);
  // Blends the ratios as powers of two: a screen twice the reference width and half its height,
  // matched at 0.5, gives 2^0 = 1, where a plain average would give 1.25.
  const float factor = std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight);
  m = {screenWidth, screenHeight, referenceResolution, matchWidthOrHeight, factor};
  return factor;
}

// Safe area and dpi stay at Screen's defaults here.
Rect RectTransform::ScreenRect(int screenWidth, int screenHeight) const {
  Screen screen;
  screen.width = screenWidth;
  screen.height = screenHeight;
  return ScreenRect(screen);
}

Rect RectTransform::ScreenRect(const Screen& screen) const {
  return Layout(screen, false);
}

// Differs from ScreenRect when ignoreSafeArea is set: the element's own rect may reach the screen
// edges, but its children are laid out as if it respected the safe area.
Rect RectTransform::ContentRect(const Screen& screen) const {
  return Layout(screen, true);
}

namespace {

// Moves `r` back inside `bounds` as far as it fits, so a control grown at the edge of its
// parent does not slide out of it.
Rect KeepInside(Rect r, const Rect& bounds) {
  if (r.width <= bounds.width) {
    if (r.x < bounds.x) r.x = bounds.x;
    if (r.x + r.width > bounds.x + bounds.width) r.x = bounds.x + bounds.width - r.width;
  }
  if (r.height <= bounds.height) {
    if (r.y < bounds.y) r.y = bounds.y;
    if (r.y + r.height > bounds.y + bounds.height) r.y = bounds.y + bounds.height - r.height;
  }
  return r;
}

bool Within(const Rect& r, const Rect& bounds) {
  // A hundredth of a pixel absorbs rounding, so a control flush with its parent's edge counts as
  // inside.
  const float e = 0.01f;
  return r.x >= bounds.x - e && r.y >= bounds.y - e &&
         r.x + r.width <= bounds.x + bounds.width + e &&
         r.y + r.height <= bounds.y + bounds.height + e;
}

}  // namespace

Rect RectTransform::Layout(const Screen& screen, bool forChildren) const {
  const bool fullBleed = ignoreSafeArea && !forChildren;
  // The parent's rect: the nearest ancestor with a rect transform, or the canvas (the screen
  // inside its safe area).
  const ScreenInsets& inset = screen.safeArea;
  Rect parentRect{inset.left, inset.bottom, float(screen.width) - inset.left - inset.right,
                  float(screen.height) - inset.bottom - inset.top};
  if (fullBleed) parentRect = {0, 0, float(screen.width), float(screen.height)};
  float scale = 1.0f;
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  if (canvas) scale = canvas->ScaleFactor(screen.width, screen.height);
  for (Transform* t = transform()->parent(); t; t = t->parent()) {
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) {
      // A full-bleed element measures against the parent's own rect, others against its content
      // rect. It therefore reaches the screen edges only if its ancestors' rects ignore the safe
      // area too.
      parentRect = rt->Layout(screen, !fullBleed);
      break;
    }
    if (t->gameObject()->GetComponent<Canvas>()) break;
  }
  Vec2 pmin{parentRect.x, parentRect.y};
  Vec2 psize{parentRect.width, parentRect.height};
  Vec2 amin{pmin.x + anchorMin.x * psize.x, pmin.y + anchorMin.y * psize.y};
  Vec2 amax{pmin.x + anchorMax.x * psize.x, pmin.y + anchorMax.y * psize.y};
  // Anchors span a share of the parent, already in pixels; sizeDelta is in canvas units. In a
  // parent 1000 wide, anchors 0 to 1 with sizeDelta -40 at scale 2 give 920, and a centred pivot
  // puts the left edge 40 in.
  Vec2 size{amax.x - amin.x + sizeDelta.x * scale, amax.y - amin.y + sizeDelta.y * scale};
  Vec2 pivotPos{amin.x + (amax.x - amin.x) * pivot.x + anchoredPosition.x * scale,
                amin.y + (amax.y - amin.y) * pivot.y + anchoredPosition.y * scale};
  Rect r{pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y, size.x, size.y};

  if (canvas && canvas->minTouchTargetMm > 0 && screen.dpi > 0 &&
      gameObject()->GetComponent<Button>()) {
    // Millimetres to inches to pixels: 7 mm at 254 dpi is 70.
    const float minPx = canvas->minTouchTargetMm / 25.4f * screen.dpi;
    if (r.width < minPx || r.height < minPx) {
      // Judged before growing: a button already laid partly outside its parent is grown but not
      // pulled in.
      const bool wasInside = Within(r, parentRect);
      Rect grown = r;
      if (grown.width < minPx) {
        grown.x -= (minPx - grown.width) * pivot.x;
        grown.width = minPx;
      }
      if (grown.height < minPx) {
        grown.y -= (minPx - grown.height) * pivot.y;
        grown.height = minPx;
      }
      r = wasInside ? KeepInside(grown, parentRect) : grown;
    }
  }
  return r;
}

void Button::OnPointerDown(const PointerEventData&) {
  // Set before the event, so a handler that disables the button still gets its release from
  // OnDisable.
  pressed_ = true;
  if (interactable) onPointerDown.Invoke();
}
void Button::OnPointerUp(const PointerEventData&) {
  // Cleared first, so disabling the button from the handler does not fire a second release.
  pressed_ = false;
  if (interactable) onPointerUp.Invoke();
}
void Button::OnDisable() {
  pressedBy_ = 0;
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
  // Stored before the callback, so a listener that sets the same value again stops at the check
  // above.
  value_ = clamped;
  if (onValueChanged) onValueChanged(value_);
}

void Slider::DragTo(Vec2 screen) {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  const Screen& s = engine().screen();
  Rect r = rt->ScreenRect(s);
  // A pointer at 150 on a rect from 100 to 300 gives 0.25, or 2 in a range of 0 to 8. Past the
  // ends it stays at the end value, and a rect without width gives the minimum.
  float t = r.width > 0 ? mathf::Clamp01((screen.x - r.x) / r.width) : 0.0f;
  SetValue(minValue + t * (maxValue - minValue));
}

}  // namespace platform
