#pragma once
// Movement input of the third-person level: joystick, jump and crouch buttons. Crouching tells
// the avatar's animator; the camera stays where it is.
#include "game/control/crouching_input.h"
#include "kit/joystick.h"
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace game {

class MyCustomCharacterInputScript
    : public platform::Behaviour<MyCustomCharacterInputScript,
                                 CrouchingInput<MyCustomCharacterInputScript>> {
 public:
  kit::Joystick* MoveJoytick = nullptr;

 private:
  bool jump = false;

 public:
  platform::Animator* Tumbo = nullptr;

 private:
  bool is_crouching = false;

 public:
  platform::Transform* CrouchHead = nullptr;

 private:
  bool can_stand = false;

 public:
  platform::Image* Crouch_Outline = nullptr;
  platform::Image* Crouch_icon = nullptr;

  bool crouching() const { return is_crouching; }
  bool jumpHeld() const { return jump; }
  bool canStand() const { return can_stand; }

 private:
  friend class CrouchingInput<MyCustomCharacterInputScript>;
  void TellAvatar(bool crouching);
  void MoveCamera(bool) {}
};

}  // namespace game
