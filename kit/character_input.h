#pragma once
// What the walker asks its object every physics step: where the player wants to go and whether
// the jump is held. The game's input components (touch joystick and buttons) implement it.
#include "platform/component.h"

namespace kit {

class CharacterInput : public platform::Component {
 public:
  // Both in [-1, 1]: right and forward, relative to the camera's facing.
  virtual float GetHorizontalMovementInput() = 0;
  virtual float GetVerticalMovementInput() = 0;
  // Held, not pressed-this-frame: the walker starts a jump whenever it is held on the ground.
  virtual bool IsJumpKeyPressed() = 0;
};

}  // namespace kit
