#pragma once
// Movement input of the first-person level: joystick, jump and crouch buttons. Crouching lowers
// the camera by one unit; there is no avatar to tell.
#include "game/control/crouching_input.h"
#include "kit/joystick.h"
#include "platform/component.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace game {

class MyCustomCharacterInputFP
    : public platform::Behaviour<MyCustomCharacterInputFP,
                                 CrouchingInput<MyCustomCharacterInputFP>> {
 public:
  kit::Joystick* MoveJoytick = nullptr;

 private:
  bool jump = false;
  bool is_crouching = false;

 public:
  platform::Transform* CrouchHead = nullptr;

 private:
  bool can_stand = false;

 public:
  platform::Image* Crouch_Outline = nullptr;
  platform::Image* Crouch_icon = nullptr;
  platform::Transform* Third_P_Camera = nullptr;

  bool crouching() const { return is_crouching; }
  bool jumpHeld() const { return jump; }
  bool canStand() const { return can_stand; }

 private:
  friend class CrouchingInput<MyCustomCharacterInputFP>;
  void TellAvatar(bool) {}
  void MoveCamera(bool crouching);
};

}  // namespace game
