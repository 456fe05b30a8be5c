#pragma once
// Keyboard, mouse and gamepad on a desktop, through the very on-screen controls a finger uses:
// a key presses a button where a finger would, the movement keys hold the joystick, the mouse's
// right button and the right stick drag the look area. So a key acts only where a finger could:
// on a control that is shown and not covered by a panel. When the catch or the escape hide the
// on-screen controls, or the run-out's panel covers them, keys and pad do nothing.
//
// Keys: W/A/S/D and the arrows move; Space jumps; C or Left Ctrl crouches; E or Enter takes the
// prompt shown; Esc presses the pause (or the resume) button. The mouse looks while its right
// button is held. Pad: left stick moves, right stick looks, A jumps, B crouches, X takes the
// prompt, Start pauses. The look speed follows the look sensitivity of the launch (1 as built).
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace kit {
class Joystick;
}

namespace game {

class FixedTouchField;

class DesktopControls : public platform::Behaviour<DesktopControls> {
 public:
  kit::Joystick* MoveJoystick = nullptr;
  platform::Button* JumpButton = nullptr;
  platform::Button* CrouchButton = nullptr;
  FixedTouchField* LookArea = nullptr;
  // The focus ray's prompts; the one on top of those shown is taken.
  std::vector<platform::GameObject*> Prompts;
  // The pause button and the pause panel's resume button: the one a finger could press is.
  std::vector<platform::Button*> PauseButtons;
  // Screen pixels of look per second with a stick fully over, at sensitivity 1.
  float stickLookSpeed = 900.0f;
  // A stick nearer its centre than this reads as let go.
  float stickDeadZone = 0.2f;

  void Update() override;
  void OnApplicationPause(bool paused) override;

  // The movement the keys and the left stick ask for, in the joystick's terms.
  platform::Vec2 MoveWanted() const;

 private:
  // A button held for as long as its key is (jump), or pressed when its key goes down (crouch).
  struct Hold {
    int pointer;
    bool wanted = false;  // the key or pad button, last frame
    bool pressing = false;
  };
  void DriveJoystick(platform::Vec2 wanted);
  void DriveHold(Hold& hold, platform::Button* button, bool down);
  bool Tap(platform::GameObject& widget, int pointer);
  bool LookAreaReachable() const;

  Hold jump_{-3};
  Hold crouch_{-4};
  bool promptWanted_ = false;
  bool pauseWanted_ = false;
  bool stickPressing_ = false;
  platform::Vec2 stickAt_;
};

}  // namespace game
