#pragma once
// The input state of the current frame as the backends report it: the touch list (one entry per
// finger on the screen, in the order the fingers went down), the mouse, the keyboard and the
// gamepad.
#include <array>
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
  // From whole pixels in the command line's order: left, top, right, bottom.
  static constexpr ScreenInsets FromPixels(const std::array<int, 4>& ltrb) {
    return {float(ltrb[0]), float(ltrb[1]), float(ltrb[2]), float(ltrb[3])};
  }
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

// A game controller's sticks and buttons, laid out like the common console pad.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, Count };
enum class GamepadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, Count };

// Keys are named by SDL's key names in lower case: "w", "a", "up", "space", "c", "left ctrl",
// "e", "return", "keypad enter", "escape".
namespace key {
inline constexpr const char* W = "w";
inline constexpr const char* A = "a";
inline constexpr const char* S = "s";
inline constexpr const char* D = "d";
inline constexpr const char* Up = "up";
inline constexpr const char* Down = "down";
inline constexpr const char* Left = "left";
inline constexpr const char* Right = "right";
inline constexpr const char* Space = "space";
inline constexpr const char* C = "c";
inline constexpr const char* LeftCtrl = "left ctrl";
inline constexpr const char* E = "e";
inline constexpr const char* Return = "return";
inline constexpr const char* KeypadEnter = "keypad enter";
inline constexpr const char* Escape = "escape";
}  // namespace key

class Input {
 public:
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }
  // The touch with this finger id, or nullptr when no finger with it is on the screen.
  const Touch* FindTouch(int fingerId) const;

  Vec2 mousePosition() const { return mouse_; }
  // How far the mouse moved during this frame, in screen pixels.
  Vec2 mouseDelta() const { return mouseDelta_; }
  bool mouseButton() const { return mouseDown_; }  // the left (primary) button
  bool rightMouseButton() const { return rightMouseDown_; }
  bool GetKey(const std::string& key) const { return keys_.count(key) != 0; }

  // Sticks in [-1, 1], up and right positive; 0 with no pad connected.
  bool gamepadConnected() const { return gamepads_ > 0; }
  float GetGamepadAxis(GamepadAxis axis) const { return axes_[static_cast<size_t>(axis)]; }
  bool GetGamepadButton(GamepadButton button) const {
    return buttons_[static_cast<size_t>(button)];
  }

  // ---- backend side (SDL, the headless runner) ----
  void FingerDown(int fingerId, Vec2 position);
  void FingerMove(int fingerId, Vec2 position);
  void FingerUp(int fingerId);
  void MouseMove(Vec2 position);
  void MouseButton(bool down) { mouseDown_ = down; }
  void RightMouseButton(bool down) { rightMouseDown_ = down; }
  void SetKey(const std::string& key, bool down);
  void SetGamepadCount(int connected);
  void SetGamepadAxis(GamepadAxis axis, float value);
  void SetGamepadButton(GamepadButton button, bool down);
  // Everything held is let go: fingers cancelled, mouse buttons up, keys and pad buttons up,
  // sticks centred (the app left the foreground and will not hear the releases).
  void ReleaseAll();
  // Called by the engine at the end of each frame: ended touches leave the list, the others
  // become stationary until they move again.
  void EndFrame();

 private:
  std::vector<Touch> touches_;
  Vec2 mouse_;
  Vec2 mouseDelta_;
  bool mouseDown_ = false;
  bool rightMouseDown_ = false;
  std::set<std::string> keys_;
  int gamepads_ = 0;
  std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes_{};
  std::array<bool, static_cast<size_t>(GamepadButton::Count)> buttons_{};
};

}  // namespace platform
