#pragma once
// The input state of the current frame as the backends report it: the touch list (one entry per
// finger on the screen, in the order the fingers went down), the mouse and the keyboard.
#include <set>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // screen pixels, origin bottom-left
  TouchPhase phase = TouchPhase::Began;
};

// Insets from the edges of the screen, in pixels: the parts a notch, rounded corners or a
// system bar cover.
struct ScreenInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
  constexpr bool operator==(const ScreenInsets&) const = default;
};

struct Screen {
  Screen() = default;
  Screen(int width_, int height_) : width(width_), height(height_) {}
  int width = 1280;
  int height = 720;
  // Full-screen canvases lay their anchors inside these insets, so a control never sits under
  // a notch; backdrops that ask for it still cover the whole screen.
  ScreenInsets safeArea;
  // Pixels per inch of the display, 0 where the platform does not say; touch targets use it to
  // keep a physical size on any phone.
  float dpi = 0;
};

class Input {
 public:
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }
  // The touch with this finger id, or nullptr when no finger with it is on the screen.
  const Touch* FindTouch(int fingerId) const;

  Vec2 mousePosition() const { return mouse_; }
  bool mouseButton() const { return mouseDown_; }
  bool GetKey(const std::string& key) const { return keys_.count(key) != 0; }

  // ---- backend side (SDL, the headless runner) ----
  void FingerDown(int fingerId, Vec2 position);
  void FingerMove(int fingerId, Vec2 position);
  void FingerUp(int fingerId);
  void MouseMove(Vec2 position) { mouse_ = position; }
  void MouseButton(bool down) { mouseDown_ = down; }
  void SetKey(const std::string& key, bool down);
  // Called by the engine at the end of each frame: ended touches leave the list, the others
  // become stationary until they move again.
  void EndFrame();

 private:
  std::vector<Touch> touches_;
  Vec2 mouse_;
  bool mouseDown_ = false;
  std::set<std::string> keys_;
};

}  // namespace platform
