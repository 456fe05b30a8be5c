#include "game/control/desktop_controls.h"

#include "game/control/fixed_touch_field.h"
#include "kit/camera_controller.h"
#include "kit/joystick.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace game {

namespace {

using platform::GamepadAxis;
using platform::GamepadButton;
using platform::Vec2;
using Kind = platform::EventSystem::Kind;

// Virtual pointers, one per control, so each is pressed and released on its own.
constexpr int kStickPointer = -2;
// -3 and -4 belong to the jump and crouch holds in the header, so a new control needs yet another
// number.
constexpr int kPromptPointer = -5;
constexpr int kPausePointer = -6;

// Opposite keys held together cancel to 0.
float Axis(bool negative, bool positive) {
  return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

}  // namespace

Vec2 DesktopControls::MoveWanted() const {
  const platform::Input& in = engine().input();
  namespace key = platform::key;
  Vec2 keys{
      Axis(in.GetKey(key::A) || in.GetKey(key::Left), in.GetKey(key::D) || in.GetKey(key::Right)),
      Axis(in.GetKey(key::S) || in.GetKey(key::Down), in.GetKey(key::W) || in.GetKey(key::Up))};
  // Keys win over the stick. Dividing by the length keeps diagonals no faster: W and D give about
  // (0.71, 0.71), not (1, 1).
  if (keys.x != 0 || keys.y != 0) return keys / keys.Magnitude();
  Vec2 stick{in.GetGamepadAxis(GamepadAxis::LeftX), in.GetGamepadAxis(GamepadAxis::LeftY)};
  float m = stick.Magnitude();
  // A dead zone above 0 also keeps a centred stick away from the division by m below.
  if (m < stickDeadZone) return {};
  // From the dead zone's edge to full tilt, so a stick just past it starts slowly.
  float scaled = m >= 1.0f ? 1.0f : (m - stickDeadZone) / (1.0f - stickDeadZone);
  // stick / m is the bare direction. With a dead zone of 0.2, a tilt of 0.6 gives (0.6 - 0.2) /
  // 0.8 = 0.5.
  return stick / m * scaled;
}

void DesktopControls::DriveJoystick(Vec2 wanted) {
  platform::EventSystem& events = engine().eventSystem();
  const bool moving = wanted.x != 0 || wanted.y != 0;
  // Asked only while a key or the stick wants to move: the question walks the whole UI.
  const bool reachable = moving && MoveJoystick && MoveJoystick->isActiveAndEnabled() &&
                         events.Reachable(*MoveJoystick->gameObject());
  if (stickPressing_ && (!moving || !reachable)) {
    events.Queue(Kind::Up, kStickPointer, stickAt_);
    stickPressing_ = false;
  }
  if (!moving || !reachable) return;
  platform::Rect ring = events.ScreenRectOf(*MoveJoystick->gameObject());
  Vec2 at = ring.center() + wanted * (ring.width * 0.5f * MoveJoystick->handleRange);
  bool fresh = false;
  if (!stickPressing_) {
    // A finger on the joystick keeps it: the keys wait until it lifts.
    if (MoveJoystick->held()) return;
    events.Queue(Kind::Down, kStickPointer, ring.center());
    stickPressing_ = true;
    fresh = true;
  }
  // A new press starts at the centre: it moves even to the point the last press ended at.
  if (fresh || at.x != stickAt_.x || at.y != stickAt_.y)
    events.Queue(Kind::Move, kStickPointer, at);
  stickAt_ = at;
}

void DesktopControls::DriveHold(Hold& hold, platform::Button* button, bool down) {
  platform::EventSystem& events = engine().eventSystem();
  // Only the frame the key goes down can press. A key already held when the button appears does
  // nothing until it is struck again.
  const bool pressed = down && !hold.wanted;
  hold.wanted = down;
  if (!button) return;
  platform::GameObject& g = *button->gameObject();
  const Vec2 at = events.ScreenRectOf(g).center();
  if (pressed && !hold.pressing && button->isActiveAndEnabled() && events.Reachable(g)) {
    events.Queue(Kind::Down, hold.pointer, at);
    // The release does not ask whether the button is still reachable, so one covered during the
    // press is still let go.
    hold.pressing = true;
  } else if (!down && hold.pressing) {
    events.Queue(Kind::Up, hold.pointer, at);
    hold.pressing = false;
  }
}

// Queues a whole click at once. False means nothing was queued, so the caller can try its next
// candidate.
bool DesktopControls::Tap(platform::GameObject& widget, int pointer) {
  platform::EventSystem& events = engine().eventSystem();
  if (!events.Reachable(widget)) return false;
  const Vec2 at = events.ScreenRectOf(widget).center();
  events.Queue(Kind::Down, pointer, at);
  events.Queue(Kind::Up, pointer, at);
  return true;
}

bool DesktopControls::LookAreaReachable() const {
  if (!LookArea || !LookArea->isActiveAndEnabled()) return false;
  // Buttons sit on parts of the area; it is reachable while a finger could land on it anywhere.
  const platform::EventSystem& events = engine().eventSystem();
  platform::Rect r = events.ScreenRectOf(*LookArea->gameObject());
  // The centre and four quarter points stand in for the whole area: a button over the centre does
  // not block looking while another point is free.
  for (Vec2 f : {Vec2{0.5f, 0.5f}, Vec2{0.25f, 0.25f}, Vec2{0.75f, 0.25f}, Vec2{0.25f, 0.75f},
                 Vec2{0.75f, 0.75f}})
    if (events.TargetAt({r.x + r.width * f.x, r.y + r.height * f.y}) == LookArea->gameObject())
      return true;
  return false;
}

void DesktopControls::Update() {
  const platform::Input& in = engine().input();
  namespace key = platform::key;

  DriveJoystick(MoveWanted());
  DriveHold(jump_, JumpButton, in.GetKey(key::Space) || in.GetGamepadButton(GamepadButton::A));
  DriveHold(crouch_, CrouchButton,
            in.GetKey(key::C) || in.GetKey(key::LeftCtrl) || in.GetGamepadButton(GamepadButton::B));

  const bool prompt = in.GetKey(key::E) || in.GetKey(key::Return) || in.GetKey(key::KeypadEnter) ||
                      in.GetGamepadButton(GamepadButton::X);
  if (prompt && !promptWanted_)
    for (platform::GameObject* p : Prompts)
      if (p && Tap(*p, kPromptPointer)) break;
  promptWanted_ = prompt;

  const bool pause = in.GetKey(key::Escape) || in.GetGamepadButton(GamepadButton::Start);
  if (pause && !pauseWanted_)
    for (platform::Button* b : PauseButtons)
      if (b && b->isActiveAndEnabled() && Tap(*b->gameObject(), kPausePointer)) break;
  pauseWanted_ = pause;

  Vec2 look;
  if (in.rightMouseButton()) look += in.mouseDelta();
  Vec2 stick{in.GetGamepadAxis(GamepadAxis::RightX), in.GetGamepadAxis(GamepadAxis::RightY)};
  if (stick.Magnitude() >= stickDeadZone)
    look += stick * (stickLookSpeed * engine().time().unscaledDeltaTime());
  if ((look.x != 0 || look.y != 0) && LookAreaReachable()) {
    // The camera turns a finger's drag by its length on the glass; a mouse's counts and a
    // stick's sweep have no length there, so they are handed over as pixels of a 96 dpi screen
    // and keep their feel on any monitor.
    const float dpi = engine().screen().dpi;
    const float toScreen = dpi > 0 ? dpi / kit::CameraController::kReferenceDpi : 1.0f;
    LookArea->AddDrag(look * (engine().launch().lookSensitivity * toScreen));
  }
}

void DesktopControls::OnApplicationPause(bool paused) {
  // The engine let go of every pointer, ours too, and forgot the keys held.
  if (!paused) return;
  stickPressing_ = false;
  stickAt_ = {};
  // Only the pointer number is carried over; both flags fall back to false, so no Up is queued
  // later for a press already dropped.
  jump_ = {jump_.pointer};
  crouch_ = {crouch_.pointer};
  promptWanted_ = pauseWanted_ = false;
}

}  // namespace game
