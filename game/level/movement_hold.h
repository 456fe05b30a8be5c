#pragma once
// The level manager's two holds on the movement kit: the camera controller switched off while
// paused, and the walker's speeds set to 0 once time has run out.
#include "platform/game_object.h"

namespace game {

// Enables or disables the camera controller component on the camera rig.
void SetCameraControl(platform::GameObject* cameraRig, bool on);
// Zero movement and jump speed on the player's walker: it can no longer move or jump.
void FreezeWalker(platform::GameObject* player);

}  // namespace game
