#pragma once
// The user-interface model: canvases that scale a reference layout to any screen, rect
// transforms (anchors, pivot, size, offset), texts, images, buttons and sliders, and the
// handlers through which the event system delivers pointer events. Drawing is the renderer's.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/math.h"

namespace platform {

struct Texture;

// A list of callables a scene binds to a widget (a button's press, a pointer's down and up),
// run in the order they were bound.
class Event {
 public:
  void AddListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke() const {
    auto copy = listeners_;  // a listener may rebind the widget
    for (auto& f : copy) f();
  }
  size_t size() const { return listeners_.size(); }

 private:
  std::vector<std::function<void()>> listeners_;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

struct PointerEventData {
  int pointerId = -1;  // the finger id, or -1 for the mouse
  Vec2 position;       // screen pixels
  Vec2 delta;
  Vec2 pressPosition;
};

// Implemented by components that take pointer events (buttons, the joystick, the look area).
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
};

class Canvas : public Behaviour<Canvas> {
 public:
  Vec2 referenceResolution{1920, 1080};
  // 0 scales with the screen's width, 1 with its height, in between a blend of the two.
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;
  // The smallest a button of this canvas may be, in millimetres on the display, where the
  // screen reports its DPI (0: no minimum). A finger needs about 9 mm whatever the phone.
  float minTouchTargetMm = 0;
  float ScaleFactor(int screenWidth, int screenHeight) const;

 private:
  // Every element's layout asks for the factor every frame, and a log and a power each time
  // showed in the frame's profile: the last answer stands while what it was made from does.
  struct ScaleMemo {
    int width = -1, height = -1;
    Vec2 reference;
    float match = 0;
    float factor = 1;
  };
  mutable ScaleMemo scaleMemo_;
};

class RectTransform : public Behaviour<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
  // A backdrop or a fade: the element itself covers the whole screen, notch and bars
  // included, while its children are still laid out inside the safe area.
  bool ignoreSafeArea = false;
  // Where this element lies on the screen, in pixels (origin bottom-left): inside the safe
  // area, and a button grown to its canvas's minimum touch size.
  Rect ScreenRect(const Screen& screen) const;
  // The same on a screen of this size with no insets and no known DPI.
  Rect ScreenRect(int screenWidth, int screenHeight) const;

 private:
  // The rect this element's children are laid out in.
  Rect ContentRect(const Screen& screen) const;
  Rect Layout(const Screen& screen, bool forChildren) const;
};

class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;
};

struct Sprite {
  std::shared_ptr<const Texture> texture;
  std::string name;
  // The part of the texture it shows, in texture pixels; an empty rect means the whole texture.
  Rect rect;
  // The point the sprite turns and is placed around, as a fraction of the rect.
  Vec2 pivot{0.5f, 0.5f};
};

class Image : public Behaviour<Image, Graphic> {
 public:
  std::shared_ptr<const Sprite> sprite;
};

enum class TextAnchor { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, LowerCenter };

class Text : public Behaviour<Text, Graphic> {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  int fontSize = 40;
  TextAnchor alignment = TextAnchor::MiddleCenter;
};

class Button : public Behaviour<Button>, public PointerHandler {
 public:
  bool interactable = true;
  Event onClick;
  Event onPointerDown;
  Event onPointerUp;
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerClick(const PointerEventData&) override;
  // Held by a pointer right now: drawn darker so the finger sees the press.
  bool pressed() const { return pressedBy_ > 0; }
  // The event system's side: one call per press and one per its release, which comes even when
  // the button was hidden in between, so it never comes back looking held.
  void SetPressed(bool on) {
    if (on && interactable) ++pressedBy_;
    if (!on && pressedBy_ > 0) --pressedBy_;
  }
  // A button hidden while pressed is released (onPointerUp): the finger's lift would never
  // reach it, and what it holds (a jump) would stay held.
  void OnDisable() override;

 private:
  bool pressed_ = false;
  int pressedBy_ = 0;  // two fingers may hold one button
};

class Slider : public Behaviour<Slider>, public PointerHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  std::function<void(float)> onValueChanged;
  float value() const { return value_; }
  void SetValue(float v);  // clamped; notifies only on a change
  void OnPointerDown(const PointerEventData& e) override { DragTo(e.position); }
  void OnDrag(const PointerEventData& e) override { DragTo(e.position); }

 private:
  void DragTo(Vec2 screen);
  float value_ = 0;
};

}  // namespace platform
