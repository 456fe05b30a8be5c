/*
 * Translates SDL events into the engine's pointers, keys, gamepad state and pause calls. Handle
 * takes one event at a time: pointer events are converted to screen coordinates and queued on the
 * event system, while keys and gamepad changes go straight to the input object. State remembers
 * between events which fingers, mouse button and pads are live, so repeated or orphaned events can
 * be dropped. It also holds three flags for focus, minimising and background, and the engine hears
 * of a pause only when their combined answer changes.
 */
#include "engine/window/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>

namespace engine::window {

namespace {

using Kind = platform::EventSystem::Kind;
using platform::GamepadAxis;
using platform::GamepadButton;

// Scales window coordinates to drawable pixels and turns the y axis over, since SDL counts down
// from the top. With a scale of 2 and a drawable height of 1200, the window point (50, 100)
// becomes (100, 1000).
platform::Vec2 ToScreen(int x, int y, const PointerSpace& space) {
  return {static_cast<float>(x) * space.scaleX,
          static_cast<float>(space.drawableHeight) - static_cast<float>(y) * space.scaleY};
}

// SDL gives fingers in 0..1 of the window, top-left origin.
platform::Vec2 FingerToScreen(float x, float y, const platform::Screen& screen) {
  // On a screen 800 pixels high, a finger at y 0.25, near the top, lands at 600.
  return {x * static_cast<float>(screen.width), (1.0f - y) * static_cast<float>(screen.height)};
}

// Key names are in lower case, so SDL's "Left Shift" is passed on as "left shift". The cast to
// unsigned char is needed because tolower is undefined for negative values, which bytes of
// non-ASCII names can be.
std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

GamepadAxis AxisOf(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return GamepadAxis::RightY;
    // The triggers have no counterpart here and map to Count, the value that also bounds the reset
    // loop in Handle.
    default:
      return GamepadAxis::Count;
  }
}

GamepadButton ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadButton::RightShoulder;
    // Buttons without a counterpart, such as the directional pad, come out as Count.
    default:
      return GamepadButton::Count;
  }
}

}  // namespace

struct SdlInput::State {
  // SDL's finger (per touch device) to the small id the game sees.
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
  // Whether the left button is down as the game was told, which lets Handle drop a press or
  // release that changes nothing.
  bool mouseHeld = false;
  platform::Vec2 lastMouse;
  // Open controllers by SDL's instance id. Each handle is closed either when its pad is removed or
  // in the destructor.
  std::map<SDL_JoystickID, SDL_GameController*> pads;
  // True only when the subsystem was started successfully, so that the destructor undoes just what
  // the constructor did.
  bool ownsControllers = false;
  bool focused = true;
  bool minimized = false;
  bool background = false;

  // Gives the lowest id not in use, so ids stay small and are reused after a lift: with 0 and 2
  // held, the next finger gets 1.
  int FreeFingerId() const {
    for (int id = 0;; ++id) {
      bool taken = std::any_of(fingers.begin(), fingers.end(),
                               [&](const auto& f) { return f.second == id; });
      if (!taken) return id;
    }
  }
  // The app is in the foreground while its window has focus and is not minimised, and the
  // phone has not sent it to the background.
  bool away() const { return !focused || minimized || background; }
};

