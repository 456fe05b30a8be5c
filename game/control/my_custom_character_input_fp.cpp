#include "game/control/my_custom_character_input_fp.h"

namespace game {

void MyCustomCharacterInputFP::MoveCamera(bool crouching) {
  // The eyes drop with the body; the rig stays where the walker carries it.
  if (Third_P_Camera)
    Third_P_Camera->SetLocalPosition(crouching ? platform::Vec3{0, -1, 0} : platform::Vec3{});
}

}  // namespace game
