#pragma once
// A character input that holds whatever the test sets, as a player's thumbs would.
#include "kit/character_input.h"

namespace kit_test {

class HeldInput : public platform::Behaviour<HeldInput, kit::CharacterInput> {
 public:
  float h = 0, v = 0;
  bool jump = false;
  float GetHorizontalMovementInput() override { return h; }
  float GetVerticalMovementInput() override { return v; }
  bool IsJumpKeyPressed() override { return jump; }
};

}  // namespace kit_test
