/*
 * Passes the crouch state to the avatar's animator, if one is set.
 */
#include "game/control/my_custom_character_input_script.h"

namespace game {

void MyCustomCharacterInputScript::TellAvatar(bool crouching) {
  if (Tumbo) Tumbo->SetBool("crouching", crouching);
}

}  // namespace game