SdlInput::SdlInput() : state_(std::make_unique<State>()) {
  // One finger is one pointer: no mouse events from touches, no touches from the mouse. The
  // events are dropped below as well, where a platform sends them anyway.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A failure here leaves the game without controllers; the other input still works.
  state_->ownsControllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlInput::~SdlInput() {
  // The pads must be closed before the subsystem they belong to is shut down.
  for (auto& [id, pad] : state_->pads) SDL_GameControllerClose(pad);
  if (state_->ownsControllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Forgets the held pointers here as well as in the event system. A finger lifted afterwards is no
// longer in the map, and a mouse release no longer differs from mouseHeld, so neither is queued a
// second time.
void SdlInput::ReleaseAll(platform::Engine& engine) {
  state_->fingers.clear();
  state_->mouseHeld = false;
  engine.eventSystem().ReleaseAll();
}

void SdlInput::Handle(const SDL_Event& event, platform::Engine& engine, const PointerSpace& space) {
  platform::EventSystem& events = engine.eventSystem();
  platform::Input& input = engine.input();
  State& s = *state_;
  // Taken before the switch changes any flag, to be compared with the new state at the end.
  const bool wasAway = s.away();
  switch (event.type) {
    case SDL_FINGERDOWN: {
      // This id marks touches SDL made up from the mouse, which already arrive as mouse events.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      auto key = std::make_pair(event.tfinger.touchId, event.tfinger.fingerId);
      // A finger already known to be down keeps its id and is not announced again.
      if (s.fingers.count(key)) break;
      int id = s.FreeFingerId();
      s.fingers[key] = id;
      events.Queue(Kind::Down, id,
                   FingerToScreen(event.tfinger.x, event.tfinger.y, engine.screen()));
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      auto it = s.fingers.find({event.tfinger.touchId, event.tfinger.fingerId});
      if (it == s.fingers.end()) break;  // went down before the app went away: let go already
      platform::Vec2 at = FingerToScreen(event.tfinger.x, event.tfinger.y, engine.screen());
      // A cancelled gesture comes as a lift too.
      events.Queue(event.type == SDL_FINGERUP ? Kind::Up : Kind::Move, it->second, at);
      // Erased only after queueing, which still reads the id from the entry; from then on the id
      // is free for another finger.
      if (event.type == SDL_FINGERUP) s.fingers.erase(it);
      break;
    }
    case SDL_MOUSEMOTION:
      // The counterpart of the touch check: this id marks mouse events made from a finger.
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      s.lastMouse = ToScreen(event.motion.x, event.motion.y, space);
      events.Queue(Kind::Move, platform::kMousePointerId, s.lastMouse);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // The right button is no pointer of its own: it goes directly to the input object and leaves
      // mouseHeld alone.
      if (event.button.button == SDL_BUTTON_RIGHT) {
        input.RightMouseButton(down);
        break;
      }
      if (event.button.button != SDL_BUTTON_LEFT || s.mouseHeld == down) break;
      s.mouseHeld = down;
      s.lastMouse = ToScreen(event.button.x, event.button.y, space);
      events.Queue(down ? Kind::Down : Kind::Up, platform::kMousePointerId, s.lastMouse);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A held key makes SDL send further key-down events; only the first press and the release
      // count.
      if (event.key.repeat) break;
      input.SetKey(KeyName(event.key.keysym.sym), event.type == SDL_KEYDOWN);
      break;
    case SDL_CONTROLLERDEVICEADDED: {
      // In this event the number is a device index, but in the removal event it is an instance id.
      // The pads are therefore stored under the instance id asked from the opened joystick.
      SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
      if (!pad) break;
      SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      // Opening a pad that is already open only raises SDL's reference count, so closing it again
      // gives back the extra reference and leaves the stored handle usable.
      if (s.pads.count(id)) {
        SDL_GameControllerClose(pad);  // announced twice (plugged in while SDL started)
        break;
      }
      s.pads[id] = pad;
      input.SetGamepadCount(static_cast<int>(s.pads.size()));
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = s.pads.find(event.cdevice.which);
      // A pad that was never opened has no entry and needs no clean-up.
      if (it == s.pads.end()) break;
      SDL_GameControllerClose(it->second);
      s.pads.erase(it);
      input.SetGamepadCount(static_cast<int>(s.pads.size()));
      // The pad that is left starts from rest; its next motion reports where it is.
      for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
        input.SetGamepadAxis(static_cast<GamepadAxis>(a), 0.0f);
      // Without this, a button held on the removed pad would stay pressed, as its release can no
      // longer arrive.
      for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        input.SetGamepadButton(static_cast<GamepadButton>(b), false);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      GamepadAxis axis = AxisOf(event.caxis.axis);
      // A full push of 32767 gives 1.0 and 16384 about 0.5. The event's pad id is not looked at,
      // so all open pads feed one shared set of axes and buttons.
      float v = static_cast<float>(event.caxis.value) / 32767.0f;
      // SDL's sticks read down as positive; the game's up is positive.
      if (axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY) v = -v;
      input.SetGamepadAxis(axis, v);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      input.SetGamepadButton(ButtonOf(event.cbutton.button),
                             event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          s.focused = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          s.focused = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          s.minimized = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window can come back maximised, so this event ends the minimised state too.
        case SDL_WINDOWEVENT_MAXIMIZED:
          s.minimized = false;
          break;
        default:
          break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      s.background = true;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      s.background = false;
      break;
    default:
      break;
  }
  // Compares the combined state, not single flags. Losing focus and then being minimised pauses
  // once; restoring the window changes nothing while focus is missing, and the return of focus
  // then resumes.
  if (s.away() != wasAway) {
    if (s.away()) {
      // The lifts may never arrive while the app is away, so held pointers are forgotten before
      // the engine is told. A late lift then finds no entry and is ignored.
      s.fingers.clear();
      s.mouseHeld = false;
    }
    engine.ApplicationPause(s.away());
  }
}

}  // namespace engine::window
